#include "platform/windows/progress.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/messages.h"

namespace platform {

namespace {
int g_progressShowDelayMs = 500;
}

ProgressBar::ProgressBar(const QString& text, QWidget* parent)
    : m_text(text), m_parent(parent)
{
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::setShowDelay(int milliseconds) { g_progressShowDelayMs = milliseconds; }
int ProgressBar::showDelay() { return g_progressShowDelayMs; }

std::function<void(int, int)> ProgressBar::callback()
{
    return [this](int done, int total) { step(done, total); };
}

QProgressBar* ProgressBar::bar() const { return m_window && m_window->isVisible() ? m_bar : nullptr; }

void ProgressBar::step(int done, int total)
{
    if (!begin(done, total))
        return;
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
        m_window->show();
    }
    if (!m_window || !m_bar)
        return;
    m_bar->setRange(0, qMax(total, 0));
    m_bar->setValue(total > 0 ? qBound(0, done, total) : 0);
    // Paints the window; clicks and keys wait until the work ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressBar::paint(int done, int total)
{
    if (!begin(done, total))
        return;
    if (!m_window || !m_bar || !m_window->isVisible())
        return;
    m_bar->setRange(0, qMax(total, 0));
    m_bar->setValue(total > 0 ? qBound(0, done, total) : 0);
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
    if (!m_running)
        return;
    m_running = false;
    delete m_window.data();
    QApplication::restoreOverrideCursor();
}

} // namespace platform
