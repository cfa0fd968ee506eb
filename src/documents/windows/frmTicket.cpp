/*
 * Takes the payment of the document open in the editor. A hook gathers the document and a set of
 * callbacks, and the modal window shows one row per payment method and recalculates the change at
 * each edit. Accepting checks the amounts and hands a snapshot to Universal::Finaliza_Cobro, which
 * works through those callbacks. Flags mark the stages: busy, saving, accepted and change shown;
 * the event filter reads them to decide whether a key edits, accepts, closes or is kept for the
 * next sale.
 */
#include "documents/windows/frmTicket.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "dialogs/Monedas.h"
#include "documents/Lineas.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/formularios.h"
#include "masters/FPago.h"
#include "sales/FPagoM.h"
#include "sales/Ticket_Ajustes.h"
#include "sales/Vales_Canje.h"
#include "sales/Ventas_Dia.h"
#include "masters/Vendedores.h"
#include "sales/windows/frmFPagoM.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"

namespace {

// Measures are in twips. At design size the window is 780 + 1600 + 3000 = 5380 high;
// Carga_Formas_Pago stretches or shrinks the middle part, and everything under it moves along.
constexpr int kFrmTicketPaso = 800;        // row pitch
constexpr int kFrmTicketVisorTop = 780;    // viewport top
constexpr int kFrmTicketVisorAlto = 1600;  // viewport height at design: two rows
constexpr int kFrmTicketPanelAlto = 3000;  // panel under the viewport
constexpr int kFrmTicketAncho = 6360;
// Both captions belong to Command7: it cancels until the save begins and closes from then on.
const QString kFrmTicketCancelar = QStringLiteral("Cancelar (Esc)");
const QString kFrmTicketCerrar = QStringLiteral("Cerrar (Esc)");

// A null colour leaves that part of the palette alone. Each colour is set for two roles because
// labels paint with Window and WindowText while edit boxes use Base and Text.
void frmTicketColores(QWidget* w, const QColor* fondo, const QColor* texto)
{
    QPalette p = w->palette();
    if (fondo) {
        p.setColor(QPalette::Window, *fondo);
        p.setColor(QPalette::Base, *fondo);
        // A label does not paint its own background unless this is on.
        w->setAutoFillBackground(true);
    }
    if (texto) {
        p.setColor(QPalette::WindowText, *texto);
        p.setColor(QPalette::Text, *texto);
    }
    w->setPalette(p);
}

// An amount in the active currency's total format (with a point when its settings are missing).
QString frmTicketImporte(double importe)
{
    const QString t = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe);
    return t.isEmpty() ? Basico::Importe_SQL(importe) : t;
}

} // namespace

// Returns true when the sale was saved. With `teclas` the keys typed for the next sale are handed
// to the caller, and a cancelled payment leaves that vector untouched; without it, done() passes
// them to the parent window.
bool frmTicket::Entrar(const Universal::Documento_Cobro& doc, const Universal::Editor_Cobro& editor, QWidget* parent,
                       std::vector<platform::KeptKey>* teclas)
{
    frmTicket w(doc, editor, parent);
    w.m_devuelveTecleadas = teclas != nullptr;
    // (a scan, as the window opens or later, types no amount; the cashier's keys reach it)
    platform::QuestionKeys previas(platform::QuestionKeys::Kind::Entry);
    w.m_teclas = &previas;
    w.exec();
    // The key guard is a local of this function, so the window must not keep its address once the
    // dialog has ended.
    w.m_teclas = nullptr;
    if (teclas && w.Aceptado())
        *teclas = w.m_tecleadas.take();
    return w.Aceptado();
}

void frmTicket::Instala()
{
    // The editor is looked up each time a payment starts, not when the hook is installed, and
    // without one nothing happens.
    Universal::Ganchos_Grabado().Cobro = [] {
        frmUniversal* w = frmUniversal::Instancia();
        if (!w)
            return;
        const Universal::Estado_Editor& e = Universal::Estado();
        // Controls are found by object name, so renaming one in the editor breaks the link without
        // a compile error: its field would just keep its default value.
        auto caja = [w](const char* nombre) { return w->findChild<QComboBox*>(QString::fromLatin1(nombre)); };
        auto linea = [w](const char* nombre) { return w->findChild<QLineEdit*>(QString::fromLatin1(nombre)); };
        Universal::Documento_Cobro doc;
        doc.Nombre_Form = e.Nombre_Form;
        doc.Ano = e.Ano_Actual;
        // The payable the save stores, not the total box (before the final discount but on a ticket).
        doc.Total = frmTicketImporte(
            Universal::Calcula_Totales(Universal::Datos_Documento(w->Lineas(), e.Lineas_Obra, w->Cabecera_Actual())).A_Pagar);
        if (QLineEdit* n = linea("txtNumero"))
            doc.Numero = Universal::Entero(n->text());
        if (QComboBox* s = caja("cmbSerie"))
            doc.Serie = s->currentText();
        if (QComboBox* f = caja("txtFPago"))
            doc.FPago = f->currentText();
        if (QComboBox* d = caja("lblDependiente"))
            doc.Dependiente = d->currentText();
        if (QComboBox* c = caja("cmbClientes"))
            doc.Cliente = c->currentText();
        // An identifier of -1 marks a document that has not been saved yet.
        doc.Guardado = e.ID_Actual != -1;
        doc.Origenes = e.Origenes;
        // Only a ticket offers the seller list and takes its breakdown from the editor.
        if (e.Nombre_Form == QLatin1String("Ticket")) {
            doc.Dependientes = w->Dependientes();
            Basico::boDesglosa = e.Desglose == 1;
        }

        Universal::Editor_Cobro ed;
        // Writes the seller and method settled in the payment back into the editor's own boxes.
        ed.Pon_Cobro = [w](const QString& dependiente, const QString& fpago) {
            if (QComboBox* d = w->findChild<QComboBox*>(QStringLiteral("lblDependiente")))
                d->setCurrentText(dependiente);
            if (QComboBox* f = w->findChild<QComboBox*>(QStringLiteral("txtFPago")))
                f->setCurrentText(fpago);
        };
        ed.Ticket = [w] { return w->Documento_Para_Ticket(); };
        ed.Aceptar = [w](Universal::Resultado_Documento* grabado) { return w->Aceptar(grabado); };
        Pasos_Venta(ed);
        // The callbacks hold the editor's bare pointer, which is sound for this modal call. No key
        // vector is passed, so the kept keys go to the editor as parent. The result is not needed:
        // focus returns to the editor after a sale and after a cancel alike.
        frmTicket::Entrar(doc, ed, w);
        w->Enfoca();
    };
}

// Fills in the steps that do not depend on the editor window. Devices and hooks are looked up when
// each step runs, so one installed later is used and an absent one is skipped.
void frmTicket::Pasos_Venta(Universal::Editor_Cobro& ed)
{
    ed.Imprime = [](const Universal::Documento_Ticket& t, bool totales) { return Universal::Imprimir_Ticket(t, totales); };
    ed.Abre_Cajon = [](const QString& serie) {
        if (const auto& abre = Universal::Dispositivos().Abre_Cajon)
            abre(serie, true, true);
    };
    ed.Bienvenida = [] {
        if (const auto& b = Universal::Ganchos().Mensaje_Visor_Bienvenida)
            b();
    };
}

// Builds the controls, then loads data into them, in an order that matters: the rows need their
// panels, the key filter needs the rows, and the first calculation of the change needs both the
// rows and the total.
frmTicket::frmTicket(const Universal::Documento_Cobro& doc, const Universal::Editor_Cobro& editor, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("frmTicket"));
    setWindowTitle(QStringLiteral("Finalización de Venta"));
    setModal(true);
    m_decimales = Cobro::Decimales_Totales();
    // The vouchers of a payment belong to it alone.
    Universal::Estado().Vales.clear();
    Universal::Estado().boTiketRegalo = false;

    auto etiqueta = [](QWidget* padre, const char* nombre, const QString& texto, double l, double t, double w, double h) {
        auto* e = new QLabel(texto, padre);
        e->setObjectName(QString::fromLatin1(nombre));
        platform::setGeometryTwips(e, l, t, w, h);
        return e;
    };
    auto boton = [](QWidget* padre, const char* nombre, const QString& texto, double l, double t, double w, double h) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        // The buttons neither take the focus from the amount being typed nor answer Enter by
        // themselves; F6, Esc and Enter are handled in the event filter.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        platform::setGeometryTwips(b, l, t, w, h);
        return b;
    };
    QFont grande = font();
    grande.setPointSize(16);
    grande.setBold(true);

    auto* Label1 = etiqueta(this, "Label1", QStringLiteral("TOTAL:"), 120, 120, 1800, 500);
    Label1->setFont(grande);
    lblTotal = etiqueta(this, "lblTotal", m_doc.Total, 2220, 120, 3000, 500);
    lblTotal->setFont(grande);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTomado = etiqueta(this, "lblTomado", QString(), 120, 560, 5100, 220);
    lblTomado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stays hidden unless Carga_Formas_Pago finds an amount taken earlier.
    lblTomado->hide();

    // Picture1 is a fixed opening and Picture2 the taller panel that slides inside it, clipped by
    // its parent. The payment rows are children of Picture2.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    platform::setGeometryTwips(Picture1, 120, kFrmTicketVisorTop, 5400, kFrmTicketVisorAlto);
    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    platform::setGeometryTwips(Picture2, 0, 0, 5400, kFrmTicketVisorAlto);
    cmdFlecha[0] = boton(this, "cmdFlecha(0)", QStringLiteral("▲"), 5640, kFrmTicketVisorTop, 500, 500);
    // Both arrows start at the same place; this one is moved to the foot of the opening once its
    // height is known.
    cmdFlecha[1] = boton(this, "cmdFlecha(1)", QStringLiteral("▼"), 5640, kFrmTicketVisorTop, 500, 500);

    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    platform::setGeometryTwips(Picture3, 0, kFrmTicketVisorTop + kFrmTicketVisorAlto, kFrmTicketAncho, kFrmTicketPanelAlto);
    Label4 = etiqueta(Picture3, "Label4", QStringLiteral("CAMBIO:"), 120, 60, 1800, 500);
    Label4->setFont(grande);
    lblCambio = etiqueta(Picture3, "lblCambio", QString(), 2220, 60, 3000, 500);
    lblCambio->setFont(grande);
    lblCambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = etiqueta(Picture3, "Label5", QStringLiteral("Dependiente:"), 120, 700, 1500, 315);
    cmbDependiente = new QComboBox(Picture3);
    cmbDependiente->setObjectName(QStringLiteral("cmbDependiente"));
    platform::setGeometryTwips(cmbDependiente, 1680, 680, 3540, 315);
    chimprimir = new QCheckBox(QStringLiteral("&Imprimir Ticket"), Picture3);
    chimprimir->setObjectName(QStringLiteral("chimprimir"));
    platform::setGeometryTwips(chimprimir, 120, 1140, 1900, 300);
    cmbCopias = new QComboBox(Picture3);
    cmbCopias->setObjectName(QStringLiteral("cmbCopias"));
    // Entry n - 1 holds n copies, which the selection of the stored number below relies on.
    for (int n = 1; n <= 10; ++n)
        cmbCopias->addItem(QString::number(n));
    platform::setGeometryTwips(cmbCopias, 2100, 1120, 700, 315);
    Label6 = etiqueta(Picture3, "Label6", QStringLiteral("(nº copias)"), 2880, 1140, 1000, 300);
    chDesglose = new QCheckBox(QStringLiteral("I&va desglosado"), Picture3);
    chDesglose->setObjectName(QStringLiteral("chDesglose"));
    platform::setGeometryTwips(chDesglose, 3960, 1140, 1900, 300);
    chTiketRegalo = new QCheckBox(QStringLiteral("&Ticket Regalo"), Picture3);
    chTiketRegalo->setObjectName(QStringLiteral("chTiketRegalo"));
    platform::setGeometryTwips(chTiketRegalo, 120, 1500, 1900, 300);
    chCajon = new QCheckBox(QStringLiteral("&Abrir cajón al mostrarse esta ventana"), Picture3);
    chCajon->setObjectName(QStringLiteral("chCajon"));
    platform::setGeometryTwips(chCajon, 120, 1860, 5200, 300);
    cmdOk = boton(Picture3, "cmdOk", QStringLiteral("Aceptar (F6)"), 1800, 2300, 1500, 560);
    Command7 = boton(Picture3, "Command7", kFrmTicketCancelar, 3420, 2300, 1500, 560);
    Command1 = boton(Picture3, "Command1", QStringLiteral("&Mixta"), 120, 2300, 1500, 560);
    Command1->hide();
    // Kept out of sight, this combo carries the method's text, which Acepta_Pago hands over with
    // the payment.
    cmbPago = new QComboBox(this);
    cmbPago->setObjectName(QStringLiteral("cmbPago"));
    cmbPago->setEditable(true);
    cmbPago->hide();
    platform::resizeTwips(this, kFrmTicketAncho, kFrmTicketVisorTop + kFrmTicketVisorAlto + kFrmTicketPanelAlto);

    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Pago(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Cancela_Pago(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Pago_Mixto(); });
    connect(cmdFlecha[0], &QPushButton::clicked, this, [this] { Desplaza(0); });
    connect(cmdFlecha[1], &QPushButton::clicked, this, [this] { Desplaza(1); });
    connect(chimprimir, &QCheckBox::toggled, this, [this](bool on) {
        Basico::boImprimir = on;
        chDesglose->setEnabled(on);
    });
    connect(chTiketRegalo, &QCheckBox::toggled, this, [this](bool on) {
        Universal::Estado().boTiketRegalo = on;
        chDesglose->setEnabled(on);
    });

    // Load: the rows, the drawer, the options, the display.
    Carga_Formas_Pago();
    const std::optional<int> apertura = Ticket::Lee_Apertura();
    if (apertura && *apertura == 2) {
        // The stored value 2 shows as a half-checked box that cannot be changed, 1 as checked, and
        // anything else, including no value, as unchecked. Acepta_Pago turns the box back into the
        // same 2, 1 or 0.
        chCajon->setCheckState(Qt::PartiallyChecked);
        chCajon->setEnabled(false);
    } else {
        chCajon->setChecked(apertura && *apertura == 1);
    }
    // Opening with the window needs the drawer right; the forced opening is the sale's.
    if (chCajon->checkState() == Qt::Checked && Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::AbrirCajon)
        && Universal::Dispositivos().Abre_Cajon)
        Universal::Dispositivos().Abre_Cajon(m_doc.Serie, true, true);
    chimprimir->setChecked(Basico::boImprimir);
    // The toggled handler does not run when the box already has the wanted state. With printing
    // off the box goes from unchecked to unchecked, so the breakdown has to be disabled here
    // explicitly.
    chDesglose->setEnabled(Basico::boImprimir);
    chDesglose->setChecked(Basico::boDesglosa);
    Universal::Estado().numCopias = Ticket::Lee_Copias();
    // Three stored copies select index 2. More than ten, say 12, fit no entry and leave the box
    // without a selection.
    cmbCopias->setCurrentIndex(Universal::Estado().numCopias <= 10 ? Universal::Estado().numCopias - 1 : -1);
    const bool ticket = m_doc.Nombre_Form == QLatin1String("Ticket");
    for (QWidget* x : {static_cast<QWidget*>(chimprimir), static_cast<QWidget*>(cmbCopias), static_cast<QWidget*>(Label6),
                       static_cast<QWidget*>(chDesglose), static_cast<QWidget*>(chTiketRegalo)})
        x->setVisible(ticket);
    Rellena_Formas_Pago();
    // This must follow Rellena_Formas_Pago, which ends by writing "Efectivo" into the same box.
    cmbPago->setEditText(m_doc.FPago);
    cmbDependiente->addItems(m_doc.Dependientes);
    cmbDependiente->setCurrentText(m_doc.Dependiente);
    // Without a seller list the combo disappears, and accepting uses the document's own seller
    // instead.
    cmbDependiente->setVisible(cmbDependiente->count() > 0);
    Label5->setVisible(cmbDependiente->count() > 0);
    Visor(QStringLiteral("T O T A L : ") + lblTotal->text(), true);
    Visor(QStringLiteral("  "), false);
    // The series' own display, when it has one, gets the total too.
    if (const auto& visorSerie = Universal::Dispositivos().Imprime_Visor_Serie)
        visorSerie(m_doc.Serie, QStringLiteral("TOTAL: ") + lblTotal->text());

    Basico::Centra_Formulario(this);
    platform::watchKeyPresses();
    // The filter reaches the widgets that exist now, payment rows included. A control created
    // after this point would miss the key handling and the focus colours.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    Calcula_Cambio();
}

// Creates one row per payment method and fits the window to their number. Names, labels, boxes,
// proposed amounts and amounts taken earlier all share the same index, so none of these lists may
// be reordered alone.
void frmTicket::Carga_Formas_Pago()
{
    const Cobro::Formas_Pago formas = Cobro::Carga_Formas_Pago();
    const int n = int(formas.Nombres.size());
    const std::vector<double> propuestos = Universal::Importes_Propuestos(formas.Nombres, m_doc);
    m_tomado = Universal::Tomado_Antes(formas.Nombres, m_doc);
    double antes = 0;
    for (const double t : m_tomado)
        antes += t;
    // What was taken before is shown apart; the window asks what is owed now, and says whether
    // it is to collect or to give back.
    if (Ventas_Dia::Centimos(antes).value_or(0) != 0) {
        const double debido = Universal::Debido_Ahora(m_doc, m_tomado);
        // From here on lblTotal is the amount owed now, not the document's total; the change, the
        // checks and the accepted payment all read this label.
        lblTotal->setText(frmTicketImporte(debido));
        QString texto = QStringLiteral("Cobrado antes: %1 de %2").arg(frmTicketImporte(antes), m_doc.Total);
        // The sign picks the wording and the amount is shown without it: an owed 30 reads "A
        // cobrar" with 30, an owed -5 reads "A devolver" with 5.
        if (const qint64 c = Ventas_Dia::Centimos(debido).value_or(0); c != 0)
            texto += (c > 0 ? QStringLiteral(". A cobrar: %1") : QStringLiteral(". A devolver: %1")).arg(frmTicketImporte(std::abs(debido)));
        lblTomado->setText(texto);
        lblTomado->show();
    }
    for (int i = 0; i < n; ++i) {
        const QString& nombre = formas.Nombres[size_t(i)];
        auto* l = new QLabel(nombre + QStringLiteral(" :"), Picture2);
        l->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        platform::setGeometryTwips(l, 0, i * kFrmTicketPaso, 2000, 495);
        auto* e = new QLineEdit(Picture2);
        e->setObjectName(QStringLiteral("txtEntregado(%1)").arg(i));
        platform::setGeometryTwips(e, 2100, i * kFrmTicketPaso, 3000, 495);
        e->setAlignment(Qt::AlignRight);
        if (const double propuesto = propuestos[size_t(i)]; propuesto != 0)
            e->setText(frmTicketImporte(propuesto));
        // A voucher's amount is not typed: a key on this row opens the voucher choice, and
        // Pide_Vale sets the text, which read-only does not prevent.
        if (nombre == Cobro::kFormaVale)
            e->setReadOnly(true);
        m_nombres.push_back(nombre);
        Label3.push_back(l);
        txtEntregado.push_back(e);
        // Connected after the proposed amount is set, so filling the rows does not trigger a
        // calculation while later rows are still missing.
        connect(e, &QLineEdit::textChanged, this, [this] { Cambia_Fila(); });
    }
    for (size_t i = 1; i < txtEntregado.size(); ++i)
        QWidget::setTabOrder(txtEntregado[i - 1], txtEntregado[i]);
    // The last row adds its own height instead of a full pitch: four methods need 3 * 800 + 495 =
    // 2895.
    const int panel = n > 0 ? (n - 1) * kFrmTicketPaso + 495 : 0;
    platform::resizeTwips(Picture2, 5400, panel);
    Num_Formas_Pago = n;

    // Window height: room for the methods while the screen allows it, never fewer than three.
    const int metodos = n - 1;
    // Starts with room for one method fewer than there are. Five methods give 4 rows, an opening
    // of 1600 + 2 * 800 = 3200 and a window of 6980.
    int filas = metodos;
    const int altoVentana = kFrmTicketVisorTop + kFrmTicketVisorAlto + kFrmTicketPanelAlto;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    // Without a screen the limit is a huge number, so the height is not reduced.
    const int altoPantalla = pantalla ? platform::pixelsToTwips(pantalla->availableGeometry().height()) : 1 << 30;
    // With seven methods on a screen 7500 high, 6 rows need 8580 and 5 need 7780, both too much; 4
    // need 6980 and are kept.
    while (filas != 3 && altoVentana + (filas - 2) * kFrmTicketPaso >= altoPantalla)
        --filas;
    const int visor = kFrmTicketVisorAlto + (filas - 2) * kFrmTicketPaso;
    platform::resizeTwips(Picture1, 5400, visor);
    platform::resizeTwips(this, kFrmTicketAncho, altoVentana + (filas - 2) * kFrmTicketPaso);
    // The arrow is 500 high, so this puts its lower edge level with the foot of the opening.
    platform::moveTwips(cmdFlecha[1], 5640, kFrmTicketVisorTop + visor - 500);
    platform::moveTwips(Picture3, 0, kFrmTicketVisorTop + visor);
    cmdFlecha[0]->hide();
    // The panel starts at its top, so there is nothing to scroll up to; the down arrow appears
    // when the rows are taller than the opening, as 3695 against 3200 with five methods.
    cmdFlecha[1]->setVisible(panel > visor);
}

void frmTicket::Rellena_Formas_Pago()
{
    cmbPago->clear();
    // If the methods cannot be read, the list still offers the voucher and "Mixta".
    cmbPago->addItems(FPago::Formas_Pago().value_or(QStringList()));
    cmbPago->addItem(Cobro::kFormaVale);
    cmbPago->addItem(QStringLiteral("Mixta"));
    cmbPago->setEditText(QStringLiteral("Efectivo"));
}

// The texts come in row order, matching m_nombres index by index.
std::vector<QString> frmTicket::Textos() const
{
    std::vector<QString> t;
    for (QLineEdit* e : txtEntregado)
        t.push_back(e->text());
    return t;
}

void frmTicket::Visor(const QString& texto, bool derecha)
{
    if (const auto& imprime = Universal::Dispositivos().Imprime_Visor)
        imprime(texto, derecha);
}

// Works from the texts on screen, not from stored numbers. A shortfall turns the caption and the
// background of the amount red; otherwise they are blue and light blue.
void frmTicket::Calcula_Cambio()
{
    const Cobro::Cambio c = Cobro::Calcula_Cambio(Textos(), lblTotal->text(), m_decimales);
    Label4->setText(c.Rotulo);
    const QColor rojo(255, 0, 0), azul(0, 0, 255), celeste(128, 128, 255);
    frmTicketColores(Label4, nullptr, c.Falta ? &rojo : &azul);
    frmTicketColores(lblCambio, c.Falta ? &rojo : &celeste, nullptr);
    // The customer display is rewritten here only when the amount differs from the one shown. The
    // label is empty at first, so the first amount calculated counts as a change.
    if (lblCambio->text() != c.Importe) {
        lblCambio->setText(c.Importe);
        Visor(QStringLiteral("     T O T A L : ") + Basico::Importe_SQL(Universal::Valor(lblTotal->text()))
                  + QStringLiteral("\r\n     A DEVOLVER: ") + Basico::Importe_SQL(Universal::Valor(lblCambio->text()))
                  + QStringLiteral("\r\n"),
              false);
    }
}

// Runs for typed text and also when the code sets a row. The calculation goes first because the
// display line below reads the label it updates.
void frmTicket::Cambia_Fila()
{
    Calcula_Cambio();
    Visor(QStringLiteral("T O T A L : ") + lblTotal->text(), true);
    Visor(QStringLiteral("A DEVOLVER: ") + lblCambio->text(), true);
}

// `i` must be the voucher row. Without a selector, or when the choice is cancelled, the previous
// voucher and its amount stay in place.
void frmTicket::Pide_Vale(int i)
{
    if (!Vales::Hay_Selector_Vale())
        return;
    const std::optional<Vales::Vale_Elegido> vale = Vales::Elige_Vale();
    if (!vale)
        return;
    // One voucher row: a new choice replaces the one before.
    Universal::Estado().Vales = {*vale};
    cmbPago->setEditText(QStringLiteral("Vale Nº: %1").arg(vale->Numero));
    // Setting the text fires the row's change signal, so the change is recalculated without a call
    // here.
    txtEntregado[size_t(i)]->setText(frmTicketImporte(vale->Importe));
}

// Moves the rows by one full opening, up for 0 and down otherwise. The panel's top is 0 or
// negative: with four methods the opening is 2400 and the panel 2895, so one step down puts the
// top at -2400, leaves 495 visible and hides the down arrow. The opposite arrow appears first,
// since there is now something to go back to.
void frmTicket::Desplaza(int k)
{
    const int visor = platform::pixelsToTwips(Picture1->height());
    int top = platform::pixelsToTwips(Picture2->y());
    const int panel = platform::pixelsToTwips(Picture2->height());
    if (k == 0) {
        cmdFlecha[1]->show();
        top += visor;
        if (top >= 0)
            cmdFlecha[0]->hide();
    } else {
        cmdFlecha[0]->show();
        top -= visor;
        if (top + panel < visor)
            cmdFlecha[1]->hide();
    }
    platform::moveTwips(Picture2, 0, top);
}

void frmTicket::Pago_Mixto()
{
    // The split already held by the editor state is offered as the starting point. Cancelling
    // leaves it unchanged; accepting replaces methods, amounts and vouchers together.
    const Universal::Estado_Editor& e = Universal::Estado();
    FPagoM::Pagos pagos;
    pagos.FPago = e.FPago;
    pagos.IPago = e.IPago;
    const auto r = frmFPagoM::Entrar(Universal::Valor(lblTotal->text()), pagos, this);
    if (!r)
        return;
    Universal::Estado_Editor& est = Universal::Estado();
    est.FPago = r->pagos.FPago;
    est.IPago = r->pagos.IPago;
    est.Vales.clear();
    for (const FPagoM::Vale& v : r->Vales)
        est.Vales.push_back(Vales::Vale_Elegido {v.ID, v.Ano, qint32(v.Numero), double(v.Importe)});
    cmbPago->setEditText(QStringLiteral("Mixta"));
    lblCambio->setText(r->Cambio);
}

// Checks the amounts, locks the window, saves, and then either closes or stays to show the change.
// A failed check or a failed save gives the window back for another try, so each lock set here
// must be undone on those paths.
void frmTicket::Acepta_Pago()
{
    // One accept at a time: the button, F6 and Enter wait for the sequence to end.
    if (m_ocupado || m_aceptado)
        return;
    m_ocupado = true;
    std::vector<QString> textos = Textos();
    const std::optional<QString> error = Universal::Importes_Correctos(m_nombres, textos, lblTotal->text(), m_decimales);
    // The check may rewrite the texts. Only rows that differ are set again, as each setText
    // recalculates the change and refreshes the customer display.
    for (size_t i = 0; i < textos.size(); ++i)
        if (txtEntregado[i]->text() != textos[i])
            txtEntregado[i]->setText(textos[i]);
    if (error) {
        // The message may be closed with Enter, and this flag keeps that key's release from
        // accepting the payment again.
        boAvisado = true;
        platform::msgBox(*error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        m_ocupado = false;
        return;
    }
    // A sale being saved is no longer cancelled: Esc now closes the window once it is saved. Its
    // rows are read-only from now on: what is typed meanwhile is the next sale's.
    cmdOk->hide();
    m_grabando = true;
    for (QLineEdit* e : txtEntregado)
        e->setReadOnly(true);
    if (m_teclas)
        m_teclas->passAll(true);
    Command7->setText(kFrmTicketCerrar);
    // Cleared just before saving; an Esc or a click on the close button during the save sets it
    // through Cancela_Pago, and it is read once the sale is stored.
    m_cierraAlGrabar = false;
    // Everything the save needs is copied out of the controls first, so the sequence does not
    // depend on what happens in the window meanwhile.
    Universal::Cobro_Aceptado c;
    c.Nombres = m_nombres;
    c.Textos = textos;
    c.Metodo = cmbPago->currentText();
    c.Dependiente = cmbDependiente->count() > 0 ? cmbDependiente->currentText() : m_doc.Dependiente;
    c.lblTotal = lblTotal->text();
    c.lblCambio = lblCambio->text();
    c.Tomado = m_tomado;
    c.Es_Ticket = m_doc.Nombre_Form == QLatin1String("Ticket");
    c.Imprimir = chimprimir->isChecked();
    c.Desglose = chDesglose->isChecked();
    c.Copias = cmbCopias->currentText();
    c.Regalo = chTiketRegalo->isChecked();
    c.Cajon = chCajon->checkState() == Qt::PartiallyChecked ? 2 : (chCajon->isChecked() ? 1 : 0);
    c.Serie = m_doc.Serie;
    const bool ok = Universal::Finaliza_Cobro(c, m_editor);
    m_ocupado = false;
    m_grabando = false;
    if (!ok) {
        // Not saved: the rows take keys again; what was typed meanwhile belonged to no sale.
        if (m_teclas)
            m_teclas->passAll(false);
        // The rows are unlocked again except the voucher row, which is read-only by nature.
        for (size_t i = 0; i < txtEntregado.size(); ++i)
            txtEntregado[i]->setReadOnly(m_nombres[i] == Cobro::kFormaVale);
        // The user is told before the keys are cleared, while it is still known whether there were
        // any.
        if (!m_tecleadas.empty())
            platform::tellDroppedKeys();
        m_tecleadas.clear();
        m_cierraAlGrabar = false;
        Command7->setText(kFrmTicketCancelar);
        cmdOk->show();
        return;
    }
    // Set before any closing: reject() and done() use it to tell a saved sale from a cancelled
    // one.
    m_aceptado = true;
    const Cobro::Cambio cambio = Cobro::Calcula_Cambio(textos, lblTotal->text(), m_decimales);
    // The window stays open when there is change to hand over. For a total of 12 paid with 20 it
    // waits showing 8; an exact payment, or an Esc during the save, closes it at once.
    if (!cambio.Falta && Universal::Valor(cambio.Importe) > 0 && !m_cierraAlGrabar) {
        Espera_Cambio_Entregado();
        return;
    }
    accept();
}

// While the sale is saved: text and the Enter that ends it are kept for the next sale; every
// other key is taken too, but Esc, which still closes the window once it is saved.
bool frmTicket::Guarda_Tecla(const QKeyEvent* k)
{
    // The keeper is called first so that it sees each key, Esc included. Its answer matters just
    // for Esc; for the rest the result is true and the event goes no further.
    return m_tecleadas.keep(k, platform::KeyKeeper::Enter::AfterText, true) || k->key() != Qt::Key_Escape;
}

// While the change is shown: its text keys and Enter (and the releases of those) are kept, to go
// to the editor once it closes if they begin a scan of the next article.
void frmTicket::Guarda_Tecla_Cierre(const QKeyEvent* k)
{
    m_tecleadas.keep(k, platform::KeyKeeper::Enter::Always, false);
}

// Turns the window into a plain notice of the change, with the close button as its one working
// control.
void frmTicket::Espera_Cambio_Entregado()
{
    m_muestraCambio = true;
    for (QLineEdit* e : txtEntregado)
        e->setReadOnly(true);
    // The panels are spared because disabling a parent disables its children, and Command7 sits
    // inside Picture3.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != Command7 && !qobject_cast<QLabel*>(w) && w != Picture1 && w != Picture2 && w != Picture3)
            w->setEnabled(false);
    Command7->setText(kFrmTicketCerrar);
    Command7->show();
    // Disabled controls hold no focus; with it on the button, the next key still arrives at this
    // window and its filter.
    Command7->setFocus();
}

// QDialog also comes here when the window is closed from its title bar, so the saved sale is
// recognised here and not just in Cancela_Pago.
void frmTicket::reject()
{
    // The sale is saved: closing the change shown is no cancel.
    if (m_aceptado) {
        accept();
        return;
    }
    QDialog::reject();
}

// Both accept() and reject() end here. The base call goes first because it hides the window, and
// the keys are to be passed on after that.
void frmTicket::done(int r)
{
    QDialog::done(r);
    // What was typed for the next sale goes to the editor, ahead of any key after it, once the
    // editor has its focus back (its window may not be active yet).
    if (r == QDialog::Accepted && m_aceptado && !m_devuelveTecleadas)
        platform::passKeysOn(this, parentWidget(), m_tecleadas.take());
}

// Has three outcomes by stage: during the save it just notes the wish to close, after it the
// window closes as accepted, and before it the payment is cancelled.
void frmTicket::Cancela_Pago()
{
    if (m_ocupado) {
        m_cierraAlGrabar = true;
        return;
    }
    if (m_aceptado) {
        accept();
        return;
    }
    Universal::Cancela_Cobro();
    reject();
}

void frmTicket::keyPressEvent(QKeyEvent* event)
{
    // Esc, F6 and Enter act on release.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F6:
        // Left to QDialog, the press of Esc would reject the window at once, without going through
        // Cancela_Pago.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmTicket::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first payment row gets the focus so the amount can be typed straight away; with no
    // methods there is no row to focus.
    if (!txtEntregado.empty())
        txtEntregado.front()->setFocus();
}

// The order of the tests sets the priority: keys after closing, keys during the save, the rows'
// own behaviour, the change notice, and last the keys that accept or cancel. Returning true stops
// the event there.
bool frmTicket::eventFilter(QObject* watched, QEvent* event)
{
    // Closed on a saved sale, its keys left to the caller: those still on their way to it (typed
    // while it showed) are kept behind them, judged as the keys that closed the change.
    if (m_devuelveTecleadas && m_aceptado && !isVisible()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::ShortcutOverride)
        && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        // Qt sends a shortcut query ahead of the key press itself, so the query is swallowed but
        // not kept; otherwise the same key would be stored twice.
        if (event->type() != QEvent::ShortcutOverride)
            Guarda_Tecla_Cierre(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (m_grabando && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched)))
        && Guarda_Tecla(static_cast<QKeyEvent*>(event)))
        return true;
    for (size_t i = 0; i < txtEntregado.size(); ++i) {
        if (watched != txtEntregado[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            const QColor amarillo(255, 255, 128);
            frmTicketColores(txtEntregado[i], &amarillo, nullptr);
        } else if (event->type() == QEvent::FocusOut) {
            const QColor blanco(255, 255, 255);
            frmTicketColores(txtEntregado[i], &blanco, nullptr);
        } else if (event->type() == QEvent::KeyPress && m_nombres[i] == Cobro::kFormaVale) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            // Keys for moving on, accepting and leaving keep their meaning on the voucher row;
            // another key, a digit for instance, opens the voucher choice instead of being typed.
            if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_F6 && k != Qt::Key_Escape && k != Qt::Key_Return
                && k != Qt::Key_Enter) {
                Pide_Vale(int(i));
                return true;
            }
        }
    }
    const bool propia = watched == this || isAncestorOf(qobject_cast<QWidget*>(watched));
    // The change shown after the sale: any key of its own closes it, and nothing else acts.
    if (m_muestraCambio && propia && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (isVisible())
            Guarda_Tecla_Cierre(k);
        // The press is merely kept; the window closes on the release, and just when that press was
        // its own, so a release left over from an earlier window does not hide the change.
        if (event->type() == QEvent::KeyRelease && platform::ownKeyRelease(k, this))
            accept();
        return true;
    }
    // A key acts on its release only when this window had its press: the release of an Esc or
    // Enter that closed a message or a list over it is not one of its own.
    if (event->type() == QEvent::KeyRelease && propia) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A key held down sends repeated releases. They pass without acting, so holding Enter or
        // F6 does not accept before it is let go.
        if (k->isAutoRepeat())
            return false;
        if (!platform::ownKeyRelease(k, this)) {
            // This is the release of the Enter that closed the error message: it is swallowed and
            // the flag dropped, so the next Enter accepts normally.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                boAvisado = false;
            return k->key() == Qt::Key_F6 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return
                || k->key() == Qt::Key_Enter;
        }
        switch (k->key()) {
        case Qt::Key_F6:
            Acepta_Pago();
            return true;
        case Qt::Key_Escape:
            Cancela_Pago();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // While the flag is still set, one Enter is spent on clearing it; the following one
            // accepts.
            if (!boAvisado)
                Acepta_Pago();
            boAvisado = false;
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
