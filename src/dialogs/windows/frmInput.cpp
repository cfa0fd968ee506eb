/*
 * Asks for one text in a modal dialog and returns it to the caller. Entrar fills the question,
 * title and proposed value, runs exec and picks the result; acepta is the one place that stores
 * the text and marks it as accepted.
 */
#include "dialogs/windows/frmInput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"

frmInput::frmInput(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setWordWrap(true);
    m_label1->setMinimumSize(233, 57);
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFont(QFont(QStringLiteral("Verdana"), 9));
    m_text1->setFixedWidth(89);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    auto* command7 = form_support::exitButton(this, QStringLiteral("command7"));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(m_label1, 0, 0);
    rejilla->addWidget(m_text1, 0, 1, Qt::AlignTop);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(command7);
    rejilla->addLayout(botones, 1, 0, 1, 2);

    // Runs after the text box has been created, since it is given the window whose fields it
    // treats.
    Basico::resaltaCampos(this, false);
    connect(cmdOk, &QPushButton::clicked, this, &frmInput::acepta);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Return, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

void frmInput::acepta()
{
    // The text is copied out here, before the close; the other ways out leave m_aceptado false.
    m_aceptado = true;
    m_texto = m_text1->text();
    accept();
}

QString frmInput::Entrar(const QString& Pregunta, const QString& Cabecera, const QString& Valor)
{
    frmInput ventana(Basico::ventanaDialogos());
    ventana.m_label1->setText(Pregunta);
    ventana.setWindowTitle(Cabecera);
    ventana.m_text1->setText(Valor);
    Basico::Centra_Formulario(&ventana);
    ventana.m_text1->setFocus();
    ventana.exec();
    // The flag decides, not the text: with "10" proposed, typing "25" and Enter gives "25", Esc
    // gives "10", and an emptied box that is accepted gives an empty string.
    return ventana.m_aceptado ? ventana.m_texto : Valor;
}
