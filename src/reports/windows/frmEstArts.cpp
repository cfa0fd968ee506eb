#include "reports/windows/frmEstArts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "platform/database.h"
#include "platform/geometry.h"
#include "platform/query.h"
#include "platform/windows/Grid.h"
#include "reports/Inventario.h"

namespace {

QPointer<frmEstArts> g_frmEstArts;

constexpr int kEstArtsAnchoGrid = 12735;
const QColor kGrisEstArts(224, 224, 224);

} // namespace

frmEstArts* frmEstArts::Entrar(QMdiArea* area)
{
    if (g_frmEstArts) {
        form_support::bringToFront(g_frmEstArts);
        return g_frmEstArts;
    }
    return form_support::showSingle(g_frmEstArts, area, [](frmEstArts* w) { w->Carga(); });
}

frmEstArts::frmEstArts(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Estadistica)
{
    setObjectName(QStringLiteral("frmEstArts"));
    setWindowTitle(QStringLiteral("Estadística de artículos vendidos"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    const auto combo = [this](const char* nombre, bool editable) {
        auto* c = named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(editable);
        if (editable)
            c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cmbClientes = combo("cmbClientes", true);
    concepto = named<QLineEdit>(this, QStringLiteral("concepto"));
    concepto->setMaxLength(100);
    marca = combo("marca", true);
    familia = combo("familia", true);
    proveedor = combo("proveedor", true);
    cmbDependiente = combo("cmbDependiente", false);
    cmbFormula = combo("cmbFormula", false);
    cmbFormula->addItems(EstArts::Formulas());
    cmbFormula->setCurrentIndex(1);
    auto* Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Ordenar por:"));
    optCantidad = named<QRadioButton>(Frame1, QStringLiteral("optCantidad"), QStringLiteral("Cantidad"));
    optConcepto = named<QRadioButton>(Frame1, QStringLiteral("optConcepto"), QStringLiteral("Concepto"));
    optCantidad->setChecked(true);
    auto* orden = new QHBoxLayout(Frame1);
    orden->addWidget(optCantidad);
    orden->addWidget(optConcepto);
    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    Grid2 = named<platform::Grid>(this, QStringLiteral("Grid2"));
    const auto total = [this](const char* nombre) { return Informes::Etiqueta_Total(this, QString::fromLatin1(nombre)); };
    lblUnidades = total("lblUnidades");
    lblMedia = total("lblMedia");
    lblTotCompra = total("lblTotCompra");
    lblTotDiferencia = total("lblTotDiferencia");
    Label11 = total("Label11");
    Label8 = total("Label8");
    lblTotal = total("lblTotal");

    auto* caja = new QGridLayout(this);
    const auto etiqueta = [&](const QString& nombre, const QString& texto, QWidget* buddy) {
        auto* l = named<QLabel>(this, nombre, texto);
        l->setBuddy(buddy);
        return l;
    };
    caja->addWidget(etiqueta(QStringLiteral("Label3"), QStringLiteral("&Cliente:"), cmbClientes), 0, 0);
    caja->addWidget(cmbClientes, 0, 1, 1, 3);
    caja->addWidget(etiqueta(QStringLiteral("Label1"), QStringLiteral("Fecha &Inicial:"), m_fechas.txtFechaIni), 1, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 1, 1);
    caja->addWidget(etiqueta(QStringLiteral("Label2"), QStringLiteral("F&echa Final: "), m_fechas.txtFechaFin), 1, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 1, 3);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(1)"), QStringLiteral("C&oncepto:"), concepto), 2, 0);
    caja->addWidget(concepto, 2, 1);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(2)"), QStringLiteral("&Marca:"), marca), 2, 2);
    caja->addWidget(marca, 2, 3);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(3)"), QStringLiteral("&Familia:"), familia), 3, 0);
    caja->addWidget(familia, 3, 1);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(4)"), QStringLiteral("Pro&veedor:"), proveedor), 3, 2);
    caja->addWidget(proveedor, 3, 3);
    caja->addWidget(etiqueta(QStringLiteral("lblLabels(0)"), QStringLiteral("&Dependiente:"), cmbDependiente), 4, 0);
    caja->addWidget(cmbDependiente, 4, 1);
    caja->addWidget(etiqueta(QStringLiteral("Label9"), QStringLiteral("&Tipo precios:"), cmbFormula), 4, 2);
    caja->addWidget(cmbFormula, 4, 3);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(Frame1, 5, 2, 1, 1);
    caja->addWidget(command1, 5, 3);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Artículos y material:")), 6, 0, 1, 2);
    caja->addWidget(Grid, 7, 0, 1, 4);
    auto* totales = new QHBoxLayout;
    totales->addWidget(named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Unidades Vendidas:")));
    totales->addWidget(lblUnidades);
    totales->addStretch();
    for (QLabel* l : {lblMedia, lblTotCompra, lblTotDiferencia})
        totales->addWidget(l);
    caja->addLayout(totales, 8, 0, 1, 4);
    auto* command8 = Informes::Boton(this, QStringLiteral("Command8"), QStringLiteral("Exportar"));
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command8, command26, command2}), 9, 0, 1, 4);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Mano de Obra:")), 10, 0, 1, 2);
    caja->addWidget(Grid2, 11, 0, 1, 4);
    auto* obra = new QHBoxLayout;
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label12"), QStringLiteral("Horas Trabajadas:")));
    obra->addWidget(Label11);
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label10"), QStringLiteral("Total Mano Obra:")));
    obra->addWidget(Label8);
    obra->addStretch();
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("T O T A L :")));
    obra->addWidget(lblTotal);
    caja->addLayout(obra, 12, 0, 1, 4);
    resize(platform::twipsToPixels(13035), platform::twipsToPixels(11000));
    for (QWidget* campo : std::initializer_list<QWidget*> {cmbClientes, m_fechas.txtFechaIni, m_fechas.txtFechaFin})
        Basico::resaltaAlEnfocar(campo, false);
    Prepara_Rejillas();

    connect(command1, &QPushButton::clicked, this, [this] { Comprueba_Y_Calcula(); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprime_Estadistica(); });
    connect(command8, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(optCantidad, &QRadioButton::clicked, this, [this] { Reordena(); });
    connect(optConcepto, &QRadioButton::clicked, this, [this] { Reordena(); });
    // Enter pressed moves on from the customer and the start date; released, it checks and computes.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    teclas->onRelease(Qt::Key_Return, [this] { Comprueba_Y_Calcula(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Comprueba_Y_Calcula(); });
    form_support::enterMovesFocus(cmbClientes->lineEdit(), m_fechas.txtFechaIni);
    form_support::enterMovesFocus(m_fechas.txtFechaIni, m_fechas.txtFechaFin);
}

void frmEstArts::Carga()
{
    if (auto db = Basico::abreVentas()) {
        cmbClientes->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")));
        marca->addItems(Inventario::Marcas(*db));
        familia->addItems(Inventario::Familias(*db));
        proveedor->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")));
        cmbDependiente->addItems(Informes::Lee_Lista(*db, QStringLiteral("SELECT Nombre FROM Vendedores ORDER BY Nombre")));
    }
    for (QComboBox* c : {cmbClientes, marca, familia, proveedor})
        c->setEditText(QString());
    cmbDependiente->setCurrentIndex(-1);
    m_fechas.Por_Defecto();
    Calcula_Estadistica();
}

void frmEstArts::Prepara_Rejillas()
{
    const int w = (kEstArtsAnchoGrid - 9600) / 3;
    Informes::Titulos_Grid(*Grid,
                           {QString(), QStringLiteral("Cantidad"), QStringLiteral("Concepto"), QStringLiteral("Marca"),
                            QStringLiteral("Familia"), QStringLiteral("Proveedor"), EstArts::Titulo_Venta(m_formula),
                            EstArts::Titulo_Coste(m_formula), QStringLiteral("Beneficio")},
                           {300, 1000, 3500, w, w, w, 1500, 1500, 1500});
    Informes::Titulos_Grid(*Grid2,
                           {QString(), QStringLiteral("Horas"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
}

void frmEstArts::Comprueba_Y_Calcula()
{
    if (m_fechas.Comprueba())
        Calcula_Estadistica();
}

void frmEstArts::Calcula_Estadistica()
{
    EstArts::Filtros f;
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    f.Cliente = cmbClientes->currentText();
    f.Vendedor = cmbDependiente->currentText();
    f.Concepto = concepto->text();
    f.Marca = marca->currentText();
    f.Familia = familia->currentText();
    f.Proveedor = proveedor->currentText();
    f.Formula = cmbFormula->currentIndex();
    m_resultado = {};
    if (auto db = Basico::abreVentas())
        m_resultado = EstArts::Calcula_Estadistica(*db, f);
    m_formula = f.Formula;
    const bool porConcepto = optConcepto->isChecked();
    m_ordenArticulos = porConcepto ? EstArts::Ordena_Articulos_Concepto(m_resultado.Articulos)
                                   : EstArts::Ordena_Articulos_Cantidad(m_resultado.Articulos);
    m_ordenObras = porConcepto ? EstArts::Ordena_Mano_Obra_Concepto(m_resultado.Obras)
                               : EstArts::Ordena_Mano_Obra_Horas(m_resultado.Obras);
    const EstArts::Totales t = EstArts::Calcula_Totales(m_resultado);
    lblUnidades->setText(t.Unidades);
    lblTotal->setText(t.Total);
    lblMedia->setText(t.Media);
    lblTotCompra->setText(t.TotCompra);
    lblTotDiferencia->setText(t.TotDiferencia);
    Label11->setText(t.Horas);
    Label8->setText(t.Mano_Obra);
    Muestra_Resultados();
    if (m_fechas.txtFechaIni->isVisible())
        m_fechas.txtFechaIni->setFocus();
    Informes::Avisa_No_Leidos(m_resultado.No_Leidos);
}

void frmEstArts::Reordena()
{
    if (!m_fechas.Inicio().isValid() || !m_fechas.Fin().isValid()) {
        m_fechas.txtFechaIni->setFocus();
        return;
    }
    m_ordenArticulos = optConcepto->isChecked() ? EstArts::Ordena_Articulos_Concepto(m_resultado.Articulos)
                                                : EstArts::Ordena_Articulos_Cantidad(m_resultado.Articulos);
    Muestra_Resultados();
    m_fechas.txtFechaIni->setFocus();
}

void frmEstArts::Muestra_Resultados()
{
    const Informes::Formato_Importes importe(Basico::Moneda_Activa, false);
    Grid->setRedraw(false);
    Grid->clear();
    Grid->setRows(1);
    Prepara_Rejillas();
    int p = 0;
    for (int i : m_ordenArticulos) {
        const EstArts::Articulo_Vendido& a = m_resultado.Articulos[std::size_t(i)];
        const double venta = importe.Redondea(EstArts::Venta(a));
        const double coste = importe.Redondea(a.Coste);
        const QString beneficio = importe(importe.Redondea(venta - coste));
        Grid->addRow({QString::number(++p), EstArts::Texto_Cantidad(a.Cantidad), a.Concepto, a.Marca, a.Familia,
                      a.Proveedor, importe(venta), importe(coste), beneficio});
        Grid->setRow(p);
        for (int c = 1; c < Grid->cols(); ++c) {
            Grid->setCol(c);
            Grid->setCellBackColor(m_colorFila == 1 ? QColor(Qt::white) : kGrisEstArts);
        }
        Grid->setCol(8);
        Grid->setCellForeColor(Informes::Valor_Texto(beneficio) >= 0 ? QColor(0, 0, 255) : QColor(255, 0, 0));
        m_colorFila = -m_colorFila;
    }
    Grid->setRedraw(true);
    Grid2->setRows(1);
    p = 0;
    for (int i : m_ordenObras) {
        const EstArts::Obra_Vendida& o = m_resultado.Obras[std::size_t(i)];
        Grid2->addRow({QString::number(++p), EstArts::Texto_Cantidad(o.Horas), o.Concepto, importe(o.Importe)});
    }
}

void frmEstArts::Imprime_Estadistica()
{
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    platform::Printer& p = trabajo.impresora();
    const auto filtro = [&p](double x, const QString& etiqueta, const QString& ancho, const QString& valor, bool linea) {
        const double y = p.currentY();
        p.setFontBold(true);
        p.setCurrentX(x);
        p.printInline(etiqueta);
        p.setFontBold(false);
        p.setCurrentX(x + p.textWidth(ancho));
        p.setCurrentY(y);
        if (linea)
            p.print(valor);
        else
            p.printInline(valor);
    };
    p.print();
    filtro(1000, QStringLiteral("Fecha Inicial: "), QStringLiteral("Fecha Inicial: "), m_fechas.txtFechaIni->text(), false);
    filtro(6000, QStringLiteral("Fecha Final: "), QStringLiteral("Fecha Final: "), m_fechas.txtFechaFin->text(), true);
    p.print();
    if (!cmbClientes->currentText().isEmpty())
        filtro(1000, QStringLiteral("Cliente:"), QStringLiteral("Cliente: "), cmbClientes->currentText(), true);
    p.print();
    const std::pair<QString, QString> filtros[] = {{QStringLiteral("Concepto:"), concepto->text()},
                                                   {QStringLiteral("Marca:"), marca->currentText()},
                                                   {QStringLiteral("Familia:"), familia->currentText()},
                                                   {QStringLiteral("Proveedor:"), proveedor->currentText()}};
    for (const auto& [etiqueta, valor] : filtros)
        if (!valor.isEmpty())
            filtro(1000, etiqueta, etiqueta + u' ', valor, true);
    p.print();
    p.print();
    p.setFontBold(true);
    trabajo.Grid(*Grid);
    Grid->setRow(fila);
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    for (int i = 0; i < 4; ++i)
        p.print();
    trabajo.Linea_Derecha(QStringLiteral("Unidades vendidas: ") + lblUnidades->text());
    trabajo.Linea_Derecha(QStringLiteral("Total base ventas: ") + lblMedia->text());
    trabajo.Linea_Derecha(QStringLiteral("Total base costes: ") + lblTotCompra->text());
    trabajo.Linea_Derecha(QStringLiteral("Beneficio: ") + lblTotDiferencia->text());
    trabajo.Termina();
}
