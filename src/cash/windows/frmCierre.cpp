/*
 * Shows one day's simple cash closing and stores today's. Entrar sets the date to today and runs
 * Calcula_Cierre, which reads the day's figures into m_calculo and fills both grids and the
 * totals; the Calcular button gets there through Comprueba_Y_Calcula, which first refuses an
 * empty, invalid or future date. From then on the amount typed in Text4 is taken off
 * m_calculo.Total_Cierre to give the cash left, on screen in Calcula_Fin and for storing in
 * Graba_Cierre_Caja. Two flags steer this: m_calculado mutes Text4 while the window is being
 * filled, and m_grabado decides whether closing the window brings up a reminder.
 */
#include "cash/windows/frmCierre.h"

#include <QCloseEvent>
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
#include "foundation/numero_tecleado.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

namespace {
// Becomes null by itself once the window, which deletes itself on closing, is gone; Entrar then
// builds a new one.
QPointer<frmCierre> g_cierre;

void simpleAviso(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}
} // namespace

frmCierre* frmCierre::Entrar(QMdiArea* area)
{
    const bool nueva = !g_cierre;
    if (nueva)
        g_cierre = new frmCierre;
    // Put back to today on an open window too, so Calcula_Cierre below reads today and not the day
    // last viewed.
    g_cierre->txtFecha->setText(platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    if (nueva)
        form_support::showForm(g_cierre, area ? area : Basico::areaPrincipal());
    form_support::bringToFront(g_cierre);
    // The concept column takes the width the other columns leave.
    for (platform::Grid* g : {g_cierre->Grid1, g_cierre->Grid2})
        g->setColWidth(2, std::max(1500, platform::pixelsToTwips(g->width()) - 3600));
    // Comes after the window is shown, so a message about a failed calculation appears with the
    // window already open.
    g_cierre->Calcula_Cierre();
    return g_cierre;
}

frmCierre* frmCierre::Abierta()
{
    return g_cierre;
}

frmCierre::frmCierre(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmCierre"));
    setWindowTitle(QStringLiteral("Cierre de caja"));
    auto* r = new QGridLayout(this);
    int fila = 0;
    // Each pair takes one layout row: the label goes in at fila and the box at the same fila,
    // which only then moves on.
    const auto par = [&](const char* texto, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(w);
        r->addWidget(l, fila, 0);
        r->addWidget(w, fila++, 1);
    };
    const auto etiqueta = [&](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    const auto rejilla = [&](const char* nombre, std::initializer_list<const char*> titulos) {
        auto* g = new platform::Grid(this);
        g->setObjectName(QLatin1String(nombre));
        // Five columns: a narrow one at 0, the three titles from 1 on, and a last one of no width.
        // Entrar replaces the 3000 twips of column 2 once the window is shown: the others add up
        // to 300 + 1500 + 1500 = 3300 and it takes off 3600, so a grid 9000 twips wide gives 5400
        // and leaves 300 spare.
        g->setCols(5);
        g->setRows(1);
        g->setColWidth(0, 300);
        g->setColWidth(1, 1500);
        g->setColWidth(2, 3000);
        g->setColWidth(3, 1500);
        g->setColWidth(4, 0);
        int c = 1;
        for (const char* t : titulos)
            g->setTextMatrix(0, c++, QString::fromUtf8(t));
        return g;
    };
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    par("&Cierre día:", txtFecha);
    auto* picture6 = Basico::botonImagen(this, QStringLiteral("Picture6"), QString(), int(QStyle::SP_FileDialogInfoView));
    picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    // Row 0 is written out because par has already moved fila past the date's row.
    r->addWidget(picture6, 0, 2);
    lblInicio = etiqueta("lblInicio");
    par("Total inicio caja:", lblInicio);
    Grid1 = rejilla("Grid1", {"Número", "Cliente", "Total"});
    auto* tituloGrid1 = new QLabel(QStringLiteral("&Facturas efectivo emitidas:"), this);
    tituloGrid1->setBuddy(Grid1);
    r->addWidget(tituloGrid1, fila++, 0, 1, 3);
    r->addWidget(Grid1, fila++, 0, 1, 3);
    lblTotFact = etiqueta("lblTotFact");
    par("Total facturas efectivo:", lblTotFact);
    Grid2 = rejilla("Grid2", {"Número", "Concepto", "Importe"});
    auto* tituloGrid2 = new QLabel(QStringLiteral("&Movimientos extraordinarios de caja:"), this);
    tituloGrid2->setBuddy(Grid2);
    r->addWidget(tituloGrid2, fila++, 0, 1, 3);
    r->addWidget(Grid2, fila++, 0, 1, 3);
    lblMovs = etiqueta("lblMovs");
    par("Total mov. extraordinarios:", lblMovs);
    lblCierre = etiqueta("lblCierre");
    par("Total al cierre:", lblCierre);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    par("Al cierre se sacan:", Text4);
    lblFin = etiqueta("lblFin");
    par("Total tras el cierre:", lblFin);
    auto* command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("Calcular"), int(QStyle::SP_BrowserReload));
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    auto* pie = new QHBoxLayout;
    for (QPushButton* b : {command1, cmdOk, command7})
        pie->addWidget(b);
    r->addLayout(pie, fila, 0, 1, 3);
    // Picking a date changes only the box; the figures stay those of m_fecha until Calcular is
    // pressed.
    connect(picture6, &QPushButton::clicked, this, [this] { txtFecha->setText(frmCalendar::Devuelve_Fecha(txtFecha->text())); });
    connect(command1, &QPushButton::clicked, this, [this] { Comprueba_Y_Calcula(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        Graba_Cierre_Caja();
        form_support::closeForm(this);
    });
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    // textChanged also fires for changes made by code, so without the flag the filling in
    // Calcula_Cierre would set off Calcula_Fin halfway.
    connect(Text4, &QLineEdit::textChanged, this, [this] {
        if (m_calculado)
            Calcula_Fin();
    });
    m_teclas = new form_support::FormKeys(this);
}

frmCierre::~frmCierre() = default;

void frmCierre::Comprueba_Y_Calcula()
{
    const QString texto = txtFecha->text().trimmed();
    const auto fecha = Calendar::Lee_Fecha(texto);
    // The order matters: an empty box gets its own message, and fecha is dereferenced only once it
    // is known to hold a date. Today passes, as only a later day is refused.
    const QString mensaje = texto.isEmpty()                         ? QStringLiteral("Es necesaria la introducción de la fecha del cierre.")
                            : !fecha                                ? QStringLiteral("La fecha no es válida.")
                            : *fecha > platform::Clock::today()     ? QStringLiteral("No es válida una fecha futura.")
                                                                    : QString();
    if (!mensaje.isEmpty()) {
        simpleAviso(mensaje);
        txtFecha->setFocus();
        return;
    }
    Calcula_Cierre();
}

void frmCierre::Calcula_Cierre()
{
    m_calculado = false;
    const auto fecha = Calendar::Lee_Fecha(txtFecha->text());
    // An unreadable date gives a default Calculo, so one branch handles both failures; this needs
    // ok to be false by default, as *fecha is read after it.
    Cierre::Calculo c = fecha ? Cierre::Calcula_Cierre(*fecha) : Cierre::Calculo {};
    // A failure leaves m_fecha, m_calculo and the figures on screen as they were, and lets Text4
    // recalculate again.
    if (!c.ok) {
        simpleAviso(fecha ? c.mensaje : QStringLiteral("La fecha no es válida."));
        txtFecha->setFocus();
        m_calculado = true;
        return;
    }
    m_fecha = *fecha;
    m_calculo = std::move(c);
    const auto importe = [](qint64 x) { return Cierre2::Texto_Importe(x); };
    // filas points into m_calculo, so the new result has to be moved in before this loop.
    // setRows(1) keeps just the title row and drops the rows of the last calculation.
    for (auto [g, filas] : {std::pair {Grid1, &m_calculo.Facturas}, std::pair {Grid2, &m_calculo.Movimientos}}) {
        g->setRows(1);
        bool blanco = true;
        for (const Cierre::Fila& f : *filas) {
            g->addRow({QString(), f.Numero, f.Texto, importe(f.Importe)});
            // Rows alternately white and light grey.
            g->setRowBackColor(g->rows() - 1, 1, 4, blanco ? QColor(255, 255, 255) : QColor(224, 224, 224));
            blanco = !blanco;
        }
        // The current cell ends on the last cell coloured.
        if (!filas->empty()) {
            g->setRow(g->rows() - 1);
            g->setCol(4);
        }
    }
    lblInicio->setText(importe(m_calculo.Inicio));
    lblTotFact->setText(importe(m_calculo.Total_Facturas));
    lblMovs->setText(importe(m_calculo.Total_Movimientos));
    lblCierre->setText(importe(m_calculo.Total_Cierre));
    const bool hoy = m_fecha == platform::Clock::today();
    // For today the amount taken out starts empty, so the cash left starts equal to the total at
    // the close.
    if (hoy) {
        Text4->clear();
        lblFin->setText(importe(m_calculo.Total_Cierre));
    } else {
        // A past day is only viewed; one left open shows no amount taken out.
        m_grabado = true;
        // With a total of 50000 cents and 20000 stored as left, the box shows 30000 taken out;
        // without a stored Fin the whole 50000 counts as left.
        const qint64 fin = m_calculo.Fin.value_or(m_calculo.Total_Cierre);
        lblFin->setText(importe(fin));
        Text4->setText(m_calculo.Fin ? importe(m_calculo.Total_Cierre - fin) : QString());
    }
    Text4->setFocus();
    m_calculado = true;
}

// The amount taken out in cents: an empty box is 0; nullopt when it is no amount from 0 to
// 999.999,99.
std::optional<qint64> frmCierre::Centimos_Sacados() const
{
    if (Text4->text().trimmed().isEmpty())
        return 0;
    const auto importe = Basico::Lee_Importe_Tecleado(Text4->text(), true);
    return importe ? std::optional<qint64>(Cierre2::Centimos(*importe)) : std::nullopt;
}

void frmCierre::Calcula_Fin()
{
    // An amount that can't be read blanks the result, so no earlier figure stands beside it. With
    // a total of 50000 cents, 20000 taken out shows 30000.
    const auto sacados = Centimos_Sacados();
    lblFin->setText(sacados ? Cierre2::Texto_Importe(m_calculo.Total_Cierre - *sacados) : QString());
}

void frmCierre::Graba_Cierre_Caja()
{
    // Only today's figures are stored. m_fecha decides, not the date box: it names the day
    // m_calculo belongs to, and until a calculation succeeds it is a null date, which never equals
    // today.
    if (m_fecha != platform::Clock::today())
        return;
    if (!Text4->text().trimmed().isEmpty() && !Basico::Importe_De_Caja(Text4->text(), QStringLiteral("Al cierre se sacan"), true)) {
        Text4->setFocus();
        return;
    }
    // The check above has to refuse whatever Centimos_Sacados can't read, because value_or(0)
    // would count it as nothing taken out.
    const qint64 fin = m_calculo.Total_Cierre - Centimos_Sacados().value_or(0);
    const QString mensaje = Cierre::Graba_Cierre_Caja(m_fecha, fin);
    // A day another till closed counts as stored here too.
    m_grabado = mensaje.isEmpty() || mensaje == Cierre::kMsgCierreYaGrabado;
    // An empty message means the closing was stored. The one for a day already closed is still
    // shown, although it sets m_grabado too.
    if (!mensaje.isEmpty()) {
        simpleAviso(mensaje);
        Text4->setFocus();
    }
}

void frmCierre::closeEvent(QCloseEvent* evento)
{
    // Only a reminder: the window closes either way. Viewing a past day raises none, since
    // Calcula_Cierre sets m_grabado for it.
    if (!m_grabado)
        simpleAviso(QStringLiteral("El presente cierre, no ha sido grabado.\r\nNo se olvide de grabar el cierre definitivo pulsando sobre OK."));
    QWidget::closeEvent(evento);
}
