#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

namespace platform {
class Grid;
}

class QHBoxLayout;
class QMdiArea;
class QPushButton;
class QWidget;

// Small helpers shared by the windows: the window-level key preview, showing and closing
// windows, and the accept and exit picture buttons. The focus highlight is
// Basico::resaltaCampos (campos_ventana.h); centring is Basico::Centra_Formulario
// (formularios.h).
namespace form_support {

// Sees the keys of a window before its controls do (the window's key preview): installed on
// the window and on every widget inside it. A key bound to a release runs when it is released
// after the window took its press (platform::ownKeyRelease: a key that closed a message box does
// not act again on the window below); its press is swallowed so that no control acts on it.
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
};

// Shows a new window without waiting, as a child window of `area` when one is given, centred
// in the main window's inner area.
void showForm(QWidget* form, QMdiArea* area);
// Brings an open window (with its frame) to the front.
void bringToFront(QWidget* form);

// A window of a single-instance kind: the open one is brought to the front; otherwise a new one
// is made and shown as showForm does.
template <class T>
T* showSingle(QPointer<T>& instance, QMdiArea* area)
{
    if (instance) {
        bringToFront(instance);
        return instance;
    }
    instance = new T;
    showForm(instance, area);
    return instance;
}

// The same, with `prepare` run on the window, new or open, before it is shown (a new one) and
// brought to the front.
template <class T, class Prepare>
T* showSingle(QPointer<T>& instance, QMdiArea* area, Prepare prepare)
{
    const bool isNew = !instance;
    if (isNew)
        instance = new T;
    prepare(instance.data());
    if (isNew)
        showForm(instance, area);
    bringToFront(instance);
    return instance;
}

// Closes a window; a child window closes its frame too.
void closeForm(QWidget* form);

// The accept and close picture buttons: "Aceptar" with a green tick (F6), "Salir" with a red
// cross (Esc).
QPushButton* acceptButton(QWidget* parent, const QString& name);
QPushButton* exitButton(QWidget* parent, const QString& name);

// The accept and exit buttons side by side at the right of a row of their own.
struct AcceptExitRow {
    QPushButton* accept;
    QPushButton* exit;
    QHBoxLayout* row;   // not yet in a layout
};
AcceptExitRow acceptExitRow(QWidget* parent, const QString& acceptName, const QString& exitName);

// The four buttons between two lists, upper and lower: "Todos &Abajo" (Command4), down
// (Picture2), up (Picture1) and "Todos &Arriba" (Command3). `down(row)` and `up(row)` move the
// given row (1-based) of the upper or lower list into the other; `upperRows`/`lowerRows` say
// how many rows each holds. An arrow with no row chosen says "Ha de seleccionar una línea a
// pasar.".
struct TwoListMoves {
    platform::Grid* upper;
    platform::Grid* lower;
    std::function<int()> upperRows;
    std::function<int()> lowerRows;
    std::function<void(int)> down;
    std::function<void(int)> up;
};
QHBoxLayout* twoListButtons(QWidget* parent, const TwoListMoves& moves);

// Enter pressed in `field` moves the focus to `next`; the key goes on to the window's own keys.
void enterMovesFocus(QWidget* field, QWidget* next);

// A new child widget of `parent` with its object name; `args` come before the parent in the
// widget's constructor (a label's text).
template <class W, class... Args>
W* named(QWidget* parent, const QString& name, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace form_support
