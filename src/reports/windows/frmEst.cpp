#include "reports/windows/frmEst.h"

#include <QCheckBox>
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
#include "platform/windows/Grid.h"
#include "sales/Documento_Enviado.h"

namespace {

QPointer<frmEst> g_frmEst;

const QColor kGrisEst(224, 224, 224);

} // namespace

frmEst* frmEst::Entrar(QMdiArea* area, const QString& Tipo_Envio, const QString& Nombre_Form, const QString& Titulo)
{
    const bool abierta = bool(g_frmEst);
    return form_support::showSingle(g_frmEst, area, [&](frmEst* w) {
        const bool otro = w->Tipo_Envio != Tipo_Envio || w->Nombre_Form != Nombre_Form;
        w->Tipo_Envio = Tipo_Envio;
        w->Nombre_Form = Nombre_Form;
        w->setWindowTitle(Titulo);
        if (!abierta) {
            w->Carga();
        } else if (otro) {
            // Another type: its parties and captions, and its figures on the dates shown.
            w->Carga_Tipo();
            w->Construye_Estadistica();
        }
    });
}

frmEst::frmEst(QWidget* parent)
    : QWidget(parent)
    , m_fechas(this, Informes::Comprobacion::Estadistica)
{
    setObjectName(QStringLiteral("frmEst"));
    setWindowTitle(QStringLiteral("Estadísticas de Salidas por Facturas"));
    setAttribute(Qt::WA_DeleteOnClose);
    using form_support::named;
    const auto combo = [this](const char* nombre) {
        auto* c = named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cmbClientes = combo("cmbClientes");
    cmbProveedor = combo("cmbProveedor");
    chDesglose = named<QCheckBox>(this, QStringLiteral("chDesglose"), QStringLiteral("Desglosar datos de vendedores"));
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
    Label11 = total("Label11");
    Label8 = total("Label8");
    lblTotal = total("lblTotal");

    auto* caja = new QGridLayout(this);
    const auto etiqueta = [&](const QString& nombre, const QString& texto, QWidget* buddy) {
        auto* l = named<QLabel>(this, nombre, texto);
        l->setBuddy(buddy);
        return l;
    };
    Label3 = etiqueta(QStringLiteral("Label3"), QStringLiteral("Cliente:"), cmbClientes);
    caja->addWidget(Label3, 0, 0);
    caja->addWidget(cmbClientes, 0, 1, 1, 3);
    caja->addWidget(etiqueta(QStringLiteral("Label13"), QStringLiteral("Proveedor:"), cmbProveedor), 1, 0);
    caja->addWidget(cmbProveedor, 1, 1, 1, 3);
    caja->addWidget(etiqueta(QStringLiteral("Label1"), QStringLiteral("Fecha &Inicial"), m_fechas.txtFechaIni), 2, 0);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaIni, m_fechas.Calendario_Inicio), 2, 1);
    caja->addWidget(etiqueta(QStringLiteral("Label2"), QStringLiteral("F&echa Final:  "), m_fechas.txtFechaFin), 2, 2);
    caja->addLayout(Informes::Fila_Fecha(m_fechas.txtFechaFin, m_fechas.Calendario_Fin), 2, 3);
    caja->addWidget(chDesglose, 3, 0, 1, 2);
    caja->addWidget(Frame1, 3, 2, 1, 2);
    auto* command1 = Informes::Boton(this, QStringLiteral("Command1"), QStringLiteral("Calcular"));
    caja->addWidget(command1, 4, 1, 1, 2);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Artículos y Material:")), 5, 0, 1, 2);
    caja->addWidget(Grid, 6, 0, 1, 4);
    auto* totales = new QHBoxLayout;
    Label7 = named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral("Unidades Vendidas:"));
    totales->addWidget(Label7);
    totales->addWidget(lblUnidades);
    totales->addStretch();
    totales->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Total Artículos:")));
    totales->addWidget(lblMedia);
    caja->addLayout(totales, 7, 0, 1, 4);
    auto* command3 = Informes::Boton(this, QStringLiteral("Command3"), QStringLiteral("Exportar"));
    auto* command26 = Informes::Boton(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"));
    auto* command2 = Informes::Boton(this, QStringLiteral("Command2"), QStringLiteral("Salir"));
    caja->addLayout(Informes::Fila_Botones({command3, command26, command2}), 8, 0, 1, 4);
    caja->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Mano de Obra:")), 9, 0, 1, 2);
    caja->addWidget(Grid2, 10, 0, 1, 4);
    auto* obra = new QHBoxLayout;
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label12"), QStringLiteral("Horas Trabajadas:")));
    obra->addWidget(Label11);
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label10"), QStringLiteral("Total Mano Obra:")));
    obra->addWidget(Label8);
    obra->addStretch();
    obra->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("T O T A L :")));
    obra->addWidget(lblTotal);
    caja->addLayout(obra, 11, 0, 1, 4);
    caja->setRowStretch(6, 3);
    caja->setRowStretch(10, 1);
    resize(platform::twipsToPixels(7575), platform::twipsToPixels(9000));
    for (QWidget* campo : std::initializer_list<QWidget*> {cmbClientes, m_fechas.txtFechaIni, m_fechas.txtFechaFin})
        Basico::resaltaAlEnfocar(campo, false);
    Prepara_Rejillas();

    connect(command1, &QPushButton::clicked, this, [this] { Comprueba_Y_Construye(); });
    connect(command3, &QPushButton::clicked, this, [this] { Informes::Exporta_Tabla(*Grid); });
    connect(command26, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(optCantidad, &QRadioButton::clicked, this, [this] { Reordena(); });
    connect(optConcepto, &QRadioButton::clicked, this, [this] { Reordena(); });
    // Enter pressed moves on from the party and the start date; released, it checks and builds.
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    teclas->onRelease(Qt::Key_Return, [this] { Comprueba_Y_Construye(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Comprueba_Y_Construye(); });
    form_support::enterMovesFocus(cmbClientes->lineEdit(), m_fechas.txtFechaIni);
    form_support::enterMovesFocus(m_fechas.txtFechaIni, m_fechas.txtFechaFin);
}

void frmEst::Carga()
{
    if (auto db = Basico::abreVentas())
        cmbProveedor->addItems(Est::Carga_Proveedores(*db));
    cmbProveedor->setEditText(QString());
    m_fechas.Por_Defecto();
    Carga_Tipo();
    Construye_Estadistica();
}

void frmEst::Carga_Tipo()
{
    Label3->setText(Nombre_Form == QLatin1String("Compras") ? QStringLiteral("&Proveedor:") : QStringLiteral("&Cliente:"));
    cmbClientes->clear();
    if (auto db = Basico::abreVentas())
        cmbClientes->addItems(Est::Carga_Terceros(*db, Nombre_Form));
    cmbClientes->setEditText(QString());
    const bool compra = Universal::EsCompra(Nombre_Form);
    Label7->setText(compra ? QStringLiteral("Unidades Compradas: ") : QStringLiteral("Unidades Vendidas:"));
    chDesglose->setText(compra ? QStringLiteral("Desglosar datos de compradores") : QStringLiteral("Desglosar datos de vendedores"));
}

void frmEst::Prepara_Rejillas()
{
    Informes::Prepara_Grid(*Grid, {QString(), QStringLiteral("Cantidad"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
    Informes::Prepara_Grid(*Grid2, {QString(), QStringLiteral("Horas"), QStringLiteral("Concepto"), QStringLiteral("Base Imponible")},
                           {300, 1000, 4200, 1500});
}

void frmEst::Comprueba_Y_Construye()
{
    if (m_fechas.Comprueba())
        Construye_Estadistica();
}

bool frmEst::Fechas_Correctas()
{
    if (Informes::Comprueba_Fechas(Informes::Comprobacion::Estadistica, m_fechas.txtFechaIni->text(),
                                   m_fechas.txtFechaFin->text())) {
        m_fechas.txtFechaIni->setFocus();
        return false;
    }
    return true;
}

void frmEst::Construye_Estadistica()
{
    Est::Filtros f;
    f.Nombre_Form = Nombre_Form;
    f.Tipo_Envio = Tipo_Envio;
    f.Cliente = cmbClientes->currentText();
    f.Proveedor = cmbProveedor->currentText();
    f.Inicio = m_fechas.Inicio();
    f.Fin = m_fechas.Fin();
    m_estadistica = {};
    if (auto db = Basico::abreVentas())
        m_estadistica = Est::Construye_Estadistica(*db, f);
    const bool porConcepto = optConcepto->isChecked();
    m_ordenArticulos = porConcepto ? Est::Ordena_Por_Concepto(m_estadistica.Articulos())
                                   : Est::Ordena_Por_Cantidad(m_estadistica.Articulos());
    m_ordenObra = porConcepto ? Est::Ordena_Obra_Por_Nombre(m_estadistica.Obra())
                              : Est::Ordena_Obra_Por_Horas(m_estadistica.Obra());
    const Est::Totales t = Est::Muestra_Totales(m_estadistica);
    lblUnidades->setText(t.Unidades);
    lblTotal->setText(t.Total);
    lblMedia->setText(t.Media);
    Label11->setText(t.Horas);
    Label8->setText(t.Mano_Obra);
    Llena_Rejillas();
    if (m_fechas.txtFechaIni->isVisible())
        m_fechas.txtFechaIni->setFocus();
    Informes::Avisa_No_Leidos(m_estadistica.No_Leidos);
}

void frmEst::Reordena()
{
    if (!Fechas_Correctas())
        return;
    m_ordenArticulos = optConcepto->isChecked() ? Est::Ordena_Por_Concepto(m_estadistica.Articulos())
                                                : Est::Ordena_Por_Cantidad(m_estadistica.Articulos());
    Llena_Rejillas();
    m_fechas.txtFechaIni->setFocus();
}

void frmEst::Llena_Rejillas()
{
    const Informes::Formato_Importes importe(Basico::Moneda_Activa, false);
    const bool desglose = chDesglose->isChecked();
    std::vector<std::vector<Est::Comprador>> compradores;
    QList<int> noLeidos;
    if (desglose) {
        QStringList conceptos;
        for (int i : m_ordenArticulos)
            conceptos << m_estadistica.Articulos()[std::size_t(i)].Concepto;
        if (auto db = Basico::abreVentas())
            compradores = Est::Desglosa_Compradores(*db, Nombre_Form, conceptos, m_fechas.Inicio(), m_fechas.Fin(), noLeidos);
    }
    Grid->setRedraw(false);
    Prepara_Rejillas();
    int p = 0;
    for (int i : m_ordenArticulos) {
        const Est::Linea_Articulo& a = m_estadistica.Articulos()[std::size_t(i)];
        Grid->addRow({QString::number(p + 1), Est::Texto_Unidades(a.Unidades), a.Concepto, importe(Est::Importe(a))});
        if (desglose) {
            Grid->setRow(Grid->rows() - 1);
            for (int c = 0; c < Grid->cols(); ++c) {
                Grid->setCol(c);
                Grid->setCellFontBold(true);
            }
            if (std::size_t(p) < compradores.size())
                for (const Est::Comprador& c : compradores[std::size_t(p)]) {
                    Grid->addRow({QString(), c.Cantidad, c.Cliente, c.DNI});
                    if (c.Con_Direccion)
                        Grid->addRow({QString(), QString(), c.Calle, c.Poblacion});
                }
        }
        ++p;
    }
    for (int f = 1; f < Grid->rows(); ++f) {
        Grid->setRow(f);
        for (int c = 1; c < Grid->cols(); ++c) {
            Grid->setCol(c);
            Grid->setCellBackColor(m_colorFila == 1 ? QColor(Qt::white) : kGrisEst);
        }
        m_colorFila = -m_colorFila;
    }
    Grid->setRedraw(true);
    p = 0;
    for (int i : m_ordenObra) {
        const Est::Linea_Obra& o = m_estadistica.Obra()[std::size_t(i)];
        Grid2->addRow({QString::number(++p), Est::Texto_Unidades(o.Horas), o.Nombre, importe(o.Total)});
    }
    Informes::Avisa_No_Leidos(noLeidos);
}

void frmEst::Imprimir()
{
    const int fila = Grid->row();
    Informes::Trabajo_Informe trabajo(windowTitle(), {true, false, false});
    platform::Printer& p = trabajo.impresora();
    // A label in bold at `x` and the value after it in normal weight, on one line.
    const auto dato = [&p](double x, const QString& etiqueta, const QString& ancho, const QString& valor, bool fin) {
        const double y = p.currentY();
        p.setFontBold(true);
        p.setCurrentX(x);
        p.printInline(etiqueta);
        p.setFontBold(false);
        p.setCurrentX(x + p.textWidth(ancho));
        p.setCurrentY(y);
        if (fin)
            p.print(valor);
        else
            p.printInline(valor);
    };
    p.print();
    const QString inicial = QStringLiteral("Fecha Inicial: ");
    const QString final_ = QStringLiteral("Fecha Final: ");
    dato(1000, inicial, inicial, m_fechas.txtFechaIni->text(), false);
    dato(6000, final_, final_, m_fechas.txtFechaFin->text(), true);
    p.print();
    if (!cmbClientes->currentText().isEmpty()) {
        // Headed by the kind of party its box names.
        const QString parte = Label3->text().remove(u'&');
        dato(1000, parte, parte + u' ', cmbClientes->currentText(), true);
    }
    p.print();
    p.print();
    p.setFontBold(true);
    trabajo.Grid(*Grid);
    Grid->setRow(fila);
    Grid->setCol(Grid->cols() - 1);
    Grid->setColSel(1);
    for (int i = 0; i < 4; ++i)
        p.print();
    p.setFontBold(true);
    const double y = p.currentY();
    const QString total = QStringLiteral("Total: ") + lblTotal->text();
    p.setCurrentX(p.scaleWidth() - 400 - p.textWidth(total));
    p.printInline(total);
    p.setCurrentY(y);
    p.setCurrentX(400);
    p.printInline(Label7->text() + lblUnidades->text());
    p.setCurrentY(y);
    p.setCurrentX(4500);
    p.print(QStringLiteral("Total Artículos: ") + lblMedia->text());
    trabajo.Termina();
}
