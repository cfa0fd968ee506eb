/*
 * Computes the accounting closing of a date, a payment form and perhaps one series, shows it by
 * tax rate and by document, and prints it as a ticket. Entrar only fills the lists and clears the
 * grids; the figures come when Calcular runs Comprueba_Fecha_Cierre, which stores them in
 * m_resultado for Muestra to show and Imprime to print. The closing number has a path of its own:
 * leaving its box with another number offers to update the counter at once, and Imprime stores the
 * number before it prints. Both read it through contNumeroCaja.
 */
#include "cash/windows/frmCierreCont.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <cmath>

#include "cash/Cierre2.h"
#include "dialogs/Calendar.h"
#include "dialogs/windows/frmCalendar.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/FPago.h"
#include "masters/Impuestos.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {
// Cleared automatically when the window is destroyed on closing; until then Entrar brings back
// this same window.
QPointer<frmCierreCont> g_cierreCont;

void contAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
}

// The largest qint32: numbers up to this limit pass unchanged through the casts in Numero_Cambiado
// and Imprime.
constexpr qint64 kCierreMaximo = 2147483647;

// The closing number typed: a whole number, 0 for an empty box; nullopt for anything else.
std::optional<qint64> contNumeroCaja(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    return Basico::Lee_Cantidad_Tecleada(texto, kCierreMaximo);
}

void contAvisoNumero()
{
    // Quotes the same limit contNumeroCaja reads with, so message and check can't drift apart.
    contAviso(Basico::Texto_Cantidad_No_Valida(QStringLiteral("Cierre número"), kCierreMaximo));
}
} // namespace

frmCierreCont* frmCierreCont::Entrar(QMdiArea* area)
{
    const bool nueva = !g_cierreCont;
    if (nueva)
        g_cierreCont = new frmCierreCont;
    frmCierreCont* w = g_cierreCont;
    w->txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    w->cmbFPago->clear();
    // If the payment forms can't be had, the box is left empty and the window opens all the same.
    w->cmbFPago->addItems(FPago::Formas_Pago().value_or(QStringList {}));
    // Clears rows left from an earlier use, as nothing is computed until Calcular is pressed.
    w->Prepara_Listas();
    w->cmbSerie->clear();
    w->cmbSerie->addItems(Cierre2::Llena_Series());
    // The first entry stands for no single series, so with two entries there is nothing to choose
    // and both box and label are hidden.
    const bool ver = w->cmbSerie->count() > 2;
    w->cmbSerie->setVisible(ver);
    w->Label10->setVisible(ver);
    if (nueva)
        form_support::showForm(w, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(w);
    return w;
}

frmCierreCont* frmCierreCont::Abierta()
{
    return g_cierreCont;
}

frmCierreCont::frmCierreCont(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCierreCont"));
    setWindowTitle(QStringLiteral("Cierre contable"));
    auto* r = new QGridLayout(this);
    // Returns the label so that the caller can keep it; the one for the series is needed later, to
    // be hidden together with its box.
    auto par = [this, r](const QString& texto, QWidget* w, int fila, int col) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(w);
        r->addWidget(l, fila, col);
        r->addWidget(w, fila, col + 1);
        return l;
    };
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    par(QStringLiteral("&Cierre día:"), txtFecha, 0, 0);
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    r->addWidget(picture6, 0, 2);
    cmbFPago = new QComboBox(this);
    cmbFPago->setObjectName(QStringLiteral("cmbFPago"));
    par(QStringLiteral("F. Pago:"), cmbFPago, 1, 0);
    cmbSerie = new QComboBox(this);
    cmbSerie->setObjectName(QStringLiteral("cmbSerie"));
    Label10 = par(QStringLiteral("&Serie:"), cmbSerie, 2, 0);
    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    // The filter tells eventFilter when the user enters and leaves the box, which is how a changed
    // number is noticed.
    txtNumero->installEventFilter(this);
    par(QStringLiteral("&Cierre número:"), txtNumero, 3, 0);
    Grid = new platform::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setMinimumWidth(500);
    r->addWidget(Grid, 4, 0, 1, 4);
    auto* totales = new QHBoxLayout;
    totales->addWidget(new QLabel(QStringLiteral("Totales:"), this));
    // Holds the addresses of the member pointers, so the loop below can create each label straight
    // into its member.
    const std::pair<QLabel**, const char*> etiquetas[] = {{&lblBase1, "lblBase1"}, {&lblIva1, "lblIva1"}, {&lblTotal1, "lblTotal1"}};
    for (const auto& [lbl, nombre] : etiquetas) {
        *lbl = new QLabel(this);
        (*lbl)->setObjectName(QLatin1String(nombre));
        totales->addWidget(*lbl);
    }
    r->addLayout(totales, 5, 0, 1, 4);
    r->addWidget(new QLabel(QStringLiteral("RESUMEN TICKETS DEL DÍA:"), this), 6, 0, 1, 4);
    Grid2 = new platform::Grid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    r->addWidget(Grid2, 7, 0, 1, 4);
    lblTotal2 = new QLabel(this);
    lblTotal2->setObjectName(QStringLiteral("lblTotal2"));
    par(QStringLiteral("Total:"), lblTotal2, 8, 2);
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Calcular"), int(QStyle::SP_BrowserReload));
    auto* command6 = Basico::botonImagen(this, QStringLiteral("Command6"), QStringLiteral("Imprimir"), int(QStyle::SP_FileIcon));
    auto* command5 = form_support::exitButton(this, QStringLiteral("Command5"));
    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {command1, command6, command5})
        pie->addWidget(b);
    r->addLayout(pie, 9, 0, 1, 4);

    connect(picture6, &QPushButton::clicked, this,
            [this] { txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text())); });
    connect(command1, &QPushButton::clicked, this, [this] { Comprueba_Fecha_Cierre(); });
    connect(command6, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(command5, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    m_teclas = new form_support::FormKeys(this);
    m_teclas->onPress(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmCierreCont::~frmCierreCont() = default;

bool frmCierreCont::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtNumero) {
        // Entering the box notes the number it held and leaving compares with it. An unreadable
        // text is noted as -1 and an empty box as 0.
        if (evento->type() == QEvent::FocusIn)
            m_numeroAlEntrar = contNumeroCaja(txtNumero->text()).value_or(-1);
        else if (evento->type() == QEvent::FocusOut)
            Numero_Cambiado();
    }
    // The event is only watched, and goes on to the box so that its own focus handling still
    // works.
    return QWidget::eventFilter(objeto, evento);
}

void frmCierreCont::Numero_Cambiado()
{
    const auto numero = contNumeroCaja(txtNumero->text());
    // Compares numbers, not text, so emptying a box that held 0 is no change.
    if (numero.value_or(-1) == m_numeroAlEntrar)
        return;
    // Noted before the first message, so leaving again with the same content stops at the test
    // above. Going from 12 to 15 asks once; an unreadable text is noted as -1 and warned about
    // once.
    m_numeroAlEntrar = numero.value_or(-1);
    if (!numero) {
        contAvisoNumero();
        return;
    }
    // Answering No leaves the stored counter alone, but the number typed stays in the box and
    // Imprime will still use it.
    if (platform::msgBox(QStringLiteral("Ha cambiado el número de cierre correspondiente, ¿desea actualizar el contador?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Atención"))
        != platform::MsgResult::Yes)
        return;
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    if (!fecha) {
        contAviso(QStringLiteral("La fecha no es válida."));
        return;
    }
    // m_numeroAlEntrar already holds the new number here, and the unreadable case has returned
    // above, so -1 can't reach the counter.
    if (!CierreCont::Graba_Maximo_Cierre(*fecha, cmbFPago->currentText(), qint32(m_numeroAlEntrar), true)) {
        contAviso(QStringLiteral("No se ha podido grabar el número de cierre."));
        return;
    }
    platform::msgBox(QStringLiteral("La actualización será efectiva en el próximo cierre"), platform::MsgButtons::Ok,
                     platform::MsgIcon::Information, QStringLiteral("Atención"));
}

// Sets up both grids with only their title rows, so it also serves to empty them before Muestra
// adds new ones.
void frmCierreCont::Prepara_Listas()
{
    Grid->setRedraw(false);
    Grid->setCols(5);
    Grid->setRows(1);
    // Shares the width, in twips at 15 to a pixel, among the four columns after keeping 300 back:
    // 500 pixels give (7500 - 300) / 4 = 1800 each. Below 340 pixels the minimum of 1200 applies.
    const int ancho = std::max(1200, (Grid->width() * 15 - 300) / 4);
    const char* titulos[] = {"Tasa", "Base", "Impuestos", "Total"};
    for (int c = 0; c < 4; ++c) {
        Grid->setColWidth(c, ancho);
        Grid->setTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->setColWidth(4, 0);
    Grid->setRedraw(true);
    Grid2->setRedraw(false);
    Grid2->setCols(3);
    Grid2->setRows(1);
    // The same sum for two columns: 500 pixels give 7200 / 2 = 3600 each.
    const int ancho2 = std::max(1500, (Grid2->width() * 15 - 300) / 2);
    Grid2->setColWidth(0, ancho2);
    Grid2->setColWidth(1, ancho2);
    Grid2->setColWidth(2, 0);
    Grid2->setTextMatrix(0, 0, QStringLiteral("Concepto"));
    Grid2->setTextMatrix(0, 1, QStringLiteral("Importe"));
    Grid2->setRedraw(true);
}

void frmCierreCont::Comprueba_Fecha_Cierre()
{
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    if (!fecha) {
        contAviso(QStringLiteral("La fecha no es válida."));
        txtFecha->setFocus();
        return;
    }
    // A future day is replaced by today, but nothing is computed yet: the user sees the corrected
    // date and presses Calcular again. Today itself is accepted.
    if (*fecha > platform::Clock::today()) {
        txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
        platform::msgBox(QStringLiteral("El cierre no se puede adelantar."), platform::MsgButtons::Ok, platform::MsgIcon::None,
                         QString());
        return;
    }
    // A hidden box or its first entry means no single series, passed on as nullopt.
    const bool unaSerie = !cmbSerie->isHidden() && cmbSerie->currentIndex() > 0;
    auto r = CierreCont::Calcula_Cierre_Contable(*fecha, cmbFPago->currentText(),
                                                 unaSerie ? std::optional<QString>(cmbSerie->currentText()) : std::nullopt);
    // On failure m_resultado and the grids keep the last good closing.
    if (!r.ok) {
        contAviso(r.mensaje);
        return;
    }
    m_resultado = std::move(r);
    Muestra();
}

void frmCierreCont::Muestra()
{
    const auto importe = [](qint64 c) { return Cierre2::Texto_Importe_Articulo(c); };
    Prepara_Listas();
    // Set by code and not by typing: the next time the user enters the box this becomes the number
    // to compare with, so showing it raises no question.
    txtNumero->setText(m_resultado.Numero);
    for (const auto& t : m_resultado.Tasas)
        Grid->addRow({Basico::Numero_SQL(t.Tasa) + u'%', importe(t.Base), importe(t.Impuestos), importe(t.Total)});
    // A withholding on a row of its own: with the rates it adds up to the list.
    if (m_resultado.Retencion != 0)
        Grid->addRow({QStringLiteral("Retención"), QString(), QString(), importe(-m_resultado.Retencion)});
    // These rows belong to Total_Lista in lblTotal2; the three totals under the upper grid come
    // from separate fields.
    for (const auto& d : m_resultado.Documentos)
        Grid2->addRow({d.Concepto, importe(d.Importe)});
    lblBase1->setText(importe(m_resultado.Total_Base));
    lblIva1->setText(importe(m_resultado.Total_Impuestos));
    lblTotal1->setText(importe(m_resultado.Total));
    lblTotal2->setText(importe(m_resultado.Total_Lista));
}

bool frmCierreCont::Imprime()
{
    // Read again here because the box may have been edited since the last calculation.
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    if (!fecha) {
        contAviso(QStringLiteral("La fecha no es válida."));
        txtFecha->setFocus();
        return false;
    }
    // An empty box is accepted and stored as 0; only a text that is no whole number within the
    // limit stops the printing.
    const auto leido = contNumeroCaja(txtNumero->text());
    if (!leido) {
        contAvisoNumero();
        txtNumero->setFocus();
        return false;
    }
    const qint32 numero = qint32(*leido);
    // The second call runs only if the first succeeded, and either failure stops before printing.
    // The number is stored first, so it stays stored even if the ticket then fails to print.
    if (!CierreCont::Graba_Numero_Cierre(*fecha, cmbFPago->currentText(), numero)
        || !CierreCont::Graba_Maximo_Cierre(*fecha, cmbFPago->currentText(), numero, false)) {
        contAviso(QStringLiteral("No se ha podido grabar el número de cierre."));
        return false;
    }
    // Date, payment form and number go on the ticket as they stand in the window, while the
    // amounts come from m_resultado.
    const CierreCont::Cabecera_Ticket c {Basico::Nombre_Empresa_Ticket(), Basico::Datos_Empresa_Ticket(),
                                         Basico::Caracteres_Ticket(), txtFecha->text(), cmbFPago->currentText(),
                                         txtNumero->text(), Impuestos::Devuelve_Nombre_Impuesto1()};
    QString error;
    if (Basico::Imprime_Texto_Ticket(CierreCont::Texto_Cierre_Contable(m_resultado, c), &error))
        return true;
    contAviso(error);
    return false;
}
