#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/windows/progress.h"

using platform::ProgressBar;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

class ShowDelay {
public:
    explicit ShowDelay(int ms) { ProgressBar::setShowDelay(ms); }
    ~ShowDelay() { ProgressBar::setShowDelay(m_before); }

private:
    int m_before = ProgressBar::showDelay();
};

} // namespace

// The callback moves the bar; an unknown end gives a moving bar; the last step takes the window
// and the busy pointer away.
TEST(ProgressBar, FollowsTheStepsAndGoesAtTheEnd)
{
    ShowDelay delay(0);
    ProgressBar progress(QStringLiteral("Compactando..."));
    const auto step = progress.callback();
    step(0, 3);
    ASSERT_NE(progress.bar(), nullptr);
    EXPECT_TRUE(progress.bar()->isVisible());
    EXPECT_EQ(progress.bar()->window()->findChild<QLabel*>(QStringLiteral("lblAvance"))->text(),
              QStringLiteral("Compactando..."));
    EXPECT_EQ(progress.bar()->maximum(), 3);
    EXPECT_EQ(progress.bar()->value(), 0);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    step(2, 3);
    EXPECT_EQ(progress.bar()->value(), 2);
    step(7, 0);
    EXPECT_EQ(progress.bar()->maximum(), 0);
    step(3, 3);
    EXPECT_EQ(progress.bar(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Quick work shows only the busy pointer, which goes with the object even without a last step.
TEST(ProgressBar, QuickWorkShowsNoWindow)
{
    ShowDelay delay(60000);
    {
        ProgressBar progress(QStringLiteral("Actualizando..."));
        progress.step(0, 0);
        progress.step(1, 0);
        EXPECT_EQ(progress.bar(), nullptr);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A step told while the work holds a write open: the bar showing is painted at once and nothing
// else runs (a timer due waits for the next ordinary step); before the window shows, only the busy
// pointer; the end takes both away.
TEST(ProgressBar, PaintedInsideAWriteRunsNothingElse)
{
    ShowDelay delay(0);
    ProgressBar progress(QStringLiteral("Actualizando las bases de datos..."));
    progress.paint(1, 10);
    EXPECT_EQ(progress.bar(), nullptr);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    progress.step(2, 10);
    ASSERT_NE(progress.bar(), nullptr);
    PaintCounter counter;
    progress.bar()->installEventFilter(&counter);
    int fired = 0;
    QTimer::singleShot(0, [&fired] { ++fired; });
    progress.paint(6, 10);
    EXPECT_EQ(progress.bar()->value(), 6);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(fired, 0);
    progress.step(7, 10);
    EXPECT_EQ(fired, 1);
    progress.paint(10, 10);
    EXPECT_EQ(progress.bar(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
