/*
 * Shows a frameless modal box with a message and one or two buttons and returns the answer. The
 * Alert overloads call platform::touchAlert, which reaches Muestra once Instala has registered it;
 * Muestra fills a box on the stack, runs it and reads m_respuesta. Buttons, keys and closing end
 * in responde, which sets that answer according to m_siNo. The dialog's own result code is not
 * used.
 */
#include "pos/windows/frmAlert.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "foundation/windows/formularios.h"
#include "platform/windows/qtmessages.h"
#include "platform/windows/twips.h"

frmAlert::frmAlert(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAlert"));
    setModal(true);
    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setAutoFillBackground(true);
    picture1->setStyleSheet(QStringLiteral("#Picture1 { background-color: rgb(192, 192, 255); }"));
    platform::setGeometryTwips(picture1, 0, 0, 6900, 2175);

    m_label1 = new QLabel(picture1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label1->setFont(QFont(QStringLiteral("Verdana"), 12));
    platform::setGeometryTwips(m_label1, 120, 360, 6735, 975);

    m_titulo = new QLabel(picture1);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    m_titulo->setTextFormat(Qt::PlainText);
    m_titulo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont negrita(QStringLiteral("Verdana"), 9);
    negrita.setBold(true);
    m_titulo->setFont(negrita);
    platform::setGeometryTwips(m_titulo, 120, 60, 6735, 285);
    m_titulo->hide();

    m_cmdOk = Basico::botonImagen(picture1, QStringLiteral("cmdOk"), QStringLiteral("Sí"), QStyle::SP_DialogYesButton);
    platform::setGeometryTwips(m_cmdOk, 3480, 1440, 1590, 510);
    m_command7 = Basico::botonImagen(picture1, QStringLiteral("Command7"), QStringLiteral("No"), QStyle::SP_DialogNoButton);
    platform::setGeometryTwips(m_command7, 5145, 1440, 1590, 510);
    // With no focus on the buttons, Enter and Esc go to keyPressEvent instead of pressing
    // whichever button was touched last.
    for (QPushButton* b : {m_cmdOk, m_command7})
        b->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { responde(true); });
    connect(m_command7, &QPushButton::clicked, this, [this] { responde(false); });
    platform::resizeTwips(this, 6900, 2175);
}

// Both answers leave through QDialog::accept, because reject is overridden to call this method and
// would recurse. In a notice either value of `si` gives Ok.
void frmAlert::responde(bool si)
{
    if (m_siNo)
        m_respuesta = si ? platform::MsgResult::Yes : platform::MsgResult::No;
    else
        m_respuesta = platform::MsgResult::Ok;
    QDialog::accept();
}

void frmAlert::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        responde(true);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        responde(false);
        return;
    }
    e->ignore();
}

// QDialog also comes here when the window system closes the box; a question then gets No and a
// notice Ok.
void frmAlert::reject()
{
    // Closed without a button: the cautious answer.
    responde(false);
}

platform::MsgResult frmAlert::Muestra(const QString& Mensaje, platform::MsgButtons botones, QWidget* parent,
                                     const QString& titulo)
{
    frmAlert caja(parent);
    caja.m_siNo = botones == platform::MsgButtons::YesNo;
    caja.m_label1->setText(Mensaje);
    caja.m_titulo->setText(titulo);
    caja.m_titulo->setVisible(!titulo.isEmpty() && titulo != QStringLiteral("Atención"));
    caja.m_cmdOk->setVisible(caja.m_siNo);
    // A notice is put away with "Aceptar".
    if (!caja.m_siNo)
        caja.m_command7->setText(QStringLiteral("Aceptar"));
    // The answer that stands if exec ends without a call to responde.
    caja.m_respuesta = caja.m_siNo ? platform::MsgResult::No : platform::MsgResult::Ok;
    QWidget* ventana = parent ? parent->window() : nullptr;
    if (ventana && ventana != Basico::ventanaPrincipal() && ventana->isVisible()) {
        // Centred on the window: at x 100 and 1000 wide, a box 460 wide goes to 100 + 270 = 370.
        // On a narrower window the offset stays 0, so the box starts at the window's left edge.
        const QRect sobre = ventana->frameGeometry();
        caja.move(sobre.x() + std::max(0, (sobre.width() - caja.width()) / 2),
                  sobre.y() + std::max(0, (sobre.height() - caja.height()) / 2));
    } else {
        Basico::Centra_Formulario(&caja);
    }
    caja.exec();
    return caja.m_respuesta;
}

void frmAlert::Instala()
{
    // The service passes the title before the parent and Muestra takes them the other way round,
    // so the lambda swaps them.
    platform::setTouchAlertShower([](const QString& text, platform::MsgButtons buttons, const QString& title,
                                     QWidget* parent) { return Muestra(text, buttons, parent, title); });
}

// A notice answered in this box comes back as Ok and so gives 6, the same as a yes; a question
// answered No gives 7.
int frmAlert::Alert(const QString& Mensaje, bool boOK)
{
    const platform::MsgResult r =
        platform::touchAlert(Mensaje, boOK ? platform::MsgButtons::YesNo : platform::MsgButtons::Ok);
    return r == platform::MsgResult::Yes || r == platform::MsgResult::Ok ? 6 : 7;
}

// `ventana` must not be null, as it is used at once. `dueno` lives until the return and so covers
// the whole touchAlert call.
int frmAlert::Alert(const QString& Mensaje, bool boOK, QWidget* ventana)
{
    // The window comes to the front first: the question may come while another is active.
    ventana->raise();
    ventana->activateWindow();
    const platform::MessageOwner dueno(ventana);
    const platform::MsgResult r = platform::touchAlert(
        Mensaje, boOK ? platform::MsgButtons::YesNo : platform::MsgButtons::Ok, ventana->windowTitle());
    return r == platform::MsgResult::Yes || r == platform::MsgResult::Ok ? 6 : 7;
}
