/*
 * Runs a one-field modal prompt and returns what was typed. The static Password builds the dialog
 * on the stack, blocks in exec and reads Respuesta afterwards; Acepta, reached by the button,
 * Return or F6, is the one place that fills it.
 */
#include "shell/windows/frmPassword2.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "shell/windows/ventanas_acceso.h"

QString frmPassword2::Password(const QString& Mensaje, QWidget* parent)
{
    frmPassword2 ventana(parent);
    ventana.Label1->setText(Mensaje);
    // The result code is not needed: Respuesta stays empty unless Acepta ran. An accepted empty
    // box gives the same empty string.
    ventana.exec();
    return ventana.respuesta();
}

frmPassword2::frmPassword2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword2"));
    setWindowTitle(QStringLiteral("Introducción de Password"));
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtPassword = Ventanas::cajaPassword(this, QStringLiteral("txtPassword"));
    cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Label1);
    columna->addWidget(txtPassword);
    columna->addWidget(cmdOk, 0, Qt::AlignRight);

    connect(cmdOk, &QPushButton::clicked, this, &frmPassword2::Acepta);
    auto* teclas = new form_support::FormKeys(this);
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_F6)})
        teclas->onRelease(tecla, [this] { Acepta(); });
    Basico::resaltaCampos(this, false, Basico::Campos::CajasDeTexto);
    txtPassword->setFocus();
}

void frmPassword2::changeEvent(QEvent* evento)
{
    // Coming back from another window puts the cursor in the box again, whatever had the focus
    // before.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        txtPassword->setFocus();
    QDialog::changeEvent(evento);
}

void frmPassword2::Acepta()
{
    Respuesta = txtPassword->text();
    txtPassword->clear();
    accept();
}
