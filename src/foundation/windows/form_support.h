#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QMdiArea;
class QPushButton;
class QWidget;

// Small helpers shared by the settings windows: the window-level key preview, the focus
// highlight of text boxes, centring, closing and the picture buttons.
namespace form_support {

// Sees the keys of a window before its controls do (the window's key preview): installed on
// the window and on every widget inside it. A key bound to a release runs when it is released
// after its press was seen here (a key that closed a message box does not act again on the
// window below); its press is swallowed so that no control acts on it.
class FormKeys : public QObject {
public:
    explicit FormKeys(QWidget* form);
    void onPress(int key, std::function<void()> action);
    void onRelease(int key, std::function<void()> action);
    // Watches the widgets added to the window since (controls created at run time).
    void watchChildren();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    QHash<int, std::function<void()>> m_press;
    QHash<int, std::function<void()>> m_release;
    int m_pressed = 0;
};

// A text box that gets the focus selects its whole text and turns light yellow; it turns white
// again when it loses the focus. Applies to every line edit inside `form`.
void highlightTextBoxesOnFocus(QWidget* form);

// Centres a window over its parent (for a child window, in the parent's area).
void centerInParent(QWidget* form);

// Shows a new window without waiting, centred, as a child window of `area` when one is given.
void showForm(QWidget* form, QMdiArea* area);
// Brings an open window (with its frame) to the front.
void bringToFront(QWidget* form);

// Closes a window; a child window closes its frame too.
void closeForm(QWidget* form);

// The accept and close picture buttons: "Aceptar" with a green tick (F6), "Salir" with a red
// cross (Esc).
QPushButton* acceptButton(QWidget* parent, const QString& name);
QPushButton* exitButton(QWidget* parent, const QString& name);

} // namespace form_support
