#include "shell/windows/frmPassword.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/messages.h"
#include "shell/Password.h"
#include "shell/windows/ventanas_acceso.h"

frmPassword* frmPassword::Entrar()
{
    static QPointer<frmPassword> ventana;
    if (!ventana) {
        ventana = new frmPassword;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    ventana->show();
    ventana->activateWindow();
    return ventana;
}

frmPassword::frmPassword(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));

    Label1 = new QLabel(QStringLiteral("&Password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Text1);
    Label2 = new QLabel(QStringLiteral("&Reintroduzca el Password:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Label2->setBuddy(Text2);
    Command1 = Ventanas::boton(this, QStringLiteral("Command1"), QStringLiteral("Aceptar (F6)"), QStyle::SP_DialogApplyButton);
    Command2 = Ventanas::boton(this, QStringLiteral("Command2"), QStringLiteral("Salir (Esc)"), QStyle::SP_DialogCancelButton);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command1);
    botones->addWidget(Command2);
    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(Label1, 0, 0);
    rejilla->addWidget(Text1, 0, 1);
    rejilla->addWidget(Label2, 1, 0);
    rejilla->addWidget(Text2, 1, 1);
    rejilla->addLayout(botones, 2, 0, 1, 2);

    connect(Command1, &QPushButton::clicked, this, &frmPassword::Graba_Password);
    connect(Command2, &QPushButton::clicked, this, &frmPassword::reject);
    Ventanas::teclasAlSoltar(this, [this] { Graba_Password(); }, [this] { reject(); });
}

void frmPassword::showEvent(QShowEvent* evento)
{
    Ventanas::restauraPuntero();
    QDialog::showEvent(evento);
}

void frmPassword::Graba_Password()
{
    if (Text1->text() != Text2->text()) {
        platform::msgBox(QStringLiteral("Los password no coinciden. Introdúzcalos de nuevo."));
        Text1->clear();
        Text2->clear();
        Text1->setFocus();
        return;
    }
    if (!Password::Graba_Password(Text1->text())) {
        platform::aviso(QStringLiteral("No se pudo guardar el password del programa (pass.int)."));
        return;
    }
    Text1->clear();
    Text2->clear();
    accept();
}
