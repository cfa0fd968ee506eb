/*
 * Asks a yes/no question unless YesNoMem already holds an answer for the same message and title.
 * Pregunta looks for that answer first; without one it builds the window, has prepara fill it and
 * runs it modally, and responde records the choice and closes it. prepara has to come before exec,
 * since iRetorno and iEnfoque start at 0, which is neither answer. Grabar_Antes_Imprimir builds on
 * Pregunta to decide between saving, printing and doing neither.
 */
#include "dialogs/windows/frmYesNoMem.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "foundation/ConfGral_ajustes.h"
#include "platform/messages.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/key_presses.h"

frmYesNoMem::frmYesNoMem(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmYesNoMem"));
    // No close box: the question is answered with its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32));
    picture1->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(QFont(QStringLiteral("Verdana"), 9));
    // Plain text shows the message literally, and responde later reads this same text back to
    // store the answer under it.
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setWordWrap(true);
    m_label1->setMinimumSize(393, 89);
    m_label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_check1 = new QCheckBox(QStringLiteral("&No volver a preguntar"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Sí"), QStyle::SP_DialogYesButton);
    m_command1 = Basico::botonImagen(this, QStringLiteral("Command1"), QStringLiteral("No"), QStyle::SP_DialogNoButton);
    setTabOrder(m_command2, m_command1);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(picture1);
    arriba->addWidget(m_label1, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(m_check1);
    abajo->addStretch();
    abajo->addWidget(m_command2);
    abajo->addWidget(m_command1);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(abajo);

    connect(m_command2, &QPushButton::clicked, this, [this] { responde(1); });
    connect(m_command1, &QPushButton::clicked, this, [this] { responde(2); });

    // Arrows move the focus mark between the answers; Enter gives the marked one, S and N
    // answer Sí and No as in every other question; Esc answers nothing.
    auto* teclas = new form_support::FormKeys(this);
    for (int flecha : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        teclas->onRelease(flecha, [this] { cambiaEnfoque(); });
    teclas->onPress(Qt::Key_Escape, [] {});
    teclas->onPress(Qt::Key_Return, [this] { responde(iEnfoque); });
    teclas->onPress(Qt::Key_S, [this] { responde(1); });
    teclas->onPress(Qt::Key_N, [this] { responde(2); });
}

void frmYesNoMem::prepara(const QString& Mensaje, const QString& Encabezado, int Defecto)
{
    m_label1->setText(Mensaje);
    setWindowTitle(Encabezado);
    // Any default but 2 counts as yes: 0 gives 1. The value set here is also what Pregunta returns
    // when the window closes unanswered and Al_Cerrar is 0.
    iRetorno = Defecto == 2 ? 2 : 1;
    iEnfoque = iRetorno;
    (iEnfoque == 1 ? m_command2 : m_command1)->setFocus();
}

void frmYesNoMem::responde(int valor)
{
    // Message and title together identify the stored answer, so they must still be exactly what
    // Pregunta looked up. A "no" is remembered just like a "yes".
    if (m_check1->isChecked())
        YesNoMem::Graba_Respuesta(m_label1->text(), windowTitle(), valor);
    iRetorno = valor;
    // Accepted means that an answer was given, even a "no"; Pregunta relies on this to tell it
    // from a closed window.
    accept();
}

void frmYesNoMem::cambiaEnfoque()
{
    // With two answers every arrow does the same: 1 becomes 2 and 2 becomes 1. iEnfoque moves
    // along with the focus because Enter answers with it.
    iEnfoque = iEnfoque == 1 ? 2 : 1;
    (iEnfoque == 1 ? m_command2 : m_command1)->setFocus();
    QCoreApplication::processEvents();
}

int frmYesNoMem::Pregunta(const QString& Mensaje, const QString& Encabezado, int Defecto, int Al_Cerrar)
{
    if (const int guardada = YesNoMem::Preguntado(Mensaje, Encabezado))
        return guardada;
    frmYesNoMem ventana(Basico::ventanaDialogos());
    ventana.prepara(Mensaje, Encabezado, Defecto);
    Basico::Centra_Formulario(&ventana);
    // Named so that it lives until the function returns and so spans the whole of exec.
    const platform::QuestionKeys teclas;
    // With Defecto 1 and Al_Cerrar 2, closing unanswered gives 2; with Al_Cerrar 0 it gives the
    // preset 1.
    if (ventana.exec() != QDialog::Accepted && Al_Cerrar != 0)
        return Al_Cerrar;
    return ventana.iRetorno;
}

frmYesNoMem::Antes_Imprimir frmYesNoMem::Grabar_Antes_Imprimir(bool pregunta, bool cambiado, bool nuevo)
{
    if (ConfGral::Graba_Antes_Imprimir())
        return Antes_Imprimir::Grabar;
    // A changed or new document goes on to the question even when pregunta is false.
    if (!pregunta && !cambiado && !nuevo)
        return Antes_Imprimir::Imprimir;
    const QString& texto = Preguntas_Recordadas::Grabar_Antes_Imprimir;
    const QString& titulo = Preguntas_Recordadas::Titulo;
    // Read before Pregunta, which may store an answer itself; read afterwards, a "no" ticked just
    // now would look like an old one and bring up the message below.
    const bool recordada = YesNoMem::Preguntado(texto, titulo) != 0;
    if (Pregunta(texto, titulo, 1) == 1)
        return Antes_Imprimir::Grabar;
    if (!cambiado && !nuevo)
        return Antes_Imprimir::Imprimir;
    if (recordada)
        platform::msgBox(nuevo ? QStringLiteral("El documento no está grabado. Grábelo antes de imprimirlo.")
                               : QStringLiteral("El documento tiene cambios sin grabar. Grábelo antes de imprimirlo."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, titulo);
    // The caller must neither save nor print.
    return Antes_Imprimir::Nada;
}
