/*
 * Lists in a grid the documents of one type and one discount type within a date range, shows three
 * sums under them, and exports or prints the result. Entrar goes through a single window and runs
 * Prepara, which fills both lists and the dates before the first calculation. Each calculation
 * reads the choices as they stand and replaces rows and sums. Exporting and printing take what is
 * on screen and do not query again.
 */
#include "reports/windows/frmInfDescs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "reports/InfDescs.h"

namespace {

// The window deletes itself on closing; a QPointer then turns null by itself, so Entrar does not
// meet a dangling pointer.
QPointer<frmInfDescs> g_frmInfDescs;

constexpr int kInfDescsAnchoGrid = 9000;

} // namespace

frmInfDescs* frmInfDescs::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmInfDescs, area, [](frmInfDescs* w) { w->Prepara(); });
}

frmInfDescs::frmInfDescs(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Descuentos)
{
    setObjectName(QStringLiteral("frmInfDescs"));
    setWindowTitle(QStringLiteral("Informe de descuentos finales"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    cmbTDocumento = named<QComboBox>(this, QStringLiteral("cmbTDocumento"));
    cmbTDescuento = named<QComboBox>(this, QStringLiteral("cmbTDescuento"));
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    lblTotal = Informes::Etiqueta_Total(this, QStringLiteral("lblTotal"));
    lblDescuento = Informes::Etiqueta_Total(this, QStringLiteral("lblDescuento"));
    lblAPagar = Informes::Etiqueta_Total(this, QStringLiteral("lblAPagar"));
    auto* caja = new QGridLayout(this);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label5"), QStringLiteral("&Documento:"), cmbTDocumento), 0, 0);
    caja->addWidget(cmbTDocumento, 0, 1);
    caja->addWidget(Informes::Etiqueta_De(this, QStringLiteral("Label4"), QStringLiteral("&T. Descuento:"), cmbTDescuento), 0, 2);
    caja->addWidget(cmbTDescuento, 0, 3, 1, 2);
    Informes::Coloca_Fechas(caja, 1, m_fechas);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 1, 4);
    caja->addWidget(Grid, 2, 0, 1, 5);
    caja->addLayout(Informes::Fila_Totales(this, {lblTotal, lblDescuento, lblAPagar}), 3, 0, 1, 5);
    const Informes::Fila_Salida salida = Informes::Salida(
        this, {QStringLiteral("Command6"), QStringLiteral("Command26"), QStringLiteral("Command3")},
        [this] { Informes::Exporta_Tabla(*Grid); }, [this] { Imprime_Descuentos(); });
    // Printing comes before exporting on the tab key.
    setTabOrder(salida.Imprimir, salida.Exportar);
    caja->addLayout(salida.fila, 4, 0, 1, 5);
    resize(platform::twipsToPixels(9600), platform::twipsToPixels(7200));

    // Button and keys share this one callable, so both pass through m_fechas first. Prepara calls
    // Calcula_Descuentos directly, having just set the dates itself.
    const auto calcula = m_fechas.Comprobando([this] { Calcula_Descuentos(); });
    connect(command1, &QPushButton::clicked, this, calcula);
    Informes::Teclas_Informe(this, Qt::Key_Escape, calcula, true);
}

// Both lists are cleared before they are filled, so running this again on the same window does not
// double their entries.
void frmInfDescs::Prepara()
{
    Formatea_Grid_Descuentos();
    cmbTDescuento->clear();
    // Without a database the list still gets one empty entry, so that index 0 exists and
    // currentText() is empty.
    if (auto db = Basico::abreVentas())
        cmbTDescuento->addItems(InfDescs::Carga_Tipos_Descuento(*db));
    else
        cmbTDescuento->addItem(QString());
    cmbTDescuento->setCurrentIndex(0);
    cmbTDocumento->clear();
    cmbTDocumento->addItems(InfDescs::Tipos_Documento());
    cmbTDocumento->setCurrentIndex(0);
    m_fechas.Por_Defecto();
    // Has to come last, since it reads the two lists and the dates set above.
    Calcula_Descuentos();
}

void frmInfDescs::Formatea_Grid_Descuentos()
{
    // (9000 - 600) / 5 = 1680 twips for each of the five data columns. Of the 600 set apart, 300
    // go to the first column; the second has width 0 and stays hidden.
    const int W = (kInfDescsAnchoGrid - 600) / 5;
    Informes::Prepara_Grid(*Grid, {QString(), QString(), QStringLiteral("Número"), QStringLiteral("Fecha"),
                                   QStringLiteral("Total"), QStringLiteral("Descuento"), QStringLiteral("A Pagar")},
                           {300, 0, W, W, W, W, W});
}

void frmInfDescs::Calcula_Descuentos()
{
    auto db = Basico::abreVentas();
    // With no database an empty result runs through the same code below, so the rows and sums of
    // the previous calculation do not stay on screen.
    const InfDescs::Resultado r = db ? InfDescs::Calcula_Descuentos(*db, cmbTDocumento->currentText(),
                                                                    cmbTDescuento->currentText(), m_fechas.Inicio(),
                                                                    m_fechas.Fin())
                                     : InfDescs::Resultado {};
    // Keeps just the title row; the new rows are appended under it.
    Grid->setRows(1);
    for (const InfDescs::Fila& f : r.filas)
        Grid->addRow({QString(), QString(), f.Numero, f.Fecha, f.Total, f.Descuento, f.A_Pagar});
    Grid->setCol(1);
    lblTotal->setText(r.Total);
    lblDescuento->setText(r.Descuento);
    lblAPagar->setText(r.A_Pagar);
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmInfDescs::Imprime_Descuentos()
{
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, true, false});
    trabajo.Grid(*Grid);
    trabajo.impresora().print();
    // The sums are taken from the labels, so they match the printed grid even if a list or a date
    // was changed after the last calculation.
    trabajo.Linea_Derecha(QStringLiteral("Total importes: ") + lblTotal->text());
    trabajo.Linea_Derecha(QStringLiteral("Total descuentos: ") + lblDescuento->text());
    trabajo.Linea_Derecha(QStringLiteral("Total a pagar: ") + lblAPagar->text());
    trabajo.Termina();
}
