#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Driving windows in tests: controls found by name, clicks and keys sent as events, and
// actions run on a modal dialog from inside its own event loop.
namespace testing_support {

// The control of that name inside a window (the test fails when there is none).
template <class T = QWidget>
T* control(QWidget* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

// The texts of a list's entries, in order.
inline QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A left click: a button is clicked; any other widget gets a press and a release at its centre.
inline void click(QWidget* widget)
{
    if (!widget)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A double click on an entry of a list.
inline void doubleClick(QListWidget* list, int row)
{
    if (!list || !list->item(row))
        return;
    QWidget* viewport = list->viewport();
    const QPointF centre = QRectF(list->visualItemRect(list->item(row))).center();
    const QPointF global = viewport->mapToGlobal(centre);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, centre, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
}

// One key event, a press or a release, sent to a widget.
inline void keyEvent(QWidget* widget, QEvent::Type type, int keyCode, const QString& text = QString())
{
    if (!widget)
        return;
    QKeyEvent event(type, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// A key pressed and released on a widget (the control that has the focus, as a rule).
inline void key(QWidget* widget, int keyCode, const QString& text = QString())
{
    keyEvent(widget, QEvent::KeyPress, keyCode, text);
    keyEvent(widget, QEvent::KeyRelease, keyCode, text);
}

// A focus arriving at (FocusIn) or leaving (FocusOut) a widget, for that reason.
inline void focusEvent(QWidget* widget, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    if (!widget)
        return;
    QFocusEvent event(type, reason);
    QApplication::sendEvent(widget, &event);
}

// Deletes the windows closed so far (their deferred deletion).
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs an action on the modal dialog once it is shown, from inside the dialog's event loop.
// A dialog still open after the action is a failure, and is closed so that the test goes on.
// The action is dropped when this object ends before a dialog was shown.
class ModalAction {
public:
    explicit ModalAction(std::function<void(QWidget*)> action)
        : m_action(std::move(action))
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { run(); });
        m_timer.start(0);
    }
    bool ran() const { return m_ran; }

private:
    void run()
    {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        // A progress window of long work comes and goes by itself (it shows on a slow machine
        // only): the window to drive is the next one.
        if (dialog && dialog->objectName() == QLatin1String("frmAvance")) {
            m_timer.start(10);
            return;
        }
        // A window may let pending events run before it shows itself: look again later.
        if (!dialog && m_turns-- > 0) {
            m_timer.start(0);
            return;
        }
        if (!dialog) {
            ADD_FAILURE() << "no modal window shown";
            return;
        }
        m_ran = true;
        m_action(dialog);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "window still open: " << dialog->objectName().toStdString();
            if (auto* box = qobject_cast<QDialog*>(dialog.data()))
                box->done(QDialog::Rejected);   // also a message box that refuses to close
            else
                dialog->close();
        }
    }

    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    bool m_ran = false;
    int m_turns = 50;
};

} // namespace testing_support
