/*
 * Edits the two separators in a small modal dialog. The constructor builds the boxes and fills
 * them through ConfSep::Lee_Separadores; Graba hands their texts to ConfSep::Graba_Separadores and
 * closes the window when that succeeds. Escape and the exit button leave without writing.
 */
#include "dialogs/windows/frmConfSep.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

#include "dialogs/ConfSep.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"

frmConfSep::frmConfSep(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfSep"));
    setWindowTitle(QStringLiteral("Configuración formato de monedas"));

    m_mil = new QLineEdit(this);
    m_mil->setObjectName(QStringLiteral("txtMil"));
    m_dec = new QLineEdit(this);
    m_dec->setObjectName(QStringLiteral("txtDec"));
    auto* formulario = new QFormLayout;
    // Builds both rows alike. The ampersand in the text marks the shortcut letter, and the buddy
    // makes that shortcut move the focus to the box.
    for (const auto& [campo, nombre, texto] :
         {std::tuple{m_mil, "Label1", "&Símbolo separación miles:"},
          std::tuple{m_dec, "Label2", "&Símbolo separación decimal:"}}) {
        campo->setMaximumWidth(40);
        auto* etiqueta = new QLabel(QString::fromUtf8(texto), this);
        etiqueta->setObjectName(QString::fromLatin1(nombre));
        etiqueta->setBuddy(campo);
        formulario->addRow(etiqueta, campo);
    }

    const auto [cmdOk, command7, botones] =
        form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(formulario);
    columna->addLayout(botones);

    connect(cmdOk, &QPushButton::clicked, this, &frmConfSep::Graba);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    Basico::resaltaCampos(this, false);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    // F6 takes the same path as the accept button, including the message on failure.
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });

    const ConfSep::Separadores separadores = ConfSep::Lee_Separadores();
    m_mil->setText(separadores.Miles);
    m_dec->setText(separadores.Decimal);
}

// The window lives on the stack: exec() blocks until it closes, and it is destroyed on return.
void frmConfSep::Entrar(QWidget* parent)
{
    frmConfSep ventana(parent);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

void frmConfSep::Graba()
{
    if (!ConfSep::Graba_Separadores({m_mil->text(), m_dec->text()})) {
        platform::aviso(QStringLiteral("No se ha podido grabar la configuración de los separadores (\"%1\").")
                            .arg(ConfSep::Fichero()));
        // Returning before accept() keeps the typed separators in the boxes for another try.
        return;
    }
    accept();
}
