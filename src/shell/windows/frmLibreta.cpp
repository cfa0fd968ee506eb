#include "shell/windows/frmLibreta.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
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
    // Lines wrap at the box's width, and a long line is held in pieces (Libreta::Vista_Notas):
    // one line of megabytes is never laid out whole.
    m_text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::resizeTwips(m_text1, 6735, 3375);
    m_text1->setMinimumSize(m_text1->size());
    Pon_Notas(Libreta::Lee_Notas());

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

namespace {
// A piece of a long line that goes on from the block before. (Enter typed in a block keeps its
// state on the first half: the mark stays where the line was joined.)
constexpr int kContinuaLibreta = 1;
} // namespace

void frmLibreta::Pon_Notas(const QString& texto)
{
    const std::vector<Libreta::Linea_Vista> lineas = Libreta::Vista_Notas(texto);
    QString vista;
    vista.reserve(texto.size() + qsizetype(lineas.size()));
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (i > 0)
            vista += u'\n';
        vista += lineas[i].texto;
    }
    m_text1->setPlainText(vista);
    QTextBlock bloque = m_text1->document()->firstBlock();
    for (size_t i = 0; i < lineas.size() && bloque.isValid(); ++i, bloque = bloque.next())
        bloque.setUserState(i > 0 && lineas[i - 1].sigue ? kContinuaLibreta : -1);
}

QString frmLibreta::Notas() const
{
    std::vector<Libreta::Linea_Vista> lineas;
    for (QTextBlock b = m_text1->document()->firstBlock(); b.isValid(); b = b.next())
        lineas.push_back({b.text(), b.next().isValid() && b.next().userState() == kContinuaLibreta});
    return Libreta::Une_Vista(lineas);
}

void frmLibreta::Guarda()
{
    // A failed write is told and the window stays open with the edits.
    if (!Libreta::Graba_Notas(Notas())) {
        platform::aviso(QStringLiteral("No se pudieron guardar las anotaciones en libreta.txt."));
        return;
    }
    form_support::closeForm(this);
}
