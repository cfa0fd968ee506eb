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
#include "foundation/numero_tecleado.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/Rentabilidad.h"
#include "reports/windows/impresion_rentabilidad.h"

namespace {

QPointer<frmRentVar> g_frmRentVar;

} // namespace

frmRentVar* frmRentVar::Entrar(QMdiArea* area, const QString& Orientacion_Entrada, const QString& Cabecera,
                               const QString& Res_Totaliza)
{
    return form_support::showSingle(g_frmRentVar, area,
                                    [&](frmRentVar* w) { w->Prepara(Orientacion_Entrada, Cabecera, Res_Totaliza); });
}

frmRentVar::frmRentVar(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmRentVar"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    cmbAgrupar = named<QComboBox>(this, QStringLiteral("cmbAgrupar"));
    cmbOrden = named<QComboBox>(this, QStringLiteral("cmbOrden"));
    cmbOrden->addItems(Rentabilidad::Ordenes_Grupos());
    Check1 = named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("&Calcular importes sobre la base imp."));
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    auto* caja = new QGridLayout(this);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Fecha Inicial:")), 0, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 0, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fecha Final:")), 0, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 0, 3);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setBuddy(Text1);
    caja->addWidget(Label1, 1, 0, 1, 3);
    auto* umbral = new QHBoxLayout;
    umbral->addWidget(Text1);
    umbral->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("euros")));
    caja->addLayout(umbral, 1, 3);
    Label5 = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("&Agrupar por:"));
    Label5->setBuddy(cmbAgrupar);
    caja->addWidget(Label5, 2, 0);
    caja->addWidget(cmbAgrupar, 2, 1);
    auto* label6 = named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("&Ordenar por:"));
    label6->setBuddy(cmbOrden);
    caja->addWidget(label6, 2, 2);
    caja->addWidget(cmbOrden, 2, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 3, 1);
    caja->addWidget(Check1, 3, 2, 1, 2);
    caja->addWidget(Grid, 4, 0, 1, 4);
    auto* command8 = Informes::Boton(this, QStringLiteral("Command8"), QStringLiteral("Exportar"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command8, command3, command2}), 5, 0, 1, 4);
    resize(platform::twipsToPixels(9700), platform::twipsToPixels(7000));

    connect(command1, &QPushButton::clicked, this, [this] { Calcula_Rentabilidad_Grupos(); });
    connect(command3, &QPushButton::clicked, this, [this] { Imprime_Informe(); });
    connect(command8, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { form_support::closeForm(this); });
    teclas->onRelease(Qt::Key_Return, [this] { Calcula_Rentabilidad_Grupos(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Calcula_Rentabilidad_Grupos(); });
}

void frmRentVar::Prepara(const QString& Orientacion, const QString& Cabecera, const QString& Res_Totaliza)
{
    m_orientacion = Orientacion;
    setWindowTitle(Cabecera);
    Label1->setText(Res_Totaliza);
    m_fechas.Este_Ano();
    Grid->setRows(1);
    cmbAgrupar->clear();
    cmbAgrupar->addItems(Rentabilidad::Agrupaciones_Grupos(Orientacion));
    cmbAgrupar->setCurrentIndex(0);
    const bool dependientes = Orientacion == QLatin1String("Dependientes");
    cmbAgrupar->setHidden(dependientes);
    Label5->setHidden(dependientes);
    cmbOrden->setCurrentText(QStringLiteral("Beneficios"));
    Formatea_Rejilla();
    Calcula_Rentabilidad_Grupos();
}

void frmRentVar::Formatea_Rejilla()
{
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
    f.Umbral = Basico::Lee_Numero_Tecleado(Text1->text()).value_or(0);
    Rentabilidad::Resultado_Grupos r;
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
    Formatea_Rejilla();
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmRentVar::Imprime_Informe()
{
    Informes::Imprime_Rentabilidad(windowTitle(), m_fechas, *Grid);
}
