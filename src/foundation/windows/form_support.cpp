/*
 * Gives the program's windows their common behaviour: showing, focusing and closing them inside or
 * outside an MDI area, routing keys and building standard buttons. showForm sizes and places a
 * window, then hooks its frame so that Escape closes it and a hidden form takes the frame along.
 * FormKeys sees keys at the form and its child controls first; what it does not consume goes on,
 * and an Escape left unused can climb to the frame's filter. Both rely on the key watcher of
 * platform/windows/key_presses.h, which they start before installing their filters.
 */
#include "foundation/windows/form_support.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "foundation/windows/formularios.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/key_presses.h"

namespace form_support {

namespace {

// A tick or a cross drawn in the given colour.
QIcon markIcon(bool tick)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tick ? QColor(0, 150, 0) : QColor(200, 0, 0), 3));
    if (tick) {
        painter.drawLine(2, 9, 6, 13);
        painter.drawLine(6, 13, 14, 3);
    } else {
        painter.drawLine(3, 3, 13, 13);
        painter.drawLine(13, 3, 3, 13);
    }
    return QIcon(pixmap);
}

QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& text,
                           const QString& key, bool tick)
{
    QPushButton* button = Basico::botonImagen(parent, name, text, markIcon(tick));
    button->setToolTip(key);
    return button;
}

// Tells whether the watched object sits in a popup window, such as a combo box's open list; an
// object that is not a widget gives false.
bool inPopup(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

// Escape that no control of a window inside the main window's area took reaches the window's
// frame (it propagates there from the focused control, or the frame has the focus itself): on
// its release it closes that window, through the window's own close (which may ask first). A
// release whose press did not reach the frame closes nothing (the Escape that closed a message).
// A filter on each frame, so that the key watcher (an application filter) sees the press reach it.
class EscapeCierraVentana final : public QObject {
public:
    explicit EscapeCierraVentana(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("escapeCierraVentana"));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, but Escape with Shift, Ctrl or Alt is left to others.
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (!frame)
            return false;
        if (event->type() == QEvent::KeyRelease && platform::keyPressReached(key, frame))
            frame->close();
        // Press and release are both consumed at the frame, even when the release closes nothing.
        return true;
    }
};

void installEscapeCloses(QMdiSubWindow* frame)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    platform::watchKeyPresses();
    // One filter, owned by the application, serves all frames. It is looked up by object name
    // because the class declares no meta-object of its own, so the type alone would not tell it
    // from other children.
    auto* filter = app->findChild<EscapeCierraVentana*>(QStringLiteral("escapeCierraVentana"), Qt::FindDirectChildrenOnly);
    if (!filter)
        filter = new EscapeCierraVentana(app);
    // Calling this again for the same frame leaves a single filter, so one release cannot close it
    // twice.
    frame->removeEventFilter(filter);
    frame->installEventFilter(filter);
}

// A window of the area that closes or hides itself takes its frame with it: no empty frame stays.
class FrameFollowsForm final : public QObject {
public:
    FrameFollowsForm(QWidget* form, QMdiSubWindow* frame)
        : QObject(form), m_form(form), m_frame(frame)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // isHidden() is true only when the form itself was hidden. A Hide event that arrives
        // because the frame or the area was hidden leaves it false, and the frame is kept.
        if (watched == m_form && event->type() == QEvent::Hide && m_form->isHidden() && m_frame && m_frame->isVisible()) {
            QPointer<QWidget> form = m_form;
            QPointer<QMdiSubWindow> frame = m_frame;
            // Closing waits for the event loop, so the hide or close in progress finishes first.
            // The state is then tested again: a form shown again meanwhile keeps its frame, while
            // a destroyed one does not. With the frame as context, the timer is dropped if the
            // frame goes first.
            QTimer::singleShot(0, frame, [form, frame] {
                if (frame && frame->isVisible() && (!form || form->isHidden()))
                    frame->close();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_form;
    QPointer<QMdiSubWindow> m_frame;
};

// The first control of a window that takes the focus by Tab, else nullptr.
QWidget* firstFocusable(QWidget* form)
{
    // The focus chain is circular, so coming back to the form ends the search. isVisibleTo(form)
    // also accepts controls of a form that is not yet on screen.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

} // namespace

FormKeys::FormKeys(QWidget* form)
    : QObject(form)
    , m_form(form)
{
    platform::watchKeyPresses();
    watchChildren();
}

void FormKeys::onPress(int key, std::function<void()> action)
{
    // One action per key: registering the same key again replaces the earlier action.
    m_press.insert(key, std::move(action));
}

void FormKeys::onRelease(int key, std::function<void()> action)
{
    m_release.insert(key, std::move(action));
}

// Installs this filter on the form and its present descendants. Controls created later are not
// covered until this is called again, which is harmless for those already watched.
void FormKeys::watchChildren()
{
    m_form->removeEventFilter(this);
    m_form->installEventFilter(this);
    for (QWidget* child : m_form->findChildren<QWidget*>()) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
}

bool FormKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // An open list keeps its own keys: Return there picks an entry instead of running the form's
    // action.
    if (inPopup(watched))
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    int key = keyEvent->key();
    // The keypad's Enter counts as Return, so actions have to be registered under Qt::Key_Return
    // to be found.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const bool press = event->type() == QEvent::KeyPress;
    if (press && m_press.contains(key)) {
        // The action is copied out first, since running it may change the registrations or close
        // the form; no member is touched afterwards.
        const auto action = m_press.value(key);
        action();
        return true;
    }
    // For a release key the press is consumed as well, so the focused control does not act on it
    // before the action runs. The action itself runs only when platform::ownKeyRelease accepts the
    // release for this form.
    if (m_release.contains(key)) {
        if (!press && platform::ownKeyRelease(keyEvent, m_form)) {
            const auto action = m_release.value(key);
            action();
        }
        return true;
    }
    return false;
}

void showForm(QWidget* form, QMdiArea* area)
{
    // The size the window asks for, before its frame lays it out.
    form->ensurePolished();
    // A size set explicitly by the form wins; otherwise the layout decides.
    if (!form->testAttribute(Qt::WA_Resized) && form->layout())
        form->adjustSize();
    // Taken before addSubWindow, because the frame's layout may resize the form; Encaja_En_Area
    // receives it once the form is shown.
    const QSize deseado = form->size();
    if (area)
        area->addSubWindow(form);
    Basico::Centra_Formulario(form);
    form->show();
    if (area)
        Basico::Encaja_En_Area(form, deseado);
    if (QMdiSubWindow* sub = Basico::Subventana(form)) {
        installEscapeCloses(sub);
        new FrameFollowsForm(form, sub);
    }
    // The keys go to the new window: to the control it chose, its first control, or its frame.
    if (QMdiSubWindow* sub = Basico::Subventana(form)) {
        QWidget* focused = QApplication::focusWidget();
        // Focus already inside the frame, perhaps set while the form was being shown, is left
        // alone.
        if (!focused || !sub->isAncestorOf(focused)) {
            QWidget* target = form->focusWidget();
            // focusWidget() can return the form itself, which is not its own ancestor, so that
            // case also falls to the first Tab control.
            if (!target || !form->isAncestorOf(target))
                target = firstFocusable(form);
            if (target)
                target->setFocus(Qt::OtherFocusReason);
            else
                sub->setFocus(Qt::OtherFocusReason);
        }
    }
}

void bringToFront(QWidget* form)
{
    QWidget* frame = form;
    if (auto* sub = Basico::Subventana(form))
        frame = sub;
    frame->show();
    frame->raise();
    frame->activateWindow();
}

void closeForm(QWidget* form)
{
    // Closing the frame also asks the form to close, and a form that refuses keeps both open.
    if (auto* sub = Basico::Subventana(form))
        sub->close();
    else
        form->close();
}

QPushButton* acceptButton(QWidget* parent, const QString& name)
{
    return pictureButton(parent, name, QStringLiteral("Aceptar"), QStringLiteral("F6"), true);
}

QPushButton* exitButton(QWidget* parent, const QString& name)
{
    return pictureButton(parent, name, QStringLiteral("Salir"), QStringLiteral("Esc"), false);
}

AcceptExitRow acceptExitRow(QWidget* parent, const QString& acceptName, const QString& exitName)
{
    AcceptExitRow buttons {acceptButton(parent, acceptName), exitButton(parent, exitName), new QHBoxLayout};
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.accept);
    buttons.row->addWidget(buttons.exit);
    return buttons;
}

namespace {

// Moves the focus to the next field on Return or Enter. The key is not consumed, so the field
// still handles it; once the next field is destroyed the filter does nothing.
class EnterMovesFocus : public QObject {
public:
    EnterMovesFocus(QWidget* next, QObject* parent)
        : QObject(parent)
        , m_next(next)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_next) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter)
                m_next->setFocus();
        }
        return false;
    }

private:
    QPointer<QWidget> m_next;
};

} // namespace

void enterMovesFocus(QWidget* field, QWidget* next)
{
    field->installEventFilter(new EnterMovesFocus(next, field));
}

QHBoxLayout* twoListButtons(QWidget* parent, const TwoListMoves& moves)
{
    auto* row = new QHBoxLayout;
    auto* allDown = named<QPushButton>(parent, QStringLiteral("Command4"), QStringLiteral("Todos &Abajo"));
    auto* down = Basico::botonImagen(parent, QStringLiteral("Picture2"), QString(), int(QStyle::SP_ArrowDown));
    auto* up = Basico::botonImagen(parent, QStringLiteral("Picture1"), QString(), int(QStyle::SP_ArrowUp));
    auto* allUp = named<QPushButton>(parent, QStringLiteral("Command3"), QStringLiteral("Todos &Arriba"));
    for (QPushButton* b : {allDown, down, up, allUp})
        row->addWidget(b);
    QObject::connect(allDown, &QPushButton::clicked, parent, [moves] {
        // Always moves row 1, as the rows behind it shift up. The loop ends only because each call
        // to down lowers upperRows(); a callback that left the row in place would keep it running.
        while (moves.upperRows() > 0)
            moves.down(1);
    });
    QObject::connect(allUp, &QPushButton::clicked, parent, [moves] {
        while (moves.lowerRows() > 0)
            moves.up(1);
    });
    // Rows are counted at the moment of the click, and row 0 is the title. With rows() at 3, rows
    // 1 to 3 are moved, while 0 or 4 brings the message.
    const auto moveChosen = [](platform::Grid* grid, const std::function<int()>& rows, const std::function<void(int)>& move) {
        const int fila = grid->row();
        if (fila < 1 || fila > rows())
            platform::msgBox(QStringLiteral("Ha de seleccionar una línea a pasar."), platform::MsgButtons::Ok,
                             platform::MsgIcon::None, QStringLiteral("Atención"));
        else
            move(fila);
    };
    QObject::connect(down, &QPushButton::clicked, parent, [moves, moveChosen] { moveChosen(moves.upper, moves.upperRows, moves.down); });
    QObject::connect(up, &QPushButton::clicked, parent, [moves, moveChosen] { moveChosen(moves.lower, moves.lowerRows, moves.up); });
    return row;
}

} // namespace form_support
