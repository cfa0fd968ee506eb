#include "shell/windows/frmLibreta.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "platform/messages.h"
#include "platform/windows/twips.h"
#include "shell/Libreta.h"

namespace {
QPointer<frmLibreta> g_ventanaLibreta;
}

frmLibreta::frmLibreta(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLibreta"));
    setWindowTitle(QStringLiteral("Anotaciones"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFont(QFont(QStringLiteral("Verdana"), 9));
    m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::resizeTwips(m_text1, 6735, 3375);
    m_text1->setMinimumSize(m_text1->size());
    m_text1->setPlainText(Libreta::Lee_Notas());

    const auto [command1, command2, botones] =
        form_support::acceptExitRow(this, QStringLiteral("Command1"), QStringLiteral("Command2"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(m_text1);
    columna->addLayout(botones);
    columna->setSizeConstraint(QLayout::SetFixedSize);

    connect(command1, &QPushButton::clicked, this, &frmLibreta::Guarda);
    connect(command2, &QPushButton::clicked, this, [this] { form_support::closeForm(this); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Guarda(); });
    teclas->onRelease(Qt::Key_Escape, [this] { form_support::closeForm(this); });
}

frmLibreta* frmLibreta::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_ventanaLibreta, area);
}

void frmLibreta::Guarda()
{
    // A failed write is told and the window stays open with the edits.
    if (!Libreta::Graba_Notas(m_text1->toPlainText())) {
        platform::aviso(QStringLiteral("No se pudieron guardar las anotaciones en libreta.txt."));
        return;
    }
    form_support::closeForm(this);
}
