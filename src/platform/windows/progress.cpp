/*
 * Long work reports its progress here, and it becomes a busy pointer and, once the work has lasted
 * long enough, a modal window with a bar. Both step() and paint() go through begin(), which starts
 * the clock on the first report and hands over to finish() on the last; only step() creates the
 * window and handles events. The destructor calls finish() too, so work that stops early also
 * gives the pointer back.
 */
#include "platform/windows/progress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messages.h"

namespace platform {

namespace {
// Shared by all bars and read at each step, so a change also affects a bar already running.
int g_progressShowDelayMs = 500;
}

ProgressBar::ProgressBar(const QString& text, QWidget* parent, Cancel cancel)
    : m_text(text), m_parent(parent), m_cancellable(cancel == Cancel::Yes)
{
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::setShowDelay(int milliseconds) { g_progressShowDelayMs = milliseconds; }
int ProgressBar::showDelay() { return g_progressShowDelayMs; }

std::function<void(int, int)> ProgressBar::callback()
{
    // Holds a bare pointer to this bar, which must outlive the callback.
    return [this](int done, int total) { step(done, total); };
}

std::function<bool(int, int)> ProgressBar::cancellableCallback()
{
    return [this](int done, int total) {
        step(done, total);
        // Read after step(), whose event handling may just have set it. Nothing resets it, so
        // every later call answers false too.
        return !m_cancelled;
    };
}

QProgressBar* ProgressBar::bar() const { return m_window && m_window->isVisible() ? m_bar : nullptr; }

void ProgressBar::step(int done, int total)
{
    if (!begin(done, total))
        return;
    // Checked only when a step arrives: with a delay of 500 and steps at 0, 400 and 900 ms, the
    // window appears at 900.
    if (!m_window && m_started.elapsed() >= g_progressShowDelayMs) {
        m_window = new QDialog(m_parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_window->setObjectName(QStringLiteral("frmAvance"));
        m_window->setWindowTitle(defaultTitle());
        m_window->setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(m_window);
        auto* label = new QLabel(m_text, m_window);
        label->setObjectName(QStringLiteral("lblAvance"));
        layout->addWidget(label);
        m_bar = new QProgressBar(m_window);
        m_bar->setObjectName(QStringLiteral("barAvance"));
        m_bar->setMinimumWidth(300);
        layout->addWidget(m_bar);
        if (m_cancellable) {
            auto* cancel = new QPushButton(QStringLiteral("Cancelar"), m_window);
            cancel->setObjectName(QStringLiteral("cmdCancelar"));
            layout->addWidget(cancel, 0, Qt::AlignRight);
            // A press only sets the flag; the window stays until finish() deletes it.
            QObject::connect(cancel, &QPushButton::clicked, m_window, [this] { m_cancelled = true; });
            // Escape (or closing the window) rejects it: the same as Cancel.
            QObject::connect(m_window, &QDialog::rejected, m_window, [this] { m_cancelled = true; });
        }
        m_window->show();
    }
    if (!m_window || !m_bar)
        return;
    // With a total of 0 the range is 0 to 0, which Qt shows as a busy bar without a percentage.
    m_bar->setRange(0, qMax(total, 0));
    m_bar->setValue(total > 0 ? qBound(0, done, total) : 0);
    // Paints the window; clicks and keys wait until the work ends, but for a Cancel button's
    // (the window is modal: no other window takes them).
    QCoreApplication::processEvents(m_cancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void ProgressBar::paint(int done, int total)
{
    if (!begin(done, total))
        return;
    if (!m_window || !m_bar || !m_window->isVisible())
        return;
    m_bar->setRange(0, qMax(total, 0));
    m_bar->setValue(total > 0 ? qBound(0, done, total) : 0);
    // Unlike update(), repaint() draws at once without needing the event loop.
    m_bar->repaint();
}

// The end closes the window (false); the first step starts the clock and the busy pointer.
bool ProgressBar::begin(int done, int total)
{
    if (total > 0 && done >= total) {
        finish();
        return false;
    }
    if (!m_running) {
        m_running = true;
        m_started.start();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return true;
}

void ProgressBar::finish()
{
    // Keeps the override cursor balanced: one restore for each one set in begin(), even when the
    // destructor follows a normal end.
    if (!m_running)
        return;
    m_running = false;
    delete m_window.data();
    QApplication::restoreOverrideCursor();
}

} // namespace platform
