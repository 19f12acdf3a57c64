#include "face/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

class CountedWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Runs the event loop until the condition holds, for at most the given time
// (well short of the wait after which the work runs regardless).
bool EventsUntil(const std::function<bool()>& condition, int milliseconds = 1500)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

struct Moment {
    const char* name;
    // Whether the window is already on the screen when the work is handed
    // over.
    bool alreadyExposed;
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

class AfterFirstPaintTest : public ::testing::TestWithParam<Moment> {};

TEST_P(AfterFirstPaintTest, WorkRunsOnceAfterTheFirstPaint)
{
    CountedWindow window;
    window.resize(60, 40);
    window.show();
    if (GetParam().alreadyExposed) {
        ASSERT_TRUE(EventsUntil([&] { return window.windowHandle()->isExposed() && window.paints > 0; }));
    }

    int runs = 0;
    int paintsBeforeWork = -1;
    AfterFirstPaint(window, [&] {
        ++runs;
        paintsBeforeWork = window.paints;
    });
    EXPECT_EQ(runs, 0) << "the work ran before the event loop did";

    ASSERT_TRUE(EventsUntil([&] { return runs > 0; })) << "the work waited for its fallback";
    EXPECT_GE(paintsBeforeWork, 1) << "the work ran before the window was painted";

    // Later exposures of the window do not bring the work back.
    window.hide();
    window.show();
    EventsUntil([&] { return runs > 1; }, 300);
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, AfterFirstPaintTest,
                         ::testing::Values(Moment{"RightAfterTheShow", false}, Moment{"OnceOnTheScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
