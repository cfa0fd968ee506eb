#include "reports/windows/frmRentabilidad.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/windows/Grid.h"
#include "reports/windows/impresion_rentabilidad.h"

namespace {

QPointer<frmRentabilidad> g_frmRentabilidad;

} // namespace

frmRentabilidad* frmRentabilidad::Entrar(QMdiArea* area, int Tipo_Entrada)
{
    return form_support::showSingle(g_frmRentabilidad, area, [Tipo_Entrada](frmRentabilidad* w) { w->Prepara(Tipo_Entrada); });
}

frmRentabilidad::frmRentabilidad(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Volumen)
{
    setObjectName(QStringLiteral("frmRentabilidad"));
    setWindowTitle(QStringLiteral("Informe de rentabilidad"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    cmbAgrupar = named<QComboBox>(this, QStringLiteral("cmbAgrupar"));
    cmbOrden = named<QComboBox>(this, QStringLiteral("cmbOrden"));
    cmbOrden->addItems(Rentabilidad::Ordenes_Articulos());
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    auto* caja = new QGridLayout(this);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Fecha Inicial:")), 0, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 0, 1);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Fecha Final:")), 0, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 0, 3);
    auto* label1 = named<QLabel>(this, QStringLiteral("Label1"),
                                 QStringLiteral("&Totalizar en VARIOS los productos de cantidad de compra y venta inferior a"));
    label1->setBuddy(Text1);
    caja->addWidget(label1, 1, 0, 1, 3);
    auto* umbral = new QHBoxLayout;
    umbral->addWidget(Text1);
    umbral->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("uds.")));
    caja->addLayout(umbral, 1, 3);
    auto* label5 = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("&Agrupar por:"));
    label5->setBuddy(cmbAgrupar);
    caja->addWidget(label5, 2, 0);
    caja->addWidget(cmbAgrupar, 2, 1);
    auto* label6 = named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("&Ordenar por:"));
    label6->setBuddy(cmbOrden);
    caja->addWidget(label6, 2, 2);
    caja->addWidget(cmbOrden, 2, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 3, 1);
    caja->addWidget(Grid, 4, 0, 1, 4);
    auto* command4 = Informes::Boton(this, QStringLiteral("Command4"), QStringLiteral("Exportar"));
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command4, command3, command2}), 5, 0, 1, 4);
    resize(platform::twipsToPixels(9500), platform::twipsToPixels(7000));

    connect(command1, &QPushButton::clicked, this, [this] { Calcula_Rentabilidad_Articulos(); });
    connect(command3, &QPushButton::clicked, this, [this] { Imprime_Informe(); });
    connect(command4, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(cmbOrden, &QComboBox::activated, this, [this] { Muestra_Resultado(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    teclas->onRelease(Qt::Key_Return, [this] { Calcula_Rentabilidad_Articulos(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Calcula_Rentabilidad_Articulos(); });
}

void frmRentabilidad::Prepara(int Tipo_Entrada)
{
    m_modo = Tipo_Entrada == 1 ? Rentabilidad::Modo::Coste : Rentabilidad::Modo::Compras;
    m_fechas.Este_Ano();
    m_filas.clear();
    Grid->setRows(1);
    Formatea_Rejilla();
    cmbAgrupar->clear();
    cmbAgrupar->addItems(Rentabilidad::Agrupaciones_Articulos(ConfGral::boRepite_Conceptos_Articulos()));
    cmbAgrupar->setCurrentIndex(0);
    cmbOrden->setCurrentText(QStringLiteral("Benef. reales"));
    Calcula_Rentabilidad_Articulos();
}

void frmRentabilidad::Formatea_Rejilla()
{
    Informes::Titulos_Grid(*Grid,
                           {QString(), QStringLiteral("Producto"), QStringLiteral("Uds.Compra"), QStringLiteral("Uds.Venta"),
                            QStringLiteral("Stock"), QStringLiteral("Coste compras"), QStringLiteral("Imp. ventas"),
                            QStringLiteral("Coste stock"), QStringLiteral("Benef. ventas"), QStringLiteral("Benef. real"),
                            QStringLiteral("% ventas")},
                           {300, 3500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500, 1500});
}

void frmRentabilidad::Calcula_Rentabilidad_Articulos()
{
    m_fechas.Corrige();
    Rentabilidad::Filtros_Articulos f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.modo = m_modo;
    f.Agrupar = cmbAgrupar->currentText();
    f.Umbral = Basico::Lee_Numero_Tecleado(Text1->text()).value_or(0);
    Rentabilidad::Resultado_Articulos r;
    if (auto db = Basico::abreVentas())
        r = Rentabilidad::Calcula_Rentabilidad_Articulos(*db, f);
    m_filas = std::move(r.filas);
    Muestra_Resultado();
    Informes::Avisa_No_Leidos(r.No_Leidos);
}

void frmRentabilidad::Muestra_Resultado()
{
    Rentabilidad::Ordena(m_filas, cmbOrden->currentText());
    const Informes::Formato_Importes importe(Basico::Moneda_Activa);
    using Informes::Celda_Unidades;
    const auto opcional = [&importe](const std::optional<double>& v) { return v ? importe(*v) : QString(); };
    Grid->setRows(1);
    for (const Rentabilidad::Fila_Articulo& x : m_filas)
        Grid->addRow({QString(), x.Producto, Celda_Unidades(x.UCompra), Celda_Unidades(x.UVenta), Celda_Unidades(x.Stock),
                      importe(x.Coste), importe(x.Importe), opcional(x.CosteStock), importe(x.BenefVenta),
                      opcional(x.BenefReal), x.Porc ? Celda_Unidades(*x.Porc) : QString()});
    Formatea_Rejilla();
}

void frmRentabilidad::Imprime_Informe()
{
    Informes::Imprime_Rentabilidad(windowTitle(), m_fechas, *Grid);
}
