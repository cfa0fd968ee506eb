#include "platform/windows/lazy_text_edit.h"

#include <QTextEdit>

namespace platform {

LazyTextEdit::LazyTextEdit(QWidget* parent)
    : QWidget(parent)
{
    // Takes its place in the tab order before the editor exists.
    setFocusPolicy(Qt::StrongFocus);
}

QString LazyTextEdit::toPlainText() const
{
    return m_editor ? m_editor->toPlainText() : m_text;
}

void LazyTextEdit::setPlainText(const QString& text)
{
    if (m_editor)
        m_editor->setPlainText(text);
    else
        m_text = text;
}

void LazyTextEdit::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_vertical = policy;
    if (m_editor)
        m_editor->setVerticalScrollBarPolicy(policy);
}

QTextEdit* LazyTextEdit::editor()
{
    if (m_editor)
        return m_editor;
    auto* editor = new QTextEdit(this);
    editor->setObjectName(objectName());
    editor->setVerticalScrollBarPolicy(m_vertical);
    editor->setGeometry(rect());
    editor->setPlainText(m_text);
    m_text.clear();
    // Right after the box in the tab order (a child made later would go to the chain's end),
    // then the box hands its focus on.
    QWidget::setTabOrder(this, editor);
    const bool enfocado = hasFocus();
    setFocusProxy(editor);
    m_editor = editor;
    editor->show();
    if (enfocado)
        editor->setFocus(Qt::OtherFocusReason);
    return editor;
}

void LazyTextEdit::setVisible(bool visible)
{
    if (visible)
        editor();
    QWidget::setVisible(visible);
}

void LazyTextEdit::showEvent(QShowEvent* event)
{
    editor();
    QWidget::showEvent(event);
}

void LazyTextEdit::resizeEvent(QResizeEvent* event)
{
    if (m_editor)
        m_editor->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace platform
