// How the suite waits for a task: a task that throws ends the wait with its
// error instead of leaving the test waiting.
#include "support/Await.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

namespace dayloom {
namespace {

using namespace std::chrono_literals;

// A turn of the event loop, so that what follows runs after the task suspended.
QCoro::Task<void> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0ms);
    co_await timer;
}

QCoro::Task<int> answer(bool suspend, bool fail)
{
    if (suspend)
        co_await nextTurn();
    if (fail)
        throw std::runtime_error("task failed");
    co_return 42;
}

QCoro::Task<void> nothing(bool suspend, bool fail)
{
    co_await answer(suspend, fail);
}

TEST(Await, AnswersTheResultOrRethrowsTheError)
{
    for (const bool suspend : {false, true}) {
        SCOPED_TRACE(suspend ? "after suspending" : "at once");
        EXPECT_EQ(test::await(answer(suspend, false)), 42);
        EXPECT_NO_THROW(test::await(nothing(suspend, false)));
        EXPECT_THROW(test::await(answer(suspend, true)), std::runtime_error);
        EXPECT_THROW(test::await(nothing(suspend, true)), std::runtime_error);
        EXPECT_TRUE(test::errorOf(answer(suspend, true)));
        EXPECT_FALSE(test::errorOf(nothing(suspend, false)));
    }
}

} // namespace
} // namespace dayloom
