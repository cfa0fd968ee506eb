/*
 * Lets the user pick pending invoices of one year and customer and group them into a new receipt.
 * Two vectors, one for the upper and one for the lower list, hold the state, and both grids are
 * redrawn from them after a change, so grid row n shows element n - 1. Choosing a customer or
 * giving a year whose file exists reloads the upper list and empties the lower one. The button
 * asks for confirmation and a due date, builds the receipt from the lower list and opens the
 * receipt window on it, which is left to save it.
 */
#include "cash/windows/frmRecSer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/frmRec.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {

// Becomes null by itself once the window, deleted on closing, is destroyed, so Entrar can test it
// without meeting a dangling pointer.
QPointer<frmRecSer> g_frmRecSer;

// Both grids share this layout and differ just in the widths of number and customer. The pairs add
// up the same (1000 + 4400 and 1300 + 4100 are both 5400), which keeps the two grids equally wide.
void recSerPreparaGrid(platform::Grid& g, int anchoNumero, int anchoCliente)
{
    g.clear();
    g.setRows(2);
    g.setCols(6);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // Column 2 holds the series at width 0: it is in the row but not seen.
    const int anchos[] = {300, anchoNumero, 0, 1300, anchoCliente, 1300};
    for (int c = 0; c < 6; ++c)
        g.setColWidth(c, anchos[c]);
    g.setRowTexts(0, {QString(), QStringLiteral("Número"), QString(), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                      QStringLiteral("Total")});
}

// The invoices from row 1, then the empty last row.
void recSerLlena(platform::Grid& g, const std::vector<Recibos::Factura_Pendiente>& lista)
{
    // Cutting back to the heading row drops the previous invoices before the new ones are
    // appended.
    g.setRows(1);
    for (const auto& f : lista)
        g.addRow({QString(), QString::number(f.Numero), f.Serie, f.Fecha.toString(QStringLiteral("dd/MM/yyyy")), f.Cliente,
                  Basico::Importe_SQL(f.Total)});
    // With three invoices there are now five rows and row 4, the empty one, is current. Its number
    // is above the size of the list, so the Pasa_Linea methods ignore it.
    g.addRow({});
    g.setRow(g.rows() - 1);
    g.setCol(1);
}

// Letters or an empty text leave ok false. A half-typed year such as "202" is a valid number but
// passes only if a file for that year exists, so typing does not raise read errors.
bool recSerAnoConBase(const QString& texto)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    return ok && ano > 0 && platform::fileExists(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)));
}

} // namespace

// One window at a time: an open one comes to the front with its lists as they were.
frmRecSer* frmRecSer::Entrar(QMdiArea* area)
{
    if (g_frmRecSer) {
        form_support::bringToFront(g_frmRecSer);
        return g_frmRecSer;
    }
    g_frmRecSer = new frmRecSer;
    form_support::showForm(g_frmRecSer, area ? area : Basico::areaPrincipal());
    return g_frmRecSer;
}

frmRecSer::frmRecSer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmRecSer"));
    setWindowTitle(QStringLiteral("Agrupar documentos en recibo"));
    auto* r = new QGridLayout(this);
    cmbClientes = new QComboBox(this);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    cmbClientes->setEditable(true);
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    auto* l3 = new QLabel(QStringLiteral("&Cliente:"), this);
    l3->setBuddy(cmbClientes);
    txtAno = new QLineEdit(this);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    auto* l4 = new QLabel(QStringLiteral("&Año:"), this);
    l4->setBuddy(txtAno);
    r->addWidget(l3, 0, 0);
    r->addWidget(cmbClientes, 0, 1);
    r->addWidget(l4, 0, 2);
    r->addWidget(txtAno, 0, 3);
    r->addWidget(new QLabel(QStringLiteral("Facturas Pendientes de Recibo:"), this), 1, 0, 1, 4);
    Grid1 = new platform::Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    r->addWidget(Grid1, 2, 0, 1, 4);
    Grid2 = new platform::Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    // The counts come from the vectors and not from the grids, whose rows include the heading and
    // the empty last one.
    auto* medio = form_support::twoListButtons(
        this, {Grid1, Grid2, [this] { return int(m_arriba.size()); }, [this] { return int(m_abajo.size()); },
               [this](int fila) { Pasa_Linea_Abajo(fila); }, [this](int fila) { Pasa_Linea_Arriba(fila); }});
    r->addLayout(medio, 3, 0, 1, 4);
    r->addWidget(new QLabel(QStringLiteral("Facturas a Generar Recibo:"), this), 4, 0, 1, 4);
    r->addWidget(Grid2, 5, 0, 1, 4);
    auto* pie = new QHBoxLayout;
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Recibo"), int(QStyle::SP_FileIcon));
    auto* Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    pie->addWidget(Command1);
    pie->addWidget(Command2);
    r->addLayout(pie, 6, 0, 1, 4);
    recSerPreparaGrid(*Grid1, 1000, 4400);
    recSerPreparaGrid(*Grid2, 1300, 4100);
    cmbClientes->addItems(Recibos::Nombres_Clientes());
    // Filling an empty combo box selects its first entry; clearing the text makes the first load
    // run with no customer.
    cmbClientes->setEditText(QString());

    connect(Command1, &QPushButton::clicked, this, [this] { Genera_Recibo(); });
    connect(Command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(cmbClientes, &QComboBox::activated, this, [this] { Carga_Facturas_Pendientes(); });
    connect(cmbClientes->lineEdit(), &QLineEdit::returnPressed, this, [this] { Carga_Facturas_Pendientes(); });
    connect(txtAno, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (recSerAnoConBase(t))
            Carga_Facturas_Pendientes();
    });
    connect(txtAno, &QLineEdit::returnPressed, this, [this] { Carga_Facturas_Pendientes(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
    // Has to come after the connections: this change of text is what triggers the first load.
    txtAno->setText(QString::number(platform::Clock::today().year()));
}

frmRecSer::~frmRecSer() = default;

void frmRecSer::Muestra_Listas()
{
    recSerLlena(*Grid1, m_arriba);
    recSerLlena(*Grid2, m_abajo);
}

// Reloads both lists. The year is checked again here because the customer box and Enter come in
// without a check; a bad year or a failed read leaves lists and m_ano as they were.
void frmRecSer::Carga_Facturas_Pendientes()
{
    if (!recSerAnoConBase(txtAno->text()))
        return;
    const int ano = txtAno->text().trimmed().toInt();
    const auto lista = Recibos::Facturas_Pendientes(ano, cmbClientes->currentText());
    if (!lista) {
        platform::aviso(QStringLiteral("No se pudieron leer las facturas de ") + Basico::Nombre_Base_Ano(ano) + u'.');
        return;
    }
    // Set together with the lists, so Genera_Recibo uses the year they were read from even if the
    // year box has been edited since. The lower list is emptied so that invoices of two loads
    // never mix.
    m_ano = ano;
    m_arriba = *lista;
    m_abajo.clear();
    Muestra_Listas();
}

// Row 1 is element 0. The invoice is copied before the erase, which would invalidate it.
void frmRecSer::Pasa_Linea_Abajo(int fila)
{
    if (fila < 1 || fila > int(m_arriba.size()))
        return;
    m_abajo.push_back(m_arriba[size_t(fila - 1)]);
    m_arriba.erase(m_arriba.begin() + (fila - 1));
    Muestra_Listas();
}

// The invoice returns to the end of the upper list, not to its former place.
void frmRecSer::Pasa_Linea_Arriba(int fila)
{
    if (fila < 1 || fila > int(m_abajo.size()))
        return;
    m_arriba.push_back(m_abajo[size_t(fila - 1)]);
    m_abajo.erase(m_abajo.begin() + (fila - 1));
    Muestra_Listas();
}

void frmRecSer::Genera_Recibo()
{
    if (platform::msgBox(QStringLiteral("Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    // The due date is passed on as typed, with no check here.
    const QString vence = platform::inputBox(QStringLiteral("Introduzca la Fecha de Vencimiento del Recibo."),
                                             QStringLiteral("Atención"));
    const Recibos::Recibo_Previo previo = Recibos::Agrupa_Facturas(m_abajo, m_ano, vence);
    frmRec::Abre_Previo(previo);
    platform::msgBox(QStringLiteral("Los datos ya han sido pasados. No se olvide de pulsar OK para guardar el Recibo."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information);
    form_support::closeForm(this);
}
