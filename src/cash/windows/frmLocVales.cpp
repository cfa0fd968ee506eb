/*
 * Searches vouchers and opens the one chosen. Each search turns the four date boxes and the
 * customer text into one filter, keeps the rows found in m_filas and hands the same list to the
 * grid. Opening a voucher goes the other way, from the grid's current row back to m_filas, so the
 * two must stay in the same order. The window is created on first entry and reused until it is
 * closed, and each entry repeats the search.
 */
#include "cash/windows/frmLocVales.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "cash/windows/frmVales.h"
#include "cash/windows/lista_vales.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/windows/Grid.h"

namespace {
// Turns null by itself when the window is destroyed, which WA_DeleteOnClose brings about on
// closing; the next Entrar then builds a new one.
QPointer<frmLocVales> g_frmLocVales;
}

frmLocVales* frmLocVales::Entrar(QMdiArea* area)
{
    const bool nueva = !g_frmLocVales;
    if (nueva)
        g_frmLocVales = new frmLocVales;
    // Runs for an open window too, so coming back refreshes the list; a new window is filled
    // before it is first shown.
    g_frmLocVales->Busca_Vales();
    if (nueva)
        form_support::showForm(g_frmLocVales, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_frmLocVales);
    return g_frmLocVales;
}

frmLocVales* frmLocVales::Abierta()
{
    return g_frmLocVales;
}

frmLocVales::frmLocVales(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLocVales"));
    setWindowTitle(QStringLiteral("Localiza vales"));
    auto* r = new QGridLayout(this);
    txtFechaIni = ListaVales::Caja_Fecha(this, r, "txtFechaIni", "Picture6", QStringLiteral("Fecha Inicial:"), 0, 0);
    txtFechaFin = ListaVales::Caja_Fecha(this, r, "txtFechaFin", "Picture1", QStringLiteral("Fecha Final:"), 0, 3);
    txtFechaIniDev = ListaVales::Caja_Fecha(this, r, "txtFechaIniDev", "Picture3", QStringLiteral("Fecha Inicial Rec.:"), 1, 0);
    txtFechaFinDev = ListaVales::Caja_Fecha(this, r, "txtFechaFinDev", "Picture2", QStringLiteral("Fecha Final Rec.:"), 1, 3);
    const ListaVales::Controles c = ListaVales::Construye(this, r, 2);
    cmbCliente = c.cmbCliente;
    Grid = c.Grid;
    lblUnidades = c.lblUnidades;
    lblTotal = c.lblTotal;
    auto* Command4 = c.Command4;
    auto* Command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Localizar"), int(QStyle::SP_FileDialogContentsView));
    auto* Command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Consultar"), int(QStyle::SP_FileDialogDetailedView));
    auto* Command3 = form_support::exitButton(this, QStringLiteral("Command3"));
    for (QPushButton* b : {Command1, Command2, Command3})
        c.pie->addWidget(b);
    ListaVales::Prepara_Grid(*Grid, QStringLiteral("Fecha Rec."));

    connect(Command4, &QPushButton::clicked, this, [this] {
        // The callback holds a guarded pointer instead of relying on this, so a customer chosen
        // after the window has gone is dropped.
        QPointer<frmLocVales> ventana(this);
        frmLocClientes::Abre(4, QStringLiteral("Nombre"), [ventana](const QString&, const QString& nombre) {
            if (!ventana)
                return;
            ventana->cmbCliente->setEditText(nombre);
            ventana->cmbCliente->setFocus();
        });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Busca_Vales(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Consulta_Vale(); });
    connect(Command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Consulta_Vale(); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    m_teclas->onRelease(Qt::Key_F6, [this] { Consulta_Vale(); });
    m_teclas->onRelease(Qt::Key_Return, [this] { Busca_Vales(); });
    m_teclas->onRelease(Qt::Key_Enter, [this] { Busca_Vales(); });
    Basico::resaltaCampos(this);
}

frmLocVales::~frmLocVales() = default;

void frmLocVales::Busca_Vales()
{
    // Must come before the boxes are read, so that any dates it puts in them reach the filter
    // below.
    ListaVales::Fechas_Defecto(txtFechaIni, txtFechaFin);
    Vales::Filtro f;
    f.Desde = ListaVales::Fecha(txtFechaIni);
    f.Hasta = ListaVales::Fecha(txtFechaFin);
    f.Desde_Rec = ListaVales::Fecha(txtFechaIniDev);
    f.Hasta_Rec = ListaVales::Fecha(txtFechaFinDev);
    f.Cliente = cmbCliente->currentText();
    const Vales::Lista lista = Vales::Busca_Vales(f);
    m_filas = lista.filas;
    ListaVales::Muestra(*Grid, lista, lblUnidades, lblTotal);
}

void frmLocVales::Consulta_Vale()
{
    const int fila = Grid->row();
    // Listed vouchers start at grid row 1, which is m_filas[0]. With 3 vouchers, rows 1 to 3 are
    // accepted; 0, 4 or any row of an empty list opens nothing.
    if (fila < 1 || fila > int(m_filas.size()))
        return;
    // A copy, so the row stays intact if another search replaces m_filas while the voucher window
    // opens.
    const Vales::Fila f = m_filas[size_t(fila - 1)];
    frmVales::Entrar(f.vale.ID, f.Ano, 0, QString(), 1, {}, this);
}
