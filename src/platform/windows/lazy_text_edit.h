#pragma once
#include <QString>
#include <QWidget>

class QTextEdit;

namespace platform {

// A multi-line text box whose editor (a QTextEdit with its document and layout) is made when the
// box is first shown, focused or asked for it; until then the box keeps its plain text itself. A
// window that shows it for some of its documents only pays for it once one of those is shown.
// The editor fills the box, takes its name and its place in the tab order, and is its focus proxy.
class LazyTextEdit final : public QWidget {
public:
    explicit LazyTextEdit(QWidget* parent = nullptr);

    QString toPlainText() const;
    void setPlainText(const QString& text);
    void clear() { setPlainText(QString()); }
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    // The editor, made now if it is not yet.
    QTextEdit* editor();
    bool hasEditor() const { return m_editor != nullptr; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextEdit* m_editor = nullptr;
    QString m_text;
    Qt::ScrollBarPolicy m_vertical = Qt::ScrollBarAsNeeded;
};

} // namespace platform
