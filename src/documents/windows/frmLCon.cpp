/*
 * Edits one long text in a modal window and returns it on a single line. Edita fills the box, runs
 * the dialog and gives back the edited text only if Acepta_Concepto was reached, by the button,
 * Enter or F6; otherwise the caller gets its own text back.
 */
#include "documents/windows/frmLCon.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"

namespace {
// True only while Edita is inside exec.
bool g_frmLConVisible = false;
}

frmLCon::frmLCon(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLCon"));
    setWindowTitle(QStringLiteral("Concepto Largo"));
    Text1 = form_support::named<QPlainTextEdit>(this, QStringLiteral("Text1"));
    platform::setGeometryTwips(Text1, 60, 60, 6600, 2400);
    cmdOk = form_support::named<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("Aceptar"));
    platform::setGeometryTwips(cmdOk, 5280, 2550, 1380, 420);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Acepta_Concepto(); });
    platform::watchKeyPresses();
    // The filter sits on both the box and the dialog: Enter is taken from the box, and F6 from
    // whichever of the two receives it.
    Text1->installEventFilter(this);
    installEventFilter(this);
    platform::resizeTwips(this, 6780, 3100);
}

void frmLCon::Acepta_Concepto()
{
    m_aceptado = true;
    accept();
}

bool frmLCon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter accepts instead of starting a new line. Pasted text can still bring line breaks,
        // which Edita turns into spaces.
        if (watched == Text1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Acepta_Concepto();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F6) {
            // The release is used up in both cases, but it accepts only when ownKeyRelease agrees
            // that it belongs to this window.
            if (platform::ownKeyRelease(k, this))
                Acepta_Concepto();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString frmLCon::Edita(const QString& texto, QWidget* parent)
{
    frmLCon w(parent);
    w.Text1->setPlainText(texto);
    w.Text1->moveCursor(QTextCursor::End);
    Basico::Centra_Formulario(&w);
    g_frmLConVisible = true;
    w.exec();
    g_frmLConVisible = false;
    // Line breaks cannot live in a concept.
    return w.m_aceptado ? w.Text1->toPlainText().replace(u'\n', u' ') : texto;
}

bool frmLCon::Visible()
{
    return g_frmLConVisible;
}
