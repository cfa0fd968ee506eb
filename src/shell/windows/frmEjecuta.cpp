/*
 * Edits the command line that is run at start. Entrar opens the single window and fills the box
 * from storage; Graba_Ejecuta hands the text back to the Ejecuta functions and closes the window
 * only when they report success. The window deletes itself on closing, and the guarded pointer
 * then turns null, so the next Entrar counts as a new opening.
 */
#include "shell/windows/frmEjecuta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "foundation/windows/form_support.h"
#include "platform/windows/twips.h"
#include "shell/Ejecuta.h"

namespace {
QPointer<frmEjecuta> g_frmEjecuta;
}

frmEjecuta::frmEjecuta(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEjecuta"));
    setWindowTitle(QStringLiteral("Ejecución al inicio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    platform::resizeTwips(this, 5430, 1590);
    setFixedSize(size());

    auto* label1 = form_support::named<QLabel>(this, QStringLiteral("Label1"),
                                               QStringLiteral("Al iniciar el programa, ejecutar:"));
    QFont negrita = font();
    negrita.setBold(true);
    label1->setFont(negrita);
    platform::setGeometryTwips(label1, 120, 120, 4215, 240);
    m_text1 = form_support::named<QLineEdit>(this, QStringLiteral("Text1"));
    m_text1->setFont(QFont(QStringLiteral("Verdana"), 9.75));
    platform::setGeometryTwips(m_text1, 120, 360, 5175, 375);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    platform::setGeometryTwips(cmdOk, 2040, 960, 1590, 510);
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(command7, 3705, 960, 1590, 510);

    connect(cmdOk, &QPushButton::clicked, this, &frmEjecuta::Graba_Ejecuta);
    connect(command7, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    // F6 and both Enter keys take the same route as the accept button, so a refused line keeps the
    // window open here too.
    teclas->onRelease(Qt::Key_F6, [this] { Graba_Ejecuta(); });
    teclas->onRelease(Qt::Key_Return, [this] { Graba_Ejecuta(); });
    teclas->onRelease(Qt::Key_Enter, [this] { Graba_Ejecuta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmEjecuta* frmEjecuta::Entrar(QMdiArea* area)
{
    // Read before showSingle, which receives the pointer by reference and may fill it.
    const bool nueva = !g_frmEjecuta;
    frmEjecuta* ventana = form_support::showSingle(g_frmEjecuta, area, [nueva](frmEjecuta* f) {
        // Only a new window is loaded from storage. Calling Entrar again while it is open must not
        // overwrite what the user has typed.
        if (nueva)
            f->m_text1->setText(Ejecuta::Lee_Ejecuta());
    });
    // Done outside the callback, so the box gets the focus whether the window is new or already
    // open.
    ventana->m_text1->setFocus();
    return ventana;
}

// A refused line stays in the box.
void frmEjecuta::Graba_Ejecuta()
{
    if (Ejecuta::Graba_Ejecuta(m_text1->text()))
        form_support::closeForm(this);
}
