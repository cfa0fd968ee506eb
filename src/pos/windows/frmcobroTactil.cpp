/*
 * Takes the payment for a touch till's ticket in a modal window: one row per payment method, a
 * number pad, notes and coins, and the change worked out as the amounts are edited. Instala puts
 * Entrar behind the till's Abre_Cobro hook; Entrar builds the window, runs it and reports whether
 * the sale was finished. An edit to a row goes through Cambia_Fila to Calcula_Cambio and the
 * customer display. Finaliza_Venta hands rows and options to cobroTactil::Finaliza_Venta, while
 * m_finalizando and m_finalizada decide in eventFilter what becomes of keys typed during and after
 * it.
 */
#include "pos/windows/frmcobroTactil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/windows/formularios.h"
#include "sales/Ticket_Ajustes.h"
#include "sales/Vales_Canje.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "platform/geometry.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"
#include "pos/ConfTicket.h"
#include "pos/windows/frmTactil.h"
#include "pos/windows/ticket_grafico_tactil.h"

namespace {

// Holds the print step set by Fija_Impresion. Being a static inside the function, it is built on
// first use, so it can be set from other start-up code whatever the order of initialisation.
frmcobroTactil::Impresion& g_cobroTactilImpresion()
{
    static frmcobroTactil::Impresion impresion;
    return impresion;
}

const QString kCobroTactilTotal = QStringLiteral("T O T A L : ");

// Sets Window and Base, WindowText and Text together, so the same call colours labels, entry rows
// and the dialog itself. The background must be filled automatically, as a plain label otherwise
// does not paint its own.
void cobroTactilColores(QWidget* w, const QColor& fondo, const QColor& texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Text, texto);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Replaces the print step for later sales. It is read at each finishing, and an empty one brings
// back Tactil::Imprimir_Ticket.
void frmcobroTactil::Fija_Impresion(Impresion impresion)
{
    g_cobroTactilImpresion() = std::move(impresion);
}

// Runs the payment for ticket t and returns true only when the sale was finished. The constructor
// already does work with outside effects, such as opening the drawer, before exec() shows the
// window.
bool frmcobroTactil::Entrar(Tactil::Ticket& t, const Tactil::Datos_Cobro& datos, QWidget* parent)
{
    frmcobroTactil w(t, datos, parent);
    // A scan (the touch on "Cobrar" and the next code, at once or later) is no amount handed over,
    // and its Enter does not end the sale; the cashier's keys reach the rows, however quick.
    platform::QuestionKeys teclas(platform::QuestionKeys::Kind::Entry);
    w.m_teclas = &teclas;
    w.exec();
    // The key guard is declared after the window and so is destroyed before it; the pointer is
    // cleared so that the window is not left holding a dead one.
    w.m_teclas = nullptr;
    if (w.Finalizada())
        ConfTicket::Mensaje_Visor_Bienvenida();
    return w.Finalizada();
}

// Must run before the till asks for a payment through this hook. The parent is whichever window is
// active at that moment, possibly none, a case that done() allows for.
void frmcobroTactil::Instala()
{
    Tactil::Ganchos().Abre_Cobro = [](Tactil::Ticket& t, const Tactil::Datos_Cobro& datos) {
        return frmcobroTactil::Entrar(t, datos, QApplication::activeWindow());
    };
}

// Builds the controls, then loads the options and rows, and last installs the key filter. The
// order matters: Carga_Formas_Pago moves Picture1 and so needs it made, and the filter reaches
// only the children that exist when it is installed.
frmcobroTactil::frmcobroTactil(Tactil::Ticket& t, const Tactil::Datos_Cobro& datos, QWidget* parent)
    : QDialog(parent)
    , m_ticket(t)
    , m_datos(datos)
{
    setObjectName(QStringLiteral("frmcobroTactil"));
    setWindowTitle(QStringLiteral("Finalización de Venta"));
    setModal(true);
    cobroTactilColores(this, QColor(192, 192, 255), Qt::black);
    m_decimales = cobroTactil::Decimales_Totales();
    // A voucher chosen in an earlier, abandoned payment must not count in this one.
    m_ticket.Cobro.Vale.reset();
    // A stored ticket's earlier payment is shown apart: the window asks what changes hands now.
    const cobroTactil::Antes antes = cobroTactil::Tomado_Antes(m_ticket, cobroTactil::Carga_Formas_Pago().Nombres);
    if (antes.Aparte) {
        // Changes this window's own copy of the data, before lblTotal is made from it, so the
        // change is reckoned against what is still asked for. m_tomado later tells the finishing
        // step what was taken before.
        m_datos.Total = cobroTactil::Total_Pedido(m_ticket, antes);
        m_tomado = antes;
    }

    auto etiqueta = [this](QWidget* padre, const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, padre);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    auto* Label1 = etiqueta(this, "Label1", QStringLiteral("Total:"));
    platform::setGeometryTwips(Label1, 240, 120, 2175, 615);
    lblTotal = etiqueta(this, "lblTotal", m_datos.Total);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cobroTactilColores(lblTotal, QColor(224, 224, 224), QColor(0, 0, 255));
    platform::setGeometryTwips(lblTotal, 2520, 120, 3495, 615);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    platform::setGeometryTwips(Picture2, 240, 840, 5775, 3615);
    Picture3 = new QWidget(Picture2);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    platform::setGeometryTwips(Picture3, 0, 0, 5775, 0);
    for (int k = 0; k < 2; ++k) {
        cmdFlecha[k] = new QPushButton(k == 0 ? QStringLiteral("▲") : QStringLiteral("▼"), this);
        cmdFlecha[k]->setObjectName(QStringLiteral("cmdFlecha(%1)").arg(k));
        cmdFlecha[k]->setToolTip(QStringLiteral("Más formas de pago"));
        cmdFlecha[k]->setFocusPolicy(Qt::NoFocus);
        platform::setGeometryTwips(cmdFlecha[k], 6120, 840, 615, 615);
        cmdFlecha[k]->hide();
        connect(cmdFlecha[k], &QPushButton::clicked, this, [this, k] { Desplaza(k); });
    }

    auto* pctCalculadora = new QWidget(this);
    pctCalculadora->setObjectName(QStringLiteral("pctCalculadora"));
    platform::setGeometryTwips(pctCalculadora, 6840, 120, 2775, 3180);
    // Three parallel tables indexed by k: the caption, the row from the top and the column. For
    // "C", k = 11 gives row 3 and column 2, so left 120 + 2 * 840 = 1800 and top 2440. The same k
    // goes to Pulsa_Numero, so the order of the captions is part of its contract.
    const char* teclas[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "C"};
    const int filas[12] = {3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 3, 3};
    const int columnas[12] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 2};
    const int tops[4] = {60, 880, 1720, 2440};
    const int altos[4] = {735, 735, 615, 615};
    for (int k = 0; k < 12; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(teclas[k]), pctCalculadora);
        b->setObjectName(QStringLiteral("cmdNumero(%1)").arg(k));
        // Without this a touch on the pad would take the focus from the row being edited and
        // change its colour. The notes, coins and arrows do the same.
        b->setFocusPolicy(Qt::NoFocus);
        platform::setGeometryTwips(b, 120 + columnas[k] * 840, tops[filas[k]], 735, altos[filas[k]]);
        connect(b, &QPushButton::clicked, this, [this, k] { Pulsa_Numero(k); });
    }

    // Notes and coins of the euro.
    auto* tira = new QWidget(this);
    tira->setObjectName(QStringLiteral("pctDinero"));
    platform::setGeometryTwips(tira, 9720, 120, 3170, 7575);
    const int billetes[] = {5, 10, 20, 50, 100, 200, 500};
    for (int n = 0; n < 7; ++n) {
        auto* b = new QPushButton(QStringLiteral("%1 €").arg(billetes[n]), tira);
        b->setObjectName(QStringLiteral("pctBill(%1)").arg(billetes[n]));
        b->setFocusPolicy(Qt::NoFocus);
        platform::setGeometryTwips(b, 0, n * 1080, 2000, 1000);
        // Amounts are added in cents: the 20 € note adds 2000.
        const qint64 c = qint64(billetes[n]) * 100;
        connect(b, &QPushButton::clicked, this, [this, c] { Suma_Efectivo(c); });
    }
    const int monedas[] = {1, 2, 5, 10, 20, 50, 100, 200};
    for (int n = 0; n < 8; ++n) {
        // Coin values are already in cents. Below 100 the caption shows them as they are; 200
        // reads "2 €" and adds 200.
        const int m = monedas[n];
        auto* b = new QPushButton(m < 100 ? QStringLiteral("%1 c").arg(m) : QStringLiteral("%1 €").arg(m / 100), tira);
        b->setObjectName(QStringLiteral("pctMon(%1)").arg(m));
        b->setFocusPolicy(Qt::NoFocus);
        platform::setGeometryTwips(b, 2040, n * 945, 1095, 900);
        connect(b, &QPushButton::clicked, this, [this, m] { Suma_Efectivo(m); });
    }

    // Lower panel.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    platform::setGeometryTwips(Picture1, 120, 4560, 8775, 3135);
    Label4 = etiqueta(Picture1, "Label4", QStringLiteral("A Devolver:"));
    platform::setGeometryTwips(Label4, 120, 0, 2175, 615);
    lblCambio = etiqueta(Picture1, "lblCambio", QString());
    lblCambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platform::setGeometryTwips(lblCambio, 2400, 0, 3495, 615);
    Label5 = etiqueta(Picture1, "Label5", QStringLiteral("Dependiente:"));
    platform::setGeometryTwips(Label5, 120, 720, 1500, 360);
    cmbDependiente = new QComboBox(Picture1);
    cmbDependiente->setObjectName(QStringLiteral("cmbDependiente"));
    platform::setGeometryTwips(cmbDependiente, 1680, 720, 4215, 360);
    chImprimir = new QCheckBox(QStringLiteral("&Imprimir:"), Picture1);
    chImprimir->setObjectName(QStringLiteral("chImprimir"));
    platform::setGeometryTwips(chImprimir, 120, 1200, 1500, 360);
    cmbCopias = new QComboBox(Picture1);
    cmbCopias->setObjectName(QStringLiteral("cmbCopias"));
    for (int i = 1; i <= 10; ++i)
        cmbCopias->addItem(QString::number(i));
    platform::setGeometryTwips(cmbCopias, 1680, 1200, 800, 360);
    auto* Label6 = etiqueta(Picture1, "Label6", QStringLiteral("(nº copias)"));
    platform::setGeometryTwips(Label6, 2560, 1200, 1200, 360);
    chDesglose = new QCheckBox(QStringLiteral("I&va desglosado"), Picture1);
    chDesglose->setObjectName(QStringLiteral("chDesglose"));
    platform::setGeometryTwips(chDesglose, 3840, 1200, 2000, 360);
    chTiketRegalo = new QCheckBox(QStringLiteral("&Ticket Regalo"), Picture1);
    chTiketRegalo->setObjectName(QStringLiteral("chTiketRegalo"));
    platform::setGeometryTwips(chTiketRegalo, 120, 1680, 2000, 360);
    chCajon = new QCheckBox(QStringLiteral("&Abrir cajón al mostrarse esta ventana"), Picture1);
    chCajon->setObjectName(QStringLiteral("chCajon"));
    platform::setGeometryTwips(chCajon, 2160, 1680, 4500, 360);
    cmdOk = new QPushButton(QStringLiteral("Aceptar"), Picture1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    platform::setGeometryTwips(cmdOk, 120, 2280, 1590, 510);
    auto* Command7 = new QPushButton(QStringLiteral("Cancelar"), Picture1);
    Command7->setObjectName(QStringLiteral("Command7"));
    platform::setGeometryTwips(Command7, 1800, 2280, 1590, 510);
    // Enter belongs to eventFilter, which finishes the sale; an auto-default button would have the
    // dialog click it instead.
    for (QPushButton* b : {cmdOk, Command7})
        b->setAutoDefault(false);
    auto* lblTomado = etiqueta(Picture1, "lblTomado", cobroTactil::Texto_Tomado(antes));
    lblTomado->setWordWrap(true);
    platform::setGeometryTwips(lblTomado, 3480, 2280, 5200, 510);
    lblTomado->setVisible(!lblTomado->text().isEmpty());
    // Never shown: it carries the ticket's payment text, which Pide_Vale may replace with the
    // voucher number and Finaliza_Venta copies to the ticket.
    cmbPago = new QComboBox(this);
    cmbPago->setObjectName(QStringLiteral("cmbPago"));
    cmbPago->setEditable(true);
    cmbPago->setEditText(m_datos.FPago);
    cmbPago->hide();

    connect(cmdOk, &QPushButton::clicked, this, [this] { Finaliza_Venta(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Cancela(); });
    connect(chImprimir, &QCheckBox::toggled, this, [this](bool on) { chDesglose->setEnabled(on); });

    // Load steps: the drawer option, the print option, the rows, the display.
    const std::optional<int> apertura = Ticket::Lee_Apertura();
    // Lee_Apertura may give no value; only a stored 1 ticks the box.
    chCajon->setChecked(apertura && *apertura == 1);
    // The drawer opens now only with the option on and a profile allowed to open it.
    // m_cajonAbierto then tells the finishing step that this has been done.
    if (apertura && *apertura == 1 && Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::AbrirCajon)) {
        ConfTicket::Abre_Cajon(m_ticket.Serie, true, true);
        m_cajonAbierto = true;
    }
    chImprimir->setChecked(Ticket::Lee_Imprimir());
    chDesglose->setChecked(Ticket::Lee_Desglose());
    // Set by hand because toggled fires only on a change: a box that starts unticked and stays so
    // would leave chDesglose enabled.
    chDesglose->setEnabled(chImprimir->isChecked());
    // The list holds 1 to 10 and its index starts at 0. A stored 3 selects index 2, a 0 is raised
    // to 1 (index 0) and a 25 is lowered to 10 (index 9).
    cmbCopias->setCurrentIndex(qBound(1, Ticket::Lee_Copias(), 10) - 1);
    Carga_Formas_Pago();
    ConfTicket::Imprime_Visor(kCobroTactilTotal + m_datos.Total, true);
    ConfTicket::Imprime_Visor(QStringLiteral("  "), false);

    // The seller list.
    cmbDependiente->addItems(QStringList(m_datos.Dependientes.begin(), m_datos.Dependientes.end()));
    // A name that is not in the list gives -1, which leaves no seller selected.
    cmbDependiente->setCurrentIndex(cmbDependiente->findText(m_datos.Dependiente));
    cmbDependiente->setVisible(cmbDependiente->count() > 0);
    Label5->setVisible(cmbDependiente->count() > 0);

    // Width: a currency other than the euro has no notes and coins.
    const QString moneda = (Basico::Moneda_Activa == QLatin1String("1") ? Basico::Nombre_Moneda1 : Basico::Nombre_Moneda2).toUpper();
    // The money strip starts at 9720 and ends at 12890, so a width of 13005 shows it whole, while
    // 9780 leaves it past the right edge without hiding it.
    platform::resizeTwips(this, moneda.contains(QLatin1String("EUR")) ? 13005 : 9780, 7830);
    setFixedSize(size());
    Basico::Centra_Formulario(this);

    // Starts the record of key presses, which ownKeyRelease needs to tell whose press a release
    // belongs to.
    platform::watchKeyPresses();
    installEventFilter(this);
    // Keys arrive first at the child that has the focus, so the filter must sit on each child, not
    // just on the dialog. A control added after this loop would miss the shortcuts.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The rows were filled before their signals were connected, so the first change has to be
    // worked out here.
    Calcula_Cambio();
}

// Makes the rows, then fits the viewport to them and places the lower panel beneath it. Picture3
// holds all the rows and slides inside Picture2, which clips it.
void frmcobroTactil::Carga_Formas_Pago()
{
    const cobroTactil::Formas_Pago formas = cobroTactil::Carga_Formas_Pago();
    for (const QString& nombre : formas.Nombres)
        Anade_Forma_Pago(nombre);
    m_filaEfectivo = formas.Fila_Efectivo;
    // The viewport shows the rows that fit above the lower panel, at least 2800 twips.
    const int panelTop = 4560;
    int alto = 0;
    // Looks for the largest number of rows whose bottom stays at or above 4410. With 7 rows, 5
    // need 840 + 3575 = 4415 and fail, while 4 need 840 + 2860 = 3700 and fit, so alto is 2860. A
    // single row is accepted whatever its height, and no rows leave 0, raised below to 2800.
    for (size_t n = m_entregado.size(); n >= 1; --n) {
        alto = int(n) * 715 - 100 + 100;
        if (840 + alto <= panelTop - 150 || n == 1)
            break;
    }
    alto = qMax(alto, 2800);
    platform::resizeTwips(Picture2, 5775, alto);
    platform::moveTwips(Picture1, 120, 840 + alto + 200);
    // Each row takes 615 plus a gap of 100, and the last has no gap: 7 rows make 4905. With no
    // rows the result is -100, hence the qMax below.
    const int altoPanel = int(m_entregado.size()) * 715 - 100;
    platform::resizeTwips(Picture3, 5775, qMax(altoPanel, 0));
    cmdFlecha[0]->hide();
    // Five rows measure 3475 against a viewport of 2860 and show the down arrow; four measure 2760
    // and need none.
    cmdFlecha[1]->setVisible(altoPanel > alto);
    platform::moveTwips(cmdFlecha[1], 6120, 840 + alto - 615);
    m_alturaFilas = alto;
}

// Appends one row. Rows are numbered from 1, while the vectors count from 0: the third has i = 3,
// top 1430 and index 2.
void frmcobroTactil::Anade_Forma_Pago(const QString& Nombre_Forma)
{
    const int i = int(m_entregado.size()) + 1;
    const int top = (i - 1) * 715;
    auto* l = new QLabel(Nombre_Forma + QStringLiteral(" :"), Picture3);
    l->setObjectName(QStringLiteral("Label3(%1)").arg(i));
    platform::setGeometryTwips(l, 0, top, 2175, 495);
    auto* e = new QLineEdit(Picture3);
    e->setObjectName(QStringLiteral("txtEntregado(%1)").arg(i));
    platform::setGeometryTwips(e, 2280, top, 3495, 615);
    e->setAlignment(Qt::AlignRight);
    // The three vectors grow together, so the same index means the same payment method in each;
    // finishing relies on this when it passes names and texts side by side.
    m_nombres.push_back(Nombre_Forma);
    m_etiquetas.push_back(l);
    m_entregado.push_back(e);
    // A stored payment fills its row; the voucher row is never typed into.
    e->setText(cobroTactil::Texto_Propuesto(m_ticket, Nombre_Forma));
    if (Nombre_Forma == cobroTactil::kFormaVale) {
        e->setReadOnly(true);
        // Without a picker the voucher row can be used only if a stored payment already filled it.
        e->setEnabled(Vales::Hay_Selector_Vale() || !e->text().isEmpty());
    }
    // Connected after the text is set, so that filling a row does not run Cambia_Fila while the
    // window is half built. The captured i stays right because rows are only appended.
    connect(e, &QLineEdit::textChanged, this, [this, i] { Cambia_Fila(i); });
}

// Takes a row number from 1. Numbers out of range, such as 0, give false, so callers need not
// check first.
bool frmcobroTactil::Es_Fila_Vale(int i) const
{
    return i >= 1 && i <= int(m_nombres.size()) && m_nombres[size_t(i - 1)] == cobroTactil::kFormaVale;
}

// Returns the texts in the order of m_nombres.
std::vector<QString> frmcobroTactil::Textos() const
{
    std::vector<QString> textos;
    for (QLineEdit* e : m_entregado)
        textos.push_back(e->text());
    return textos;
}

// Works from the texts on screen, so it can be called at any time once the rows and the lower
// panel exist. The colours tell an amount still missing (red) from change to give (blue).
void frmcobroTactil::Calcula_Cambio()
{
    const cobroTactil::Cambio c = cobroTactil::Calcula_Cambio(Textos(), lblTotal->text(), m_decimales);
    Label4->setText(c.Rotulo);
    QPalette p = Label4->palette();
    p.setColor(QPalette::WindowText, c.Falta ? QColor(255, 0, 0) : QColor(0, 0, 255));
    Label4->setPalette(p);
    lblCambio->setText(c.Importe);
    cobroTactilColores(lblCambio, c.Falta ? QColor(255, 0, 0) : QColor(128, 128, 255), Qt::white);
    // Diferencia is in cents, the ticket's change in whole units: 350 is stored as 3.5. While
    // money is missing the stored change is 0, not a negative amount.
    m_ticket.Cobro.Cambio = c.Falta ? 0 : double(c.Diferencia) / 100.0;
}

// The change must be worked out first, since the second display line is read back from lblCambio.
void frmcobroTactil::Cambia_Fila(int)
{
    Calcula_Cambio();
    ConfTicket::Imprime_Visor(kCobroTactilTotal + lblTotal->text(), true);
    ConfTicket::Imprime_Visor(QStringLiteral("A DEVOLVER: ") + lblCambio->text(), true);
}

// Asks for a voucher and puts its amount in row i, which must be a valid row number. If none is
// chosen, the row, the payment text and any earlier voucher stay as they were.
void frmcobroTactil::Pide_Vale(int i)
{
    if (m_pidiendoVale || !Vales::Hay_Selector_Vale())
        return;
    // Events can reach the row again while the picker is open; the flag keeps a second picker from
    // opening over the first.
    m_pidiendoVale = true;
    const std::optional<Vales::Vale_Elegido> vale = Vales::Elige_Vale();
    m_pidiendoVale = false;
    if (!vale)
        return;
    m_ticket.Cobro.Vale = *vale;
    cmbPago->setEditText(QStringLiteral("Vale Nº: %1").arg(vale->Numero));
    QString texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, vale->Importe);
    // Setting the text works on a read-only row and fires textChanged, which brings the change and
    // the display up to date.
    m_entregado[size_t(i - 1)]->setText(texto);
}

// Edits the row that last had the focus, k being the button's index in the constructor's table. On
// the voucher row any pad key opens the picker instead.
void frmcobroTactil::Pulsa_Numero(int k)
{
    if (m_filaActual < 1 || m_filaActual > int(m_entregado.size()))
        return;
    QLineEdit* e = m_entregado[size_t(m_filaActual - 1)];
    if (Es_Fila_Vale(m_filaActual))
        Pide_Vale(m_filaActual);
    else
        e->setText(cobroTactil::Pulsa_Numero(e->text(), k));
    e->setFocus();
}

// Notes and coins go to the cash row wherever the focus is. Nothing happens when there is no cash
// row or when it is the voucher row.
void frmcobroTactil::Suma_Efectivo(qint64 centimos)
{
    if (m_filaEfectivo < 1 || m_filaEfectivo > int(m_entregado.size()) || Es_Fila_Vale(m_filaEfectivo))
        return;
    QLineEdit* e = m_entregado[size_t(m_filaEfectivo - 1)];
    e->setText(cobroTactil::Suma_Efectivo(e->text(), centimos, m_decimales));
}

// Moves the rows by one viewport height, k = 0 back and 1 forward. Picture3's own position is the
// only record of where the scroll stands.
void frmcobroTactil::Desplaza(int k)
{
    const int alto = platform::pixelsToTwips(Picture2->height());
    int top = platform::pixelsToTwips(Picture3->y());
    const int altoPanel = platform::pixelsToTwips(Picture3->height());
    // After a move there is something to return to, so the opposite arrow appears.
    cmdFlecha[1 - k]->show();
    if (k == 1) {
        top -= alto;
        // With 7 rows, top goes from 0 to -2860; -2860 + 4905 = 2045 is less than the 2860 of the
        // viewport, so the end is in view and the down arrow goes.
        if (top + altoPanel < alto)
            cmdFlecha[1]->hide();
    } else {
        // Going back never passes the first row: top is held at 0, and there the up arrow is
        // hidden.
        top = qMin(0, top + alto);
        if (top >= 0)
            cmdFlecha[0]->hide();
    }
    platform::moveTwips(Picture3, 0, top);
    if (k == 0)
        platform::moveTwips(cmdFlecha[0], 6120, 840);
}

// Ignored while the sale is being finished, as events still run then and closing would cut across
// the save. Otherwise the voucher is dropped, so the ticket does not keep one that was not used.
void frmcobroTactil::Cancela()
{
    if (m_finalizando)
        return;
    m_ticket.Cobro.Vale.reset();
    reject();
}

// Reached from the button, Enter, F6 and Ctrl+O. It gathers the options, runs the finishing steps
// and either closes the window as accepted or gives the rows back with the error shown.
void frmcobroTactil::Finaliza_Venta()
{
    // One finishing at a time: a request that comes while copies print is ignored.
    if (m_finalizando || m_finalizada)
        return;
    m_finalizando = true;
    cmdOk->hide();
    // While the sale is saved (printing yields to the events) its rows take no keys: what is
    // typed is the next sale's, kept whole for the till's code box.
    for (QLineEdit* e : m_entregado)
        e->setReadOnly(true);
    if (m_teclas)
        m_teclas->passAll(true);
    cobroTactil::Opciones o;
    o.Imprimir = chImprimir->isChecked();
    o.Copias = cmbCopias->currentText();
    o.Desglose = chDesglose->isChecked();
    o.Regalo = chTiketRegalo->isChecked();
    o.Cajon = chCajon->isChecked();
    o.Cajon_Abierto = m_cajonAbierto;
    // With an empty seller list the combo is hidden and has no text, so the seller given by the
    // till is used.
    o.Dependiente = cmbDependiente->count() > 0 ? cmbDependiente->currentText() : m_datos.Dependiente;
    o.Tomado = m_tomado;
    cobroTactil::Pasos pasos = cobroTactil::Pasos_Defecto();
    pasos.Imprime = g_cobroTactilImpresion();
    // The default print step applies when Fija_Impresion has set none.
    if (!pasos.Imprime)
        pasos.Imprime = [](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
            return Tactil::Imprimir_Ticket(t, entregado, totales, error);
        };
    // Lets the window handle events between steps. This is why m_finalizando must be set before: a
    // touch or key handled here could otherwise start a second finishing or cancel this one.
    pasos.Cede = [] { QCoreApplication::processEvents(); };
    m_ticket.FPago = cmbPago->currentText();
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(m_ticket, m_nombres, Textos(), o, pasos);
    // Cleared on both outcomes; after a failure Aceptar and Cancelar must work again.
    m_finalizando = false;
    if (!fin.ok) {
        // Not saved: the rows take keys again; what was typed meanwhile belonged to no sale.
        if (m_teclas)
            m_teclas->passAll(false);
        // The voucher row stays read-only, as it was made; the others become editable again.
        for (size_t i = 0; i < m_entregado.size(); ++i)
            m_entregado[i]->setReadOnly(Es_Fila_Vale(int(i) + 1));
        if (!m_tecleadas.empty())
            platform::tellDroppedKeys();
        m_tecleadas.clear();
        // The rows as checked: a return's amounts show their sign.
        for (size_t i = 0; i < fin.Textos.size() && i < m_entregado.size(); ++i)
            if (m_entregado[i]->text() != fin.Textos[i])
                m_entregado[i]->setText(fin.Textos[i]);
        cmdOk->show();
        platform::aviso(fin.error);
        return;
    }
    // Must be set before accept(), because done() hands on the kept keys only if it is true.
    m_finalizada = true;
    accept();
}

// Closes first and passes the keys on afterwards, so they go to a till no longer covered by this
// window. A cancelled payment passes nothing.
void frmcobroTactil::done(int r)
{
    QDialog::done(r);
    // What was typed while the sale was saved goes to the till's code box, ahead of any key after it.
    // (to the till, also when the window was made with none active)
    QWidget* caja = parentWidget() ? parentWidget() : frmTactil::Abierto();
    if (r == QDialog::Accepted && m_finalizada)
        platform::passKeysOn(this, caja, m_tecleadas.take());
}

// Focusing the first row also sets m_filaActual through the FocusIn branch of eventFilter, which
// gives the number pad a row to edit.
void frmcobroTactil::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_entregado.empty())
        m_entregado.front()->setFocus();
    Calcula_Cambio();
}

// Sees the events of the dialog and its children. The order of the blocks matters: keys during and
// after the save are taken first, so Escape or Enter cannot act then; next come the rows, and last
// the window's shortcuts. Returning true keeps the event from the control.
bool frmcobroTactil::eventFilter(QObject* watched, QEvent* event)
{
    // While the sale is saved: text and the Enter that ends it are kept for the next sale; every
    // other key is taken, the release of the accepting key included.
    if (m_finalizando && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        m_tecleadas.keep(static_cast<QKeyEvent*>(event), platform::KeyKeeper::Enter::AfterText, true);
        return true;
    }
    // Saved and closed: keys still on their way to it are given on by passKeysOn.
    if (m_finalizada && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    // The entry rows: the focus colour and the row the pad edits; the voucher row asks the picker.
    for (size_t n = 0; n < m_entregado.size(); ++n) {
        if (watched != m_entregado[n])
            continue;
        const int i = int(n) + 1;
        if (event->type() == QEvent::FocusIn) {
            // FocusOut does not clear this, so the pad goes on editing the last row after the
            // focus moves to another control.
            m_filaActual = i;
            cobroTactilColores(m_entregado[n], QColor(255, 255, 128), Qt::black);
        } else if (event->type() == QEvent::FocusOut) {
            cobroTactilColores(m_entregado[n], Qt::white, Qt::black);
        } else if (Es_Fila_Vale(i) && event->type() == QEvent::MouseButtonRelease) {
            Pide_Vale(i);
        } else if (Es_Fila_Vale(i) && event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Only printable text opens the picker. Tab and the arrows pass, and so does Enter,
            // whose text is a control character, so it can still finish the sale from the voucher
            // row.
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                Pide_Vale(i);
                return true;
            }
        }
    }
    // The window's keys, wherever the focus is.
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Control:
            m_controlPulsado = true;
            return false;
        case Qt::Key_Escape:
            Cancela();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finaliza_Venta();
            return true;
        // The press is only swallowed; F6 acts on its release, below.
        case Qt::Key_F6:
            return true;
        case Qt::Key_O:
        case Qt::Key_D:
            // With Ctrl down, O and D are taken here and act on release; without it they are
            // ordinary letters.
            return m_controlPulsado;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases; only the real one counts, and the Ctrl flag survives
        // the repeats.
        if (k->isAutoRepeat())
            return false;
        // Only the release of a press this window had: not one whose press closed a window over it.
        const bool propia = platform::ownKeyRelease(k, this);
        bool tomada = false;
        if (k->key() == Qt::Key_F6) {
            if (propia)
                Finaliza_Venta();
            tomada = true;
        } else if (k->key() == Qt::Key_O && m_controlPulsado) {
            if (propia)
                Finaliza_Venta();
            tomada = true;
        } else if (k->key() == Qt::Key_D && m_controlPulsado) {
            if (propia)
                cmbDependiente->setFocus();
            tomada = true;
        }
        // Any real release ends the combination. For Ctrl+O, O must be released while Ctrl is
        // still held: if Ctrl goes up first, the flag is already false and the release of O does
        // nothing.
        m_controlPulsado = false;
        return tomada;
    }
    return QDialog::eventFilter(watched, event);
}
