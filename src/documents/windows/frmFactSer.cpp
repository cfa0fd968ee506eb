/*
 * Moves pending documents of one party and year from an upper list to a lower one and builds a
 * single invoice from the lower. Entrar keeps one window at a time, resets it for the sales or
 * purchase side and calls Acota, which reloads m_arriba and empties m_abajo. The two vectors are
 * the real state: the grids are redrawn from them after each change, and grid row n stands for
 * element n - 1. Genera_Factura builds the invoice from m_abajo and m_ano, then opens the document
 * editor and hands it over.
 */
#include "documents/windows/frmFactSer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "documents/windows/frmUniversal.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Clientes_datos.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "foundation/globales.h"

namespace {

// Becomes null by itself when the window is destroyed, so Entrar can tell a closed window from an
// open one.
QPointer<frmFactSer> g_frmFactSer;

void factSerPreparaGrid(platform::Grid& g, bool arriba, bool ventas)
{
    g.clear();
    g.setRows(2);
    g.setCols(7);
    g.setFixedRows(1);
    g.setFixedCols(1);
    // A width of 0 hides a column. The upper list splits number and letter into 1000 + 300 and the
    // lower one gives the number all 1300, so the later columns start at the same place in both.
    // Column 6, the invoice-to name, is hidden in both.
    const int anchos[] = {300, arriba ? 1000 : 1300, arriba ? 300 : 0, 1300, 4100, 1300, 0};
    for (int c = 0; c < 7; ++c)
        g.setColWidth(c, anchos[c]);
    g.setRowTexts(0, {QString(), QStringLiteral("Número"), QString(), QStringLiteral("Fecha"),
                      ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), QStringLiteral("Total"), QString()});
}

// Pixels that show every column of the list without scrolling sideways (its frame and a
// vertical scroll bar included).
int factSerAnchoColumnas(const platform::Grid& g)
{
    int ancho = 2 * g.frameWidth() + g.verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < g.cols(); ++c)
        if (g.colWidth(c) > 0)
            ancho += qMax(1, platform::twipsToPixels(g.colWidth(c)));
    return ancho;
}

// Writes the rows in the vector's order under the heading, then a blank row that becomes the
// current one. Three documents take rows 1 to 3 and row 4 is blank, a number that Pasa_Fila_Abajo
// and Pasa_Fila_Arriba reject.
void factSerLlena(platform::Grid& g, const std::vector<FactSer::Pendiente>& lista)
{
    g.setRows(1);
    for (const auto& p : lista)
        g.addRow({QString(), p.Texto(), p.Letra, p.Fecha, p.Cliente, p.Total, p.FacturarA});
    g.addRow({});
    g.setRow(g.rows() - 1);
    g.setCol(1);
}

// A year counts only if it is a positive number and its database file exists. This lets the year
// box be tested at each keystroke: "202" on the way to "2024" starts a listing only if there is a
// file for year 202.
bool factSerAnoConBase(const QString& texto)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    return ok && ano > 0 && platform::fileExists(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)));
}

// The parties' names in name order, each with its code (customers).
std::vector<std::pair<QString, QString>> factSerPartes(bool ventas)
{
    std::vector<std::pair<QString, QString>> partes;
    auto db = Basico::abreVentas();
    if (!db)
        return partes;
    // Suppliers get an empty Codigo column so that one loop reads both queries; rowid settles the
    // order of customers with the same name.
    auto rs = db->openRecordset(ventas ? QStringLiteral("SELECT Nombre, Codigo FROM Clientes ORDER BY Nombre, rowid")
                                       : QStringLiteral("SELECT Proveedor, '' AS Codigo FROM Proveedores ORDER BY Proveedor"));
    const QString campo = ventas ? QStringLiteral("Nombre") : QStringLiteral("Proveedor");
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->isNull(campo))
            partes.emplace_back(rs->text(campo), rs->text(QStringLiteral("Codigo")));
    return partes;
}

} // namespace

frmFactSer* frmFactSer::Abierta()
{
    return g_frmFactSer;
}

frmFactSer* frmFactSer::Entrar(int CorrectorEntrada, QMdiArea* area)
{
    // The other side needs the window afresh.
    if (g_frmFactSer && g_frmFactSer->iCorrector != CorrectorEntrada) {
        // The pointer is cleared before closing, so the test below builds a new window even if the
        // old one is not destroyed yet.
        frmFactSer* viejo = g_frmFactSer;
        g_frmFactSer = nullptr;
        form_support::closeForm(viejo);
    }
    if (!g_frmFactSer) {
        g_frmFactSer = new frmFactSer;
        form_support::showForm(g_frmFactSer, area ? area : Basico::areaPrincipal());
    } else {
        form_support::bringToFront(g_frmFactSer);
    }
    frmFactSer* w = g_frmFactSer;
    w->iCorrector = CorrectorEntrada;
    const bool ventas = CorrectorEntrada == 1;
    w->Label5->setVisible(ventas);
    w->cmbTipo->setVisible(ventas);
    w->Label1->setText(ventas ? QStringLiteral("Tickets y albaranes pendientes de Facturar:")
                              : QStringLiteral("Albaranes de compra pendientes de facturar"));
    w->Label2->setText(ventas ? QStringLiteral("Tickets y albaranes a Facturar:") : QStringLiteral("Albaranes de compra a facturar"));
    w->Label3->setText(ventas ? QStringLiteral("&Facturar al Cliente:") : QStringLiteral("&Facturar al proveedor:"));
    w->cmbClientes->clear();
    for (const auto& [nombre, codigo] : factSerPartes(ventas))
        w->cmbClientes->addItem(nombre, codigo);
    w->m_buscado = {};
    // Filling an empty combo box selects its first entry; the text is blanked so the first listing
    // is not limited to that party.
    w->cmbClientes->setEditText(QString());
    factSerPreparaGrid(*w->Grid1, true, ventas);
    factSerPreparaGrid(*w->Grid2, false, ventas);
    w->cmbTipo->setCurrentIndex(0);
    // Signals are held back so that setting the year does not start a listing of its own; Acota
    // below runs once with everything in place.
    w->txtAno->blockSignals(true);
    w->txtAno->setText(QString::number(platform::Clock::today().year()));
    w->txtAno->blockSignals(false);
    w->Acota();
    return w;
}

frmFactSer::frmFactSer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmFactSer"));
    setWindowTitle(QStringLiteral("Agrupar varios documentos en factura"));
    auto* r = new QGridLayout(this);
    txtAno = new QLineEdit(this);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    auto* l4 = new QLabel(QStringLiteral("&Año:"), this);
    l4->setBuddy(txtAno);
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->addItems({QStringLiteral("Albaranes"), QStringLiteral("Tickets")});
    Label5 = new QLabel(QStringLiteral("&Tipo de documentos:"), this);
    Label5->setBuddy(cmbTipo);
    cmbClientes = new QComboBox(this);
    cmbClientes->setObjectName(QStringLiteral("cmbClientes"));
    cmbClientes->setEditable(true);
    // Text confirmed with Enter must not be added to the list as if it were a party.
    cmbClientes->setInsertPolicy(QComboBox::NoInsert);
    Label3 = new QLabel(QStringLiteral("&Facturar al Cliente:"), this);
    Label3->setBuddy(cmbClientes);
    auto* Command5 = Basico::botonImagen(this, QStringLiteral("Command5"), QString(), int(QStyle::SP_FileDialogContentsView));
    Command5->setToolTip(QStringLiteral("Localizar Clientes"));
    auto* Command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QString(), int(QStyle::SP_BrowserReload));
    chIva = new QCheckBox(QStringLiteral("Facturar Iva Incluido"), this);
    chIva->setObjectName(QStringLiteral("chIva"));
    chIva->hide();
    r->addWidget(l4, 0, 0);
    r->addWidget(txtAno, 0, 1);
    r->addWidget(Label5, 0, 2);
    r->addWidget(cmbTipo, 0, 3);
    r->addWidget(Label3, 1, 0);
    r->addWidget(cmbClientes, 1, 1, 1, 2);
    r->addWidget(Command5, 1, 3);
    r->addWidget(Command6, 1, 4);
    r->addWidget(chIva, 2, 3, 1, 2);
    Label1 = new QLabel(QStringLiteral("Tickets y albaranes pendientes de Facturar:"), this);
    r->addWidget(Label1, 2, 0, 1, 3);
    Grid1 = new platform::Grid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    r->addWidget(Grid1, 3, 0, 1, 5);
    Grid2 = new platform::Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    auto* medio = form_support::twoListButtons(
        this, {Grid1, Grid2, [this] { return int(m_arriba.size()); }, [this] { return int(m_abajo.size()); },
               [this](int fila) { Pasa_Fila_Abajo(fila); }, [this](int fila) { Pasa_Fila_Arriba(fila); }});
    r->addLayout(medio, 4, 0, 1, 5);
    Label2 = new QLabel(QStringLiteral("Tickets y albaranes a Facturar:"), this);
    r->addWidget(Label2, 5, 0, 1, 5);
    r->addWidget(Grid2, 6, 0, 1, 5);
    auto* pie = new QHBoxLayout;
    auto* Command1 = form_support::acceptButton(this, QStringLiteral("Command1"));
    auto* Command2 = form_support::exitButton(this, QStringLiteral("Command2"));
    pie->addWidget(Command1);
    pie->addWidget(Command2);
    r->addLayout(pie, 7, 0, 1, 5);
    // Prepared here as well as in Entrar, because Entrar shows the window before its own calls and
    // sizeHint needs the column widths.
    factSerPreparaGrid(*Grid1, true, true);
    factSerPreparaGrid(*Grid2, false, true);

    connect(Command1, &QPushButton::clicked, this, [this] { Genera_Factura(); });
    connect(Command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Command5, &QPushButton::clicked, this, [this] { Abre_Busqueda(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Acota(); });
    // A row of the list chosen: its code, not the one an earlier search picked.
    connect(cmbClientes, &QComboBox::activated, this, [this] {
        m_buscado = {};
        Acota();
    });
    connect(cmbClientes->lineEdit(), &QLineEdit::returnPressed, this, [this] { Acota(); });
    connect(cmbTipo, &QComboBox::activated, this, [this] { Acota(); });
    connect(txtAno, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (factSerAnoConBase(t))
            Acota();
    });
    connect(txtAno, &QLineEdit::returnPressed, this, [this] { Acota(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    Basico::resaltaCampos(this);
}

QSize frmFactSer::sizeHint() const
{
    QSize s = QWidget::sizeHint();
    if (layout()) {
        const QMargins margenes = layout()->contentsMargins();
        s.setWidth(qMax(s.width(), margenes.left() + margenes.right() + qMax(factSerAnchoColumnas(*Grid1), factSerAnchoColumnas(*Grid2))));
    }
    return s;
}

frmFactSer::~frmFactSer() = default;

void frmFactSer::Muestra_Listas()
{
    factSerLlena(*Grid1, m_arriba);
    factSerLlena(*Grid2, m_abajo);
}

// Reloads the upper list for the current year, side, kind and party and empties the lower one, so
// documents already moved have to be moved again. An invalid year or a failed read leaves both
// lists as they were.
void frmFactSer::Acota()
{
    // isHidden() tells whether cmbTipo itself was hidden and does not depend on the window being
    // on screen, as isVisible() would. The text must match the entry added in the constructor.
    const bool tickets = !cmbTipo->isHidden() && cmbTipo->currentText() == QLatin1String("Tickets");
    chIva->setVisible(tickets);
    if (!factSerAnoConBase(txtAno->text()))
        return;
    const int ano = txtAno->text().trimmed().toInt();
    const auto lista = FactSer::Acota(ano, FactSer::Tipo_Listado(iCorrector, tickets), cmbClientes->currentText(), Codigo_Parte());
    if (!lista) {
        platform::aviso(QStringLiteral("No se pudieron leer los documentos de ") + Basico::Nombre_Base_Ano(ano) + u'.');
        return;
    }
    // Set only after a successful listing, so it is the year of the rows shown. If 2023 is listed
    // and the box then changes to a year without a database, Genera_Factura still uses 2023.
    m_ano = ano;
    m_arriba = *lista;
    m_abajo.clear();
    Muestra_Listas();
}

// Fila counts grid rows, with the heading as row 0: row 2 moves m_arriba[1]. The heading and the
// blank last row are ignored. The copy is made before erase, which removes the element.
void frmFactSer::Pasa_Fila_Abajo(int Fila)
{
    if (Fila < 1 || Fila > int(m_arriba.size()))
        return;
    m_abajo.push_back(m_arriba[size_t(Fila - 1)]);
    m_arriba.erase(m_arriba.begin() + (Fila - 1));
    Muestra_Listas();
}

void frmFactSer::Pasa_Fila_Arriba(int Fila)
{
    if (Fila < 1 || Fila > int(m_abajo.size()))
        return;
    // The row goes to the end of the upper list, not back to its former place.
    m_arriba.push_back(m_abajo[size_t(Fila - 1)]);
    m_abajo.erase(m_abajo.begin() + (Fila - 1));
    Muestra_Listas();
}

// Finds the code that tells apart customers of the same name. A search result wins while its name
// is still the text shown; otherwise the selected entry counts, but only if its text matches,
// since typing over the box can leave an old index selected. Suppliers, an empty box and free text
// give an empty code.
QString frmFactSer::Codigo_Parte() const
{
    const QString texto = cmbClientes->currentText();
    if (iCorrector != 1 || texto.isEmpty())
        return QString();
    if (m_buscado.second == texto)
        return m_buscado.first;
    const int i = cmbClientes->currentIndex();
    return i >= 0 && cmbClientes->itemText(i) == texto ? cmbClientes->itemData(i).toString() : QString();
}

void frmFactSer::Abre_Busqueda()
{
    const auto elegido = [this](const QString& codigo, const QString& nombre) {
        if (!g_frmFactSer)
            return;
        // Stored before Acota, which reads it through Codigo_Parte. setEditText does not emit
        // activated, so the handler that clears m_buscado does not run.
        m_buscado = {codigo, nombre};
        cmbClientes->setEditText(nombre);
        cmbClientes->setFocus();
        Acota();
    };
    if (iCorrector == 1)
        frmLocClientes::Abre(8, QStringLiteral("Nombre"), elegido, Basico::areaPrincipal());
    else
        frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 3, Basico::areaPrincipal(), elegido);
}

// Party, permission and confirmation are checked in that order, and each can stop the method
// before anything is built. At the end the window closes, but the invoice is still unsaved in the
// editor, as the last message reminds the user.
void frmFactSer::Genera_Factura()
{
    const QString parte = cmbClientes->currentText();
    if (parte.isEmpty()) {
        platform::msgBox(QStringLiteral("Es necesario seleccionar el cliente o proveedor."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        cmbClientes->setFocus();
        return;
    }
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, iCorrector == 1 ? 1 : 2)) {
        platform::aviso(QStringLiteral("No tiene permiso para realizar esta operación."));
        return;
    }
    if (platform::msgBox(QStringLiteral("Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?"), platform::MsgButtons::YesNo,
                         platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    // The rows first: the editor is opened only with the invoice complete.
    QStringList perdidos;
    // chIva keeps its tick when Acota hides it for delivery notes, so it counts only while shown.
    const FactSer::Factura_Agrupada f =
        FactSer::Agrupa(m_ano, iCorrector, m_abajo, !chIva->isHidden() && chIva->isChecked(), &perdidos);
    if (!Universal::Abre(FactSer::Apertura_Factura(iCorrector)))
        return;   // the open editor stayed open: nothing is built
    if (frmUniversal* editor = frmUniversal::Instancia())
        editor->Pon_Factura_Agrupada(parte, f, Codigo_Parte());
    // Missing documents do not stop the invoice; the user is told which ones were left out.
    if (!perdidos.isEmpty())
        platform::aviso(QStringLiteral("No se encontraron estos documentos y no se han pasado: ") + perdidos.join(QStringLiteral(", ")));
    platform::msgBox(QStringLiteral("Los datos ya han sido pasados. No se olvide de pulsar OK para guardar la factura."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information);
    form_support::closeForm(this);
}
