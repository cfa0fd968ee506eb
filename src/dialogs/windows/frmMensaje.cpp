/*
 * Shows a text in an independent window and prints it on request. The opener writes into
 * txtMensaje; imprime reads the same box back, so what is printed is its content at that moment,
 * including anything the user has edited.
 */
#include "dialogs/windows/frmMensaje.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

frmMensaje::frmMensaje(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMensaje"));
    setWindowTitle(QStringLiteral("Error"));
    // Closing destroys the window, so it has to be created with new, and an opener must not keep a
    // plain pointer to it after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    txtMensaje = new QPlainTextEdit(this);
    txtMensaje->setObjectName(QStringLiteral("txtMensaje"));
    txtMensaje->setFont(QFont(QStringLiteral("Tahoma"), 9));
    txtMensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMensaje->setMinimumSize(363, 81);
    auto* command26 = Basico::botonImagen(this, QStringLiteral("Command26"), QStringLiteral("Imprimir"), QStyle::SP_FileIcon);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(command26);
    botones->addStretch();
    botones->addWidget(cmdOk);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(txtMensaje, 1);
    todo->addLayout(botones);

    connect(command26, &QPushButton::clicked, this, &frmMensaje::imprime);
    connect(cmdOk, &QPushButton::clicked, this, &QWidget::close);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { close(); });
}

void frmMensaje::imprime()
{
    // A named local lives until the method returns, so the job name object is still there when
    // endDoc runs.
    const platform::PrintJobName trabajo(QStringLiteral("Mensaje"));
    platform::beforePrint();
    platform::Printer& impresora = platform::printer();
    impresora.print(txtMensaje->toPlainText());
    // endDoc finishes the job and reports failure as false; the window stays open either way, so
    // the user can print again.
    if (!impresora.endDoc())
        platform::aviso(QStringLiteral("No se pudo imprimir el mensaje."));
}
