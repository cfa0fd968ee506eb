#include "dialogs/windows/frmYesNoMem.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/YesNoMem.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/teclas.h"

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

    // Arrows move the focus mark between the answers; Enter and Esc answer nothing.
    auto esFlecha = [](int tecla) {
        return tecla == Qt::Key_Left || tecla == Qt::Key_Up || tecla == Qt::Key_Right || tecla == Qt::Key_Down;
    };
    new Basico::TeclasVentana(
        this,
        [esFlecha](QKeyEvent* tecla) {
            return esFlecha(tecla->key()) || tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_Return
                || tecla->key() == Qt::Key_Enter;
        },
        [this, esFlecha](QKeyEvent* tecla) {
            if (!esFlecha(tecla->key()))
                return false;
            cambiaEnfoque();
            return true;
        });
}

void frmYesNoMem::prepara(const QString& Mensaje, const QString& Encabezado, int Defecto)
{
    m_label1->setText(Mensaje);
    setWindowTitle(Encabezado);
    iRetorno = Defecto == 2 ? 2 : 1;
    iEnfoque = iRetorno;
    (iEnfoque == 1 ? m_command2 : m_command1)->setFocus();
}

void frmYesNoMem::responde(int valor)
{
    if (m_check1->isChecked())
        YesNoMem::Graba_Respuesta(m_label1->text(), windowTitle(), valor);
    iRetorno = valor;
    accept();
}

void frmYesNoMem::cambiaEnfoque()
{
    iEnfoque = iEnfoque == 1 ? 2 : 1;
    (iEnfoque == 1 ? m_command2 : m_command1)->setFocus();
    QCoreApplication::processEvents();
}

int frmYesNoMem::Pregunta(const QString& Mensaje, const QString& Encabezado, int Defecto)
{
    if (const int guardada = YesNoMem::Preguntado(Mensaje, Encabezado))
        return guardada;
    frmYesNoMem ventana(Basico::ventanaPrincipal());
    ventana.prepara(Mensaje, Encabezado, Defecto);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    return ventana.iRetorno;
}
