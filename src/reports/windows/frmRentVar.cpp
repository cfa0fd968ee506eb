/*
 * Drives a grid report of sales, cost and profit for groups of customers, suppliers or sellers.
 * Entrar keeps a single window and runs Prepara on it, which stores the orientation, resets the
 * shared controls and makes the first calculation; the Calcular button and Enter repeat that
 * calculation later. Calcula_Rentabilidad_Grupos turns the controls into a filter, has
 * Rentabilidad compute and sort the rows, and writes them to the grid. m_orientacion steers both
 * the filter and the headings, so it has to be set before either is used.
 */
#include "reports/windows/frmRentVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/Rentabilidad.h"

namespace {

// The window deletes itself on close, and a QPointer turns null when that happens, so the next
// Entrar finds no stale pointer.
QPointer<frmRentVar> g_frmRentVar;

} // namespace

frmRentVar* frmRentVar::Entrar(QMdiArea* area, const QString& Orientacion_Entrada, const QString& Cabecera,
                               const QString& Res_Totaliza)
{
    // The lambda captures the parameters by reference, so it may run only while this call lasts.
    return form_support::showSingle(g_frmRentVar, area,
                                    [&](frmRentVar* w) { w->Prepara(Orientacion_Entrada, Cabecera, Res_Totaliza); });
}

frmRentVar::frmRentVar(QWidget* parent)
    : Informes::Marco_Rentabilidad(parent, Rentabilidad::Ordenes_Grupos())
{
    setObjectName(QStringLiteral("frmRentVar"));
    setAttribute(Qt::WA_DeleteOnClose);
    Check1 = form_support::named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("&Calcular importes sobre la base imp."));
    QGridLayout* caja = Coloca(QString(), QStringLiteral("euros"), QStringLiteral("Command8"), Qt::Key_F6,
                               [this] { Calcula_Rentabilidad_Grupos(); });
    // Coloca leaves columns 2 and 3 of row 3 free, next to the Calcular button in column 1.
    caja->addWidget(Check1, 3, 2, 1, 2);
    resize(platform::twipsToPixels(9700), platform::twipsToPixels(7000));
}

void frmRentVar::Prepara(const QString& Orientacion, const QString& Cabecera, const QString& Res_Totaliza)
{
    m_orientacion = Orientacion;
    setWindowTitle(Cabecera);
    Label1->setText(Res_Totaliza);
    // Reinicia refills cmbAgrupar, whose text both the headings and the filter read, so it goes
    // before them.
    Reinicia(Rentabilidad::Agrupaciones_Grupos(Orientacion), QStringLiteral("Beneficios"));
    const bool dependientes = Orientacion == QLatin1String("Dependientes");
    cmbAgrupar->setHidden(dependientes);
    Label5->setHidden(dependientes);
    Formatea_Rejilla();
    Calcula_Rentabilidad_Grupos();
}

void frmRentVar::Formatea_Rejilla()
{
    // The grouping counts only for customers and suppliers. "Clientes" grouped by "Provincia"
    // gives a first column titled "Provincia", CIF and Provincia at width 0 and Población at 2000;
    // "Dependientes" gets 0 for all three.
    const bool fichas = m_orientacion != QLatin1String("Dependientes");
    const QString agrupar = cmbAgrupar->currentText();
    const bool poblacion = fichas && agrupar == QStringLiteral("Población");
    const bool provincia = fichas && agrupar == QStringLiteral("Provincia");
    const QString primera = poblacion ? QStringLiteral("Población")
                            : provincia ? QStringLiteral("Provincia")
                            : m_orientacion == QLatin1String("Clientes") ? QStringLiteral("Cliente")
                            : m_orientacion == QLatin1String("Proveedores") ? QStringLiteral("Proveedor")
                                                                            : QStringLiteral("Dependiente");
    Informes::Titulos_Grid(*Grid,
                           {QString(), primera, QStringLiteral("CIF"), QStringLiteral("Población"),
                            QStringLiteral("Provincia"), QStringLiteral("Imp. Ventas"), QStringLiteral("Imp. Compras"),
                            QStringLiteral("Beneficio"),
                            m_orientacion == QLatin1String("Proveedores") ? QStringLiteral("% Compras")
                                                                          : QStringLiteral("% Ventas")},
                           {300, 3500, fichas && !poblacion && !provincia ? 2000 : 0, fichas && !poblacion ? 2000 : 0,
                            fichas && !provincia ? 2000 : 0, 1500, 1500, 1500, 1500});
}

void frmRentVar::Calcula_Rentabilidad_Grupos()
{
    m_fechas.Corrige();
    Rentabilidad::Filtros_Grupos f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Orientacion = m_orientacion;
    f.Agrupar = cmbAgrupar->currentText();
    f.Base = Check1->isChecked();
    f.Umbral = Umbral();
    Rentabilidad::Resultado_Grupos r;
    // If the database does not open, r keeps its initial state and the grid ends with just its
    // heading row.
    if (auto db = Basico::abreVentas()) {
        if (f.Orientacion == QLatin1String("Clientes"))
            f.Cliente_Defecto = Rentabilidad::Cliente_Defecto_Serie(*db);
        r = Rentabilidad::Calcula_Rentabilidad_Grupos(*db, f);
    }
    Rentabilidad::Ordena(r.filas, cmbOrden->currentText());
    const Informes::Formato_Importes importe(Basico::Moneda_Activa);
    Grid->setRows(1);
    for (const Rentabilidad::Fila_Grupo& x : r.filas)
        Grid->addRow({QString(), x.Nombre, x.Cif, x.Poblacion, x.Provincia, importe(x.Importe), importe(x.Coste),
                      importe(x.Beneficio), QString::number(x.Porc, 'f', 2)});
    // The grouping may have changed since the last run, so titles and widths are set again;
    // Titulos_Grid leaves the rows just added alone.
    Formatea_Rejilla();
    Informes::Avisa_No_Leidos(r.No_Leidos);
}
