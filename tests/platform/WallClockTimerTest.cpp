#include "platform/WallClockTimer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace dayloom {
namespace {

TEST(WallClockTimer, FiresOnceUnlessStoppedOrReaimed)
{
    WallClockTimer timer;
    int fired = 0;
    QObject::connect(&timer, &WallClockTimer::timeout, [&] { ++fired; });
    EXPECT_FALSE(timer.isActive());

    timer.start(0);
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 5000));
    EXPECT_FALSE(timer.isActive());

    // Stopped: nothing comes.
    timer.start(30);
    timer.stop();
    QTest::qWait(120);
    EXPECT_EQ(fired, 1);

    // Aimed again before it fired: only the new moment counts, and only once.
    timer.start(3'600'000);
    EXPECT_EQ(timer.interval(), 3'600'000);
    timer.start(30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired == 2; }, 5000));
    QTest::qWait(120);
    EXPECT_EQ(fired, 2);
}

} // namespace
} // namespace dayloom
