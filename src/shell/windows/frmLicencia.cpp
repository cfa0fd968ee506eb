/*
 * Shows the licence text in a modal window. The constructor loads the text and wires buttons and
 * keys to accept or reject, and Entrar blocks until one of them ends the window. Entrar drops the
 * result, so accepting and rejecting have the same effect for its caller.
 */
#include "shell/windows/frmLicencia.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"
#include "shell/Licencia.h"

frmLicencia::frmLicencia(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLicencia"));
    setWindowTitle(QStringLiteral("Licencia"));
    // CustomizeWindowHint turns off the default title bar buttons; just the title is asked for,
    // which leaves out the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFont(QFont(QStringLiteral("Verdana"), 9));
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::resizeTwips(m_text1, 6855, 5655);
    m_text1->setMinimumSize(m_text1->size());
    QString texto = Licencia::Texto_Licencia();
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text1->setPlainText(texto);

    const auto [cmdOk, command7, botones] =
        form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(m_text1);
    columna->addLayout(botones);
    // The layout holds the window at its preferred size, so the text box's minimum size above
    // decides how large the window is.
    columna->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { accept(); });
    // Enter accepts as at every step of a first start (what is typed in the text is never kept).
    teclas->onRelease(Qt::Key_Return, [this] { accept(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    // Keeps the focus off the text box, which was created first and would otherwise take the keys
    // typed.
    cmdOk->setFocus();
}

void frmLicencia::Entrar(QWidget* parent)
{
    // Without a parent the main window is used, so the dialog still has an owner.
    frmLicencia ventana(parent ? parent : Basico::ventanaPrincipal());
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}
