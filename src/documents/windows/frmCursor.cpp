/*
 * Asks one yes/no question in a modal dialog and stores the answer. Entrar builds the dialog on
 * the stack and blocks in exec(); each button puts its answer in boModo_Automatico and accepts.
 * QDialog routes accept() and reject() alike through done(), so the override there is the one
 * place that hands the flag to Cursor::Graba_Modo. The flag starts as false, so Escape or the
 * title bar's close button stores "no".
 */
#include "documents/windows/frmCursor.h"

#include <QLabel>
#include <QPushButton>

#include "documents/Cursor.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"

frmCursor::frmCursor(QWidget* parent)
    : QDialog(parent)
{
    using form_support::named;
    setObjectName(QStringLiteral("frmCursor"));
    setWindowTitle(QStringLiteral("Configuración del recorrido del cursor"));
    const QString salto = QStringLiteral("\r\n\r\n");
    Label6 = named<QLabel>(this, QStringLiteral("Label6"),
                           QStringLiteral("     Al leer un artículo con el lector de barras, este puede ser incorporado "
                                          "automáticamente al ticket, leer el lector el siguiente artículo y proseguir "
                                          "así. De esta manera  el proceso de introducción de artículos se efectúa muy "
                                          "rápidamente.")
                               + salto
                               + QStringLiteral("     Por el contrario, si frecuentemente incorpora un artículo para a "
                                                "continuación indicar sus unidades, o si no posee lector de barras, no "
                                                "será conveniente utilizar el modo totalmente automático.")
                               + salto
                               + QStringLiteral("    ¿ Desea, según lo anterior, utilizar el modo totalmente automático ? "
                                                "(En caso de duda indique que no)"));
    Label6->setWordWrap(true);
    platform::setGeometryTwips(Label6, 240, 120, 7200, 2900);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"),
                           QStringLiteral("También podrá cambiar más tarde el modo a utilizar desde: Configuraciones > "
                                          "Recorrido del cursor"));
    Label1->setWordWrap(true);
    platform::setGeometryTwips(Label1, 240, 3100, 7200, 450);
    Command1 = named<QPushButton>(this, QStringLiteral("Command1"),
                                  QStringLiteral("&Sí , deseo utilizar el modo totalmente automático"));
    platform::setGeometryTwips(Command1, 240, 3650, 7200, 450);
    Command2 = named<QPushButton>(this, QStringLiteral("Command2"),
                                  QStringLiteral("&No, prefiero indicar siempre la cantidad de cada artículo a introducir."));
    platform::setGeometryTwips(Command2, 240, 4200, 7200, 450);
    // The flag is set before accept(), because accept() runs done() at once and done() writes
    // whatever the flag holds then.
    connect(Command1, &QPushButton::clicked, this, [this] {
        boModo_Automatico = true;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        boModo_Automatico = false;
        accept();
    });
    // The 7200 wide controls start at 240, so a width of 7680 leaves the same 240 on the right
    // (240 + 7200 + 240).
    platform::resizeTwips(this, 7680, 4900);
}

void frmCursor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Set on showing, so Enter pressed straight away answers "no", the choice the text advises
    // when in doubt.
    Command2->setDefault(true);
    Command2->setFocus();
}

void frmCursor::done(int r)
{
    // Every way of closing writes the answer: closing without one is "no".
    Cursor::Graba_Modo(boModo_Automatico);
    // The base call comes last: it hides the dialog and ends the exec() in Entrar.
    QDialog::done(r);
}

void frmCursor::Entrar(QWidget* parent)
{
    frmCursor w(parent);
    w.boModo_Automatico = false;
    Basico::Centra_Formulario(&w);
    w.exec();
}
