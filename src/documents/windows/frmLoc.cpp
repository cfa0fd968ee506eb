/*
 * Searches saved documents of one type by date, party, amount and other filters, and lists them in
 * a grid from which they can be opened, printed or exported. Entrar keeps one window at a time in
 * g_frmLoc. Localizar checks the boxes, copies them into a filter, runs the search and fills the
 * grid. The search lets user events in now and then, so m_localizando, m_parar and
 * m_cerrarAlTerminar work together to stop it or to put off closing until it has returned. The
 * result actions read the documents back from the grid's texts.
 */
#include "documents/windows/frmLoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "dialogs/windows/exporta_listado.h"
#include "dialogs/windows/frmCalendar.h"
#include "documents/Localizar.h"
#include "documents/Universal.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/completador.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/impresion_listado.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "platform/windows/twips.h"

namespace {

// The one open search window. It is cleared as soon as the window agrees to close, before the
// object itself is deleted.
QPointer<frmLoc> g_frmLoc;

// A hook called on each progress step of a search; it is empty until Fija_Espera_Busqueda sets
// one.
std::function<void()>& g_frmLocEspera()
{
    static std::function<void()> espera;
    return espera;
}

// The article search hands its choice to the open document search, if it is still open.
class frmLocDestinoArticulo : public Arts::Destino_Articulo {
public:
    // If the search window has been closed meanwhile, the choice is dropped. Otherwise it only
    // fills the concept box and does not start a search.
    void Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool) override
    {
        if (!g_frmLoc)
            return;
        if (auto* c = g_frmLoc->findChild<QComboBox*>(QStringLiteral("cmbConcepto")))
            c->setEditText(articulo.concepto);
        form_support::bringToFront(g_frmLoc);
    }
};

frmLocDestinoArticulo& g_frmLocDestinoArticulo()
{
    // Static because the article search gets its address and can stay open longer than the
    // document search that called it.
    static frmLocDestinoArticulo destino;
    return destino;
}

// One searchable type: tipo is matched with Nombre_Form, corrector is the stock sign passed on
// when a result is opened, futuro is the title for that opened document and titulo is the caption
// of this window. The texts are read as UTF-8.
struct frmLocApertura {
    const char* tipo;
    int corrector;
    const char* futuro;
    const char* titulo;
};

const frmLocApertura kFrmLocAperturas[] = {
    {"Fact", 1, "Facturas", "Localización de Facturas"},
    {"Alb", 1, "Albaranes", "Localización de Albaranes"},
    // A quote found opens with sign 0: saved again it moves no stock.
    {"Pres", 0, "Presupuestos", "Localización de Presupuestos"},
    {"Ped", 0, "Pedidos", "Localización de pedidos"},
    {"Ticket", 1, "Tickets", "Localización de Tickets"},
    {"Compras", -1, "Compras", "Localización de Facturas de Compra"},
    {"ACompra", -1, "Albaranes de compra", "Localización de albaranes de compra"},
    {"TraspasoSal", 1, "Traspasos-Salida", "Localización de Traspasos Emitidos"},
    {"TraspasoEnt", -1, "Traspasos-Entrada", "Localización de Traspasos Recibidos"},
    // A found repair order opens with stock sign 0, as a new one does.
    {"Reps", 0, "Reparaciones", "Localización de Reparaciones"},
};

// Marks the rows flagged Sin_Pago. Color_Seleccion recognises such a row by comparing with this
// same colour.
const QColor kFrmLocRojo(255, 0, 0);

} // namespace

// --- Opening -------------------------------------------------------------------------------

frmLoc* frmLoc::Entrar(const QString& Nombre_Form, int Corrector, const QString& Futuro_Caption, const QString& Caption,
                       QMdiArea* area)
{
    if (g_frmLoc) {
        form_support::closeForm(g_frmLoc);
        if (g_frmLoc)
            return g_frmLoc;   // a running search ends first; the window closes then
    }
    auto* w = new frmLoc(Nombre_Form, Corrector, Futuro_Caption);
    g_frmLoc = w;
    w->setWindowTitle(Caption);
    form_support::showForm(w, area ? area : Basico::areaPrincipal());
    // Sized a second time: the call at the end of Construye came before showForm, when the window
    // was not yet in its area.
    w->Ajusta_Ventana();
    return w;
}

frmLoc* frmLoc::Abre_Tipo(const QString& Nombre_Form, QMdiArea* area)
{
    // The match is exact, so "Pres" opens with sign 0 and the title "Presupuestos", while an
    // unknown type falls through to null.
    for (const frmLocApertura& a : kFrmLocAperturas)
        if (Nombre_Form == QLatin1String(a.tipo))
            return Entrar(Nombre_Form, a.corrector, QString::fromUtf8(a.futuro), QString::fromUtf8(a.titulo), area);
    return nullptr;
}

frmLoc* frmLoc::Instancia()
{
    return g_frmLoc.data();
}

void frmLoc::Fija_Espera_Busqueda(std::function<void()> espera)
{
    g_frmLocEspera() = std::move(espera);
}

// --- Building ------------------------------------------------------------------------------

frmLoc::frmLoc(const QString& Nombre_Form, int Corrector, const QString& Futuro_Caption, QWidget* parent)
    : QWidget(parent)
    , m_nombreForm(Nombre_Form)
    , m_corrector(Corrector)
    , m_futuroCaption(Futuro_Caption)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmLoc"));
    setWindowTitle(QStringLiteral("Localizar Facturas"));
    // The order matters: the steps below need the widgets, and Carga_Listas must come before
    // Prepara_Grid because the width of the series column depends on whether cmbSerie is shown.
    Construye();
    // Load: lists, the last month, the party caption, the grid.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Carga_Listas();
    const QDate hoy = platform::Clock::today();
    // addMonths keeps to valid days, so a search opened on 31 March starts from the last day of
    // February.
    txtFechaIni->setText(hoy.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    lblCliente->setText(Universal::EsCompra(m_nombreForm) ? QStringLiteral("Proveedor: ") : QStringLiteral("Cliente: "));
    const bool cobro = m_nombreForm == QLatin1String("Fact") || m_nombreForm == QLatin1String("Alb");
    chCobro->setVisible(cobro);
    // Localizar reads this box without asking whether it is visible, so a hidden one must not stay
    // checked.
    if (!cobro)
        chCobro->setChecked(false);
    const bool ticket = m_nombreForm == QLatin1String("Ticket");
    // Tickets show only the grand total. Imprime_Listado_Documentos later looks at the visibility
    // of lblTotBase to decide which totals to print.
    for (QLabel* l : {Label9, Label7, lblTotBase, lblTotImp})
        l->setVisible(!ticket);
    Prepara_Grid();
    QApplication::restoreOverrideCursor();
}

frmLoc::~frmLoc()
{
    // Closing clears the pointer before the object is deleted, so a newer window may already be
    // registered; the comparison keeps that one in place.
    if (g_frmLoc == this)
        g_frmLoc = nullptr;
}

void frmLoc::Construye()
{
    using form_support::named;
    auto* caja = new QVBoxLayout(this);
    auto* pestanas = new QHBoxLayout;
    const char* rotulos[] = {"Opciones básicas de localización", "Otras opciones de localización"};
    // The tabs are plain labels. The event filter turns a click on label i into showing panel
    // pctSel[i].
    for (int i = 0; i < 2; ++i) {
        lblPestana[i] = named<QLabel>(this, QStringLiteral("lblPestana(%1)").arg(i), QString::fromUtf8(rotulos[i]));
        lblPestana[i]->setAutoFillBackground(true);
        lblPestana[i]->setMargin(4);
        lblPestana[i]->installEventFilter(this);
        pestanas->addWidget(lblPestana[i]);
        pctSel[i] = named<QWidget>(this, QStringLiteral("pctSel(%1)").arg(i));
    }
    pestanas->addStretch();
    caja->addLayout(pestanas);

    // These helpers give each control its object name. Names matter here: the article target finds
    // cmbConcepto by name, and Localizar finds the control of a rejected filter the same way.
    const auto linea = [this](const char* nombre) { return named<QLineEdit>(this, QString::fromLatin1(nombre)); };
    const auto lista = [this](const char* nombre) {
        auto* c = named<QComboBox>(this, QString::fromLatin1(nombre));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    const auto boton = [this](const char* nombre, const char* texto, const char* tip = "") {
        auto* b = named<QPushButton>(this, QString::fromLatin1(nombre), QString::fromUtf8(texto));
        b->setAutoDefault(false);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    const auto rotulo = [this](const char* texto, QWidget* companero = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(companero);
        return l;
    };

    // Panel 0: dates, series, party, payment method, options.
    auto* p0 = new QGridLayout(pctSel[0]);
    txtFechaIni = linea("txtFechaIni");
    txtFechaFin = linea("txtFechaFin");
    auto* Picture4 = boton("Picture4", "...", "Insertar Fecha");
    auto* Picture3 = boton("Picture3", "...", "Insertar Fecha");
    for (QPushButton* b : {Picture4, Picture3})
        b->setFixedWidth(32);
    cmbSerie = named<QComboBox>(this, QStringLiteral("cmbSerie"));
    lblSerie = rotulo("&Serie:", cmbSerie);
    p0->addWidget(rotulo("Fecha Inicial:"), 0, 0);
    p0->addWidget(txtFechaIni, 0, 1);
    p0->addWidget(Picture4, 0, 2);
    p0->addWidget(rotulo("Fecha Final:"), 0, 3);
    p0->addWidget(txtFechaFin, 0, 4);
    p0->addWidget(Picture3, 0, 5);
    p0->addWidget(lblSerie, 0, 6);
    p0->addWidget(cmbSerie, 0, 7);
    // This caption is provisional; the constructor replaces it with the one for customers or
    // suppliers.
    lblCliente = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Cl&iente:"));
    txtCProv = linea("txtCProv");
    cmbClientes = lista("cmbClientes");
    auto* Command4 = boton("Command4", "...", "Localizar Clientes");
    Command4->setFixedWidth(32);
    // The name list takes the code box's place when codes are not in use.
    auto* parte = new QHBoxLayout;
    parte->addWidget(txtCProv, 1);
    parte->addWidget(cmbClientes, 4);
    parte->addWidget(Command4);
    p0->addWidget(lblCliente, 1, 0);
    p0->addLayout(parte, 1, 1, 1, 7);
    cmbFPago = lista("cmbFPago");
    chCobro = named<QCheckBox>(this, QStringLiteral("chCobro"), QStringLiteral("&Pendientes de pago"));
    p0->addWidget(rotulo("&F.Pago:", cmbFPago), 2, 0);
    p0->addWidget(cmbFPago, 2, 1, 1, 4);
    p0->addWidget(chCobro, 2, 5, 1, 3);
    chLocaliza = named<QCheckBox>(this, QStringLiteral("chLocaliza"), QStringLiteral("Mostrar resultados al abrir el formulario"));
    p0->addWidget(chLocaliza, 3, 0, 1, 8);

    // Panel 1: concept, seller, serial number, numbers and amounts.
    auto* p1 = new QGridLayout(pctSel[1]);
    cmbConcepto = lista("cmbConcepto");
    auto* Command7 = boton("Command7", "...", "Localizar Artículos");
    p1->addWidget(rotulo("&Concepto:", cmbConcepto), 0, 0);
    p1->addWidget(cmbConcepto, 0, 1, 1, 4);
    p1->addWidget(Command7, 0, 5);
    cmbDependientes = lista("cmbDependientes");
    lblDependientes = rotulo("&Dependiente:", cmbDependientes);
    txtNumSerie = linea("txtNumSerie");
    p1->addWidget(lblDependientes, 1, 0);
    p1->addWidget(cmbDependientes, 1, 1);
    p1->addWidget(rotulo("Núm. serie:"), 1, 2);
    p1->addWidget(txtNumSerie, 1, 3, 1, 3);
    txtNumIni = linea("txtNumIni");
    txtNumFin = linea("txtNumFin");
    p1->addWidget(rotulo("Número inicial:"), 2, 0);
    p1->addWidget(txtNumIni, 2, 1);
    p1->addWidget(rotulo("&final:", txtNumFin), 2, 2);
    p1->addWidget(txtNumFin, 2, 3);
    cmbImporte = named<QComboBox>(this, QStringLiteral("cmbImporte"));
    // The order is fixed: Localizar takes any index other than 0 as a search by base, and the
    // index itself is saved among the options.
    cmbImporte->addItems({QStringLiteral("Total inicial:"), QStringLiteral("Base inicial:")});
    txtImpIni = linea("txtImpIni");
    txtImpFin = linea("txtImpFin");
    p1->addWidget(cmbImporte, 3, 0);
    p1->addWidget(txtImpIni, 3, 1);
    p1->addWidget(rotulo("final:"), 3, 2);
    p1->addWidget(txtImpFin, 3, 3);

    auto* filtros = new QHBoxLayout;
    // Both panels share this row, but Selecciona_Pestana leaves only one visible, so the chosen
    // one takes the room.
    filtros->addWidget(pctSel[0], 1);
    filtros->addWidget(pctSel[1], 1);
    Command1 = boton("Command1", "Buscar", "Localizar");
    filtros->addWidget(Command1, 0, Qt::AlignBottom);
    caja->addLayout(filtros);

    Grid = named<platform::Grid>(this, QStringLiteral("Grid"));
    caja->addWidget(Grid, 1);

    auto* abajo = new QHBoxLayout;
    Command2 = boton("Command2", "Mostrar", "Mostrar documento");
    auto* Command5 = boton("Command5", "Imprimir ticket", "Imprimir en la impresora de tickets");
    auto* Command26 = boton("Command26", "Imprimir", "Imprimir listado");
    auto* Command6 = boton("Command6", "Exportar", "Exportar");
    auto* Command3 = boton("Command3", "Salir", "Salir");
    for (QPushButton* b : {Command2, Command5, Command26, Command6, Command3})
        abajo->addWidget(b);
    abajo->addStretch();
    // Adds a caption and then its value label to the bottom row. The caption goes out through the
    // reference and the value label is returned, so the constructor can hide both.
    const auto total = [this, abajo](QLabel*& titulo, const char* nombreTitulo, const char* texto, const char* nombre) {
        titulo = named<QLabel>(this, QString::fromLatin1(nombreTitulo), QString::fromUtf8(texto));
        abajo->addWidget(titulo);
        auto* l = named<QLabel>(this, QString::fromLatin1(nombre));
        abajo->addWidget(l);
        return l;
    };
    lblTotBase = total(Label9, "Label9", "Total Base:", "lblTotBase");
    lblTotImp = total(Label7, "Label7", "Total Impuestos:", "lblTotImp");
    // A local is enough, since this caption is not hidden for tickets as the other two are.
    QLabel* Label8 = nullptr;
    lblTotal = total(Label8, "Label8", "Total:", "lblTotal");
    caja->addLayout(abajo);
    // The button works only if a document opener was already set when the window was built.
    Command2->setEnabled(bool(Universal::Abridor()));

    connect(Command1, &QPushButton::clicked, this, [this] { Valida_Y_Localiza(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Muestra_Documento(); });
    connect(Command3, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    connect(Command4, &QPushButton::clicked, this, [this] { Busca_Parte(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Imprime_Ticket_Listado(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Imprime_Listado_Documentos(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Exporta_Resultados(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Busca_Articulo(); });
    connect(Picture4, &QPushButton::clicked, this, [this] { Pide_Fecha(txtFechaIni); });
    connect(Picture3, &QPushButton::clicked, this, [this] { Pide_Fecha(txtFechaFin); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { Muestra_Documento(); });
    // Each move of the current cell sets the selection colour again, so that a red row stays red
    // while selected.
    connect(Grid, &platform::Grid::rowColChange, this, [this] { Color_Seleccion(); });

    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
    teclas->onRelease(Qt::Key_F6, [this] { Muestra_Documento(); });
    // The main Enter key and the keypad one have separate codes, hence two entries. During a
    // search both of them stop it, like the button.
    teclas->onRelease(Qt::Key_Return, [this] { Valida_Y_Localiza(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Valida_Y_Localiza(); });
    Ajusta_Ventana();
}

// As tall as the main window's inner area, nine tenths of its width (14000 twips at most),
// centred across and at its top.
void frmLoc::Ajusta_Ventana()
{
    auto* sub = Basico::Subventana(this);
    // Falls back to the main window's area if this window is not inside one, and to the screen if
    // there is no area at all.
    QMdiArea* area = sub && sub->mdiArea() ? sub->mdiArea() : Basico::areaPrincipal();
    QRect zona;
    if (area)
        zona = QRect(sub ? QPoint(0, 0) : area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    else if (QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        zona = pantalla->availableGeometry();
    else
        return;
    const int ancho = platform::pixelsToTwips(zona.width());
    const int alto = platform::pixelsToTwips(zona.height());
    QWidget* marco = sub ? static_cast<QWidget*>(sub) : this;
    // With 12000 twips available the window is 10800 wide; with 20000, nine tenths would be 18000
    // and the limit leaves 14000.
    platform::resizeTwips(marco, qMin(ancho * 9 / 10, 14000), alto);
    Basico::Centra_Formulario(this);
    // Centring also moved the window vertically. The x it found is kept and y goes back to the
    // top.
    marco->move(marco->x(), zona.y());
}

void frmLoc::Carga_Listas()
{
    // The flag chooses between the lists for purchases and those for sales.
    const Loc::Listas l = Loc::Carga_Listas(Universal::EsCompra(m_nombreForm));
    cmbClientes->addItems(l.Clientes);
    cmbDependientes->addItems(l.Dependientes);
    Basico::Completa_Conceptos_Articulos(cmbConcepto);
    cmbFPago->addItems(l.FPago);
    // A combo box selects its first entry when it is filled. Left like that, the entry would act
    // as a filter in the first search, so the texts are emptied.
    for (QComboBox* c : {cmbClientes, cmbDependientes, cmbConcepto, cmbFPago})
        c->setEditText(QString());
    cmbSerie->addItem(QStringLiteral("Todas"));
    cmbSerie->addItems(l.Series);
    cmbSerie->setCurrentIndex(0);
    // "Todas" is counted too, so a single series is enough to show the list; with none, both label
    // and list are hidden.
    const bool series = cmbSerie->count() >= 2;
    lblSerie->setVisible(series);
    cmbSerie->setVisible(series);
    const bool vendedores = !l.Dependientes.isEmpty();
    lblDependientes->setVisible(vendedores);
    cmbDependientes->setVisible(vendedores);
}

// Empties the grid and sets up its columns again. It runs at construction and at the start of each
// search, and always leaves the heading plus one blank row, which is where Localizar begins to
// write.
void frmLoc::Prepara_Grid()
{
    Grid->clear();
    Grid->setRows(2);
    Grid->setCols(9);
    Grid->setFixedRows(1);
    Grid->setFixedCols(1);
    Grid->setBackColorSel(QColor(255, 255, 128));
    Grid->setForeColorSel(QColor(0, 0, 255));
    const bool ticket = m_nombreForm == QLatin1String("Ticket");
    // isVisibleTo tells whether the list will show along with its window. isVisible would be false
    // here during construction, before the window is on screen.
    const int serie = cmbSerie->isVisibleTo(this) ? 600 : 0;
    // Width 0 hides a column but keeps its number, so the columns mean the same for all types. For
    // tickets base and tax are hidden and the party column starts wider.
    int anchos[9] = {300, 900, serie, 1400, 1200, (ticket ? 4750 : 2750) - serie, ticket ? 0 : 1100, ticket ? 0 : 1100, 1100};
    // The party column takes what the grid has left.
    const int ancho = qMax(platform::pixelsToTwips(Grid->width()), 9000);
    int suma = 0;
    for (int a : anchos)
        suma += a;
    // The columns are made to add up to the grid's width less 300. For invoices with series they
    // start at 9850 with a party column of 2150; in a grid of 12000 it becomes 2150 + 12000 - 300
    // - 9850 = 4000. It never goes below 0.
    anchos[5] = qMax(0, anchos[5] + ancho - 300 - suma);
    const QString parte = Universal::EsCompra(m_nombreForm) ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    const QString titulos[9] = {QString(), QStringLiteral("Número"), QStringLiteral("Serie"), QStringLiteral("Fecha"),
                                QStringLiteral("NIF/CIF"), parte, QStringLiteral("Base"), QStringLiteral("Impuestos"),
                                QStringLiteral("Total")};
    Grid->setRow(0);
    for (int c = 0; c < 9; ++c) {
        Grid->setColWidth(c, anchos[c]);
        Grid->setTextMatrix(0, c, titulos[c]);
        if (c > 0) {
            // The bold setting applies to the current cell, so the loop walks along row 0, and the
            // cursor is taken back to the first data row afterwards.
            Grid->setCol(c);
            Grid->setCellFontBold(true);
        }
    }
    Grid->setColAlignment(4, Qt::AlignLeft | Qt::AlignVCenter);
    Grid->setColAlignment(5, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 6; c <= 8; ++c)
        Grid->setColAlignment(c, Qt::AlignRight | Qt::AlignTop);
    Grid->setRow(1);
    Grid->setCol(1);
}

// --- Activation, keys, closing -------------------------------------------------------------

void frmLoc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again, for instance after the window is restored, and must not reset the
    // tab or start another search.
    if (m_activado)
        return;
    m_activado = true;
    const bool codigos = Universal::EsCompra(m_nombreForm) ? ConfGral::Usa_Codigo_Proveedor() : ConfGral::Usa_Codigo_Cliente();
    // Hiding the box also switches off its filter, since Localizar reads the code only if the box
    // is shown.
    txtCProv->setVisible(codigos);
    txtFechaIni->setFocus();
    Selecciona_Pestana(0);
    const Loc::Opciones o = Loc::Lee_Opciones();
    cmbImporte->setCurrentIndex(o.Importe);
    chLocaliza->setChecked(o.Localiza_Al_Abrir);
    if (o.Localiza_Al_Abrir) {
        QPointer<frmLoc> self(this);
        // Queued, so the search starts from the event loop once the show event is over and not in
        // the middle of it.
        QMetaObject::invokeMethod(
            this, [self] {
                if (self)
                    self->Localizar();
            },
            Qt::QueuedConnection);
    }
}

bool frmLoc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 2; ++i)
            if (watched == lblPestana[i]) {
                Selecciona_Pestana(i);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void frmLoc::closeEvent(QCloseEvent* event)
{
    // A running search stops first; the window closes once it has returned.
    if (m_localizando) {
        // The running search holds the address of m_parar and Localizar still has to use the
        // members, so the window cannot go now. With m_cerrarAlTerminar set, Localizar closes it
        // at its end.
        m_parar = true;
        m_cerrarAlTerminar = true;
        event->ignore();
        return;
    }
    // The options are saved only on a close that goes through, not on one put off by a search.
    Loc::Graba_Opciones({cmbImporte->currentIndex(), chLocaliza->isChecked()});
    // Cleared at once because deletion comes later: right after closeForm, Entrar tests this
    // pointer to tell a closed window from one that is still searching.
    if (g_frmLoc == this)
        g_frmLoc = nullptr;
    QWidget::closeEvent(event);
}

// Restyles both labels and shows only the panel of the chosen one. Hidden panels keep their
// values, which still count in the search.
void frmLoc::Selecciona_Pestana(int Index)
{
    for (int i = 0; i < 2; ++i) {
        const bool elegida = i == Index;
        QPalette p = lblPestana[i]->palette();
        p.setColor(QPalette::Window, elegida ? QColor(192, 192, 255) : QColor(180, 215, 71));
        p.setColor(QPalette::WindowText, elegida ? QColor(0, 0, 0) : QColor(255, 255, 255));
        lblPestana[i]->setPalette(p);
        QFont f = lblPestana[i]->font();
        f.setBold(elegida);
        lblPestana[i]->setFont(f);
        lblPestana[i]->setFrameStyle(elegida ? QFrame::NoFrame : QFrame::Panel | QFrame::Raised);
        pctSel[i]->setVisible(elegida);
    }
}

void frmLoc::Pide_Fecha(QLineEdit* caja)
{
    caja->setText(frmCalendar::Devuelve_Fecha(caja->text()));
}

void frmLoc::Busca_Parte()
{
    // The party search is a window of its own and can outlive this one, so its callback checks the
    // pointer before touching anything.
    QPointer<frmLoc> self(this);
    const auto destino = [self](const QString& codigo, const QString& nombre) {
        if (!self)
            return;
        self->cmbClientes->setEditText(nombre);
        // Only a customer's code is handed over. It goes in if the code box is in use; if the box
        // is hidden, it is emptied.
        if (!Universal::EsCompra(self->m_nombreForm))
            self->txtCProv->setText(self->txtCProv->isVisibleTo(self) ? codigo : QString());
        form_support::bringToFront(self);
        // A chosen party starts the search right away. If one is already running, the call returns
        // without effect.
        self->Localizar();
    };
    QMdiArea* area = Basico::areaPrincipal();
    if (Universal::EsCompra(m_nombreForm))
        frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 2, area, destino);
    else
        frmLocClientes::Abre(2, QStringLiteral("Nombre"), destino, area);
}

void frmLoc::Busca_Articulo()
{
    // The choice comes back through the static target above and not through a callback as in
    // Busca_Parte.
    frmLocArts::Entrar(QStringLiteral("Concepto"), 4, &g_frmLocDestinoArticulo(), Basico::areaPrincipal());
}

// --- The search ----------------------------------------------------------------------------

void frmLoc::Valida_Y_Localiza()
{
    // During a search the same button reads "Detener": this only raises the flag, and the search
    // ends when it next looks at it.
    if (m_localizando) {
        m_parar = true;
        return;
    }
    Localizar();
}

void frmLoc::Pon_Cliente(const QString& nombre)
{
    cmbClientes->setEditText(nombre);
}

void frmLoc::Localizar()
{
    // The search lets events in, so a second call can arrive before the first has finished; it
    // must not clear the grid under it.
    if (m_localizando)
        return;
    const Loc::Textos_Filtro textos {txtFechaIni->text(), txtFechaFin->text(), txtNumIni->text(),
                                     txtNumFin->text(),   txtImpIni->text(),   txtImpFin->text()};
    if (const auto fallo = Loc::Comprueba_Filtros(textos)) {
        platform::aviso(fallo->mensaje);
        // The check names the control at fault. Its tab is brought up first, because a control on
        // a hidden panel cannot take the focus.
        if (auto* w = findChild<QWidget*>(fallo->control)) {
            for (int i = 0; i < 2; ++i)
                if (pctSel[i]->isAncestorOf(w))
                    Selecciona_Pestana(i);
            w->setFocus();
        }
        return;
    }
    // All boxes are copied before the search starts. What the user types while it runs therefore
    // does not affect it.
    Loc::Filtros f;
    f.Nombre_Form = m_nombreForm;
    f.Inicio = Loc::Lee_Fecha(textos.FechaIni);
    f.Fin = Loc::Lee_Fecha(textos.FechaFin);
    // With "Todas" the series keeps its default value, so no series is asked for.
    if (cmbSerie->currentText() != QLatin1String("Todas"))
        f.Serie = cmbSerie->currentText();
    f.NumIni = Loc::Lee_Numero(textos.NumIni);
    f.NumFin = Loc::Lee_Numero(textos.NumFin);
    f.Por_Base = cmbImporte->currentIndex() != 0;
    f.ImpIni = Loc::Lee_Importe(textos.ImpIni);
    f.ImpFin = Loc::Lee_Importe(textos.ImpFin);
    f.Moneda = Basico::Moneda_Activa;
    f.Cliente = cmbClientes->currentText();
    f.FPago = cmbFPago->currentText();
    f.Pendientes = chCobro->isChecked();
    if (txtCProv->isVisibleTo(this))
        f.CodCli = txtCProv->text();
    f.Vendedor = cmbDependientes->currentText();
    f.Concepto = cmbConcepto->currentText();
    f.NSerie = txtNumSerie->text();

    m_localizando = true;
    // Lowered for each search; a stop left over from the last one would end this one at its start.
    m_parar = false;
    Command1->setText(QStringLiteral("Detener"));
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Prepara_Grid();
    // Between rows the window takes the user's clicks now and then: the stop button, Esc,
    // closing. The search itself never runs the event loop.
    QElapsedTimer reloj;
    reloj.start();
    QPointer<frmLoc> self(this);
    // Called as the search advances. The hook runs every time, but pending events are handled only
    // once 100 ms have passed since the last turn, so that a long search stays responsive without
    // slowing at each row.
    const auto avance = [&reloj](int, int) {
        if (g_frmLocEspera())
            g_frmLocEspera()();
        if (reloj.elapsed() >= 100) {
            QCoreApplication::processEvents();
            reloj.restart();
        }
    };
    const Loc::Resultado r = Loc::Localizar(f, avance, &m_parar);
    // The cursor belongs to the whole application and is restored even if the window has gone.
    // Only after the check of self below may members be touched again.
    QApplication::restoreOverrideCursor();
    if (!self)
        return;

    // Painting is held back until all rows are in.
    Grid->setRedraw(false);
    bool blanco = true;
    for (const Loc::Fila& fila : r.filas) {
        // The last row is always the blank one: the result goes there and a new blank row is added
        // below. From 2 rows, three documents fill rows 1 to 3 and leave 5 rows in all.
        const int n = Grid->rows() - 1;
        Grid->setRows(n + 2);
        Grid->setRowTexts(n,
                          {QString::number(fila.Numero), fila.Serie, fila.Fecha.toString(QStringLiteral("dd/MM/yyyy")), fila.DNI,
                           fila.Cliente, Basico::Importe_SQL(fila.Base), Basico::Importe_SQL(fila.Impuestos),
                           fila.Total ? Basico::Importe_SQL(*fila.Total) : QString()},
                          1);
        Grid->setRowBackColor(n, 1, 8, blanco ? QColor(255, 255, 255) : QColor(224, 224, 224));
        // The text colour is set on the current cell, so the cursor has to visit each of the eight
        // columns.
        if (fila.Sin_Pago) {
            Grid->setRow(n);
            for (int c = 1; c <= 8; ++c) {
                Grid->setCol(c);
                Grid->setCellForeColor(kFrmLocRojo);
            }
        }
        blanco = !blanco;
    }
    Grid->setRedraw(true);
    if (r.Algun_Ano) {
        lblTotal->setText(Basico::Importe_SQL(r.Total));
        // Base and tax arrive as whole hundredths, so 12345 stands for 123.45; the total is passed
        // on as it comes.
        lblTotBase->setText(Basico::Importe_SQL(double(r.Base) / 100.0));
        lblTotImp->setText(Basico::Importe_SQL(double(r.Impuestos) / 100.0));
    }
    // Putting the cursor in column 8 and extending the selection back to column 1 marks the whole
    // first row.
    Grid->setRow(1);
    Grid->setCol(8);
    Grid->setColSel(1);
    Color_Seleccion();
    // Lowered before closing below, because closeEvent would put the close off again while it is
    // still set.
    m_localizando = false;
    Command1->setText(QStringLiteral("Buscar"));
    // A close asked for during the search is carried out here, and the message about unreadable
    // documents is then left out.
    if (m_cerrarAlTerminar) {
        form_support::closeForm(this);
        return;
    }
    if (!r.Ilegibles.isEmpty())
        platform::aviso(QStringLiteral("No se han podido leer los documentos de: %1. La búsqueda no los incluye.")
                            .arg(r.Ilegibles.join(QStringLiteral(", "))));
}

void frmLoc::Color_Seleccion()
{
    // The selection has a single text colour, so it follows the current cell: red on an unpaid
    // row, blue on the rest.
    Grid->setForeColorSel(Grid->cellForeColor() == kFrmLocRojo ? kFrmLocRojo : QColor(0, 0, 255));
}

// --- Results -------------------------------------------------------------------------------

void frmLoc::Muestra_Documento()
{
    Grid->setCol(1);
    const int fila = Grid->row();
    // The document is identified from the grid's texts. The blank last row has no number or date,
    // so choosing it ends in the message below.
    const auto numero = Loc::Lee_Numero(Grid->textMatrix(fila, 1));
    const QDate fecha = Loc::Lee_Fecha(Grid->textMatrix(fila, 3));
    if (fila < 1 || !numero || !fecha.isValid()) {
        platform::aviso(QStringLiteral("Ha de seleccionar una factura para mostrar"));
        Grid->setRow(1);
        txtFechaIni->setFocus();
    } else {
        Universal::Apertura a;
        a.Nombre_Form = m_nombreForm;
        a.ID = qint32(*numero);
        // The year is taken from the document's own date and not from the filters, as a search can
        // cover several years.
        a.Ano = fecha.year();
        a.Corrector = m_corrector;
        a.Serie = Grid->textMatrix(fila, 2);
        a.Titulo = m_futuroCaption;
        // An editor holding unsaved lines asks before it closes.
        a.Sin_Pregunta = false;
        Universal::Abre(a);
    }
    // Moving to column 1 above reduced the selection to a cell; this marks the whole row again.
    Grid->setCol(8);
    Grid->setColSel(1);
}

void frmLoc::Exporta_Resultados()
{
    // The permission is checked before anything is exported, and a refusal ends here with a
    // message.
    if (!Loc::Puede_Exportar()) {
        platform::msgBox(QStringLiteral("No tiene permisos para realizar esta opción."));
        return;
    }
    Listados::Exporta(*Grid);
}

void frmLoc::Imprime_Ticket_Listado()
{
    // Tickets give their total, in column 8; the other types give the base, in column 6.
    const int columna = m_nombreForm == QLatin1String("Ticket") ? 8 : 6;
    std::vector<Loc::Linea_Lista> filas;
    for (int f = 1; f < Grid->rows(); ++f)
        filas.push_back({Grid->textMatrix(f, 1), Grid->textMatrix(f, 3), Grid->textMatrix(f, columna)});
    // The list is laid out for the number of characters that fit on a ticket line.
    const QString texto = Loc::Texto_Lista_Ticket(txtFechaIni->text(), txtFechaFin->text(), cmbClientes->currentText(), filas,
                                                  Basico::Caracteres_Ticket());
    QString error;
    if (!Basico::Imprime_Texto_Ticket(texto, &error))
        platform::aviso(error);
}

void frmLoc::Imprime_Listado_Documentos()
{
    // Remembered so that the user's row can be selected again after the grid has been printed.
    const int fila = Grid->row();
    // A named object and not a temporary, so that it lives until endDoc at the end of the method.
    const platform::PrintJobName trabajo(windowTitle());
    platform::beforePrint();
    platform::Printer& impresora = platform::printer();
    impresora.setScaleMode(platform::PrintScale::Twips);
    impresora.setFont({QStringLiteral("Courier New"), 10, true, false, false});
    // Ends just before the page number: the first heading adds it here, and Imprime_Grid gets the
    // unnumbered title together with pagina for the pages that follow.
    const QString titulo = QStringLiteral("Vendaro - ") + windowTitle() + QStringLiteral(" - ")
        + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - Pág. ");
    int pagina = 1;
    Basico::Imprime_Cabecera_Pagina(titulo + QString::number(pagina));
    // The filters: captions bold, values regular on the same line.
    const auto par = [&impresora](double x, const QString& rotulo, const QString& valor) {
        impresora.setCurrentX(x);
        impresora.setFontBold(true);
        impresora.printInline(rotulo);
        impresora.setFontBold(false);
        impresora.printInline(valor);
    };
    impresora.print();
    // Both dates share a line because printInline does not move down; the line ends with the call
    // to print that follows them.
    par(1000, QStringLiteral("Fecha Inicial: "), txtFechaIni->text());
    par(6000, QStringLiteral("Fecha Final: "), txtFechaFin->text());
    impresora.print();
    impresora.print();
    // The party line is printed only if the search box holds a name.
    if (!cmbClientes->currentText().isEmpty()) {
        par(1000, lblCliente->text(), QStringLiteral(" ") + cmbClientes->currentText());
        impresora.print();
    }
    impresora.print();
    Basico::Imprime_Grid(pagina, *Grid, titulo);
    Grid->setRow(fila);
    Grid->setCol(8);
    Grid->setColSel(1);
    impresora.print();
    impresora.setFontBold(true);
    const auto derecha = [&impresora](const QString& texto, int margen) {
        // Aligns to the right by measuring the text: on a page 11000 wide, a text of 2000 with a
        // margin of 400 starts at 8600.
        impresora.setCurrentX(impresora.scaleWidth() - margen - impresora.textWidth(texto));
        impresora.print(texto);
    };
    // isVisibleTo looks at whether the label itself was hidden, which the constructor does for
    // tickets, and those print only the grand total with a wider margin.
    if (lblTotBase->isVisibleTo(this)) {
        derecha(QStringLiteral("Total Base: ") + lblTotBase->text(), 400);
        derecha(QStringLiteral("Total Impuestos: ") + lblTotImp->text(), 400);
        derecha(QStringLiteral("Total: ") + lblTotal->text(), 400);
    } else {
        derecha(QStringLiteral("Total: ") + lblTotal->text(), 800);
    }
    // The page is finished and sent here; a failure is told to the user and the grid stays as it
    // was.
    if (!impresora.endDoc())
        platform::aviso(QStringLiteral("No se pudo imprimir la lista de documentos."));
}
