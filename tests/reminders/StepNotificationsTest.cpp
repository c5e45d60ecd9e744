/*
 * Drives NotificationService's step reminders through ReminderTest's notification center.
 * createNextStepNotification posts a step-end notice as id 1 and three overdue reminders as ids 2
 * to 4, and may arm one in-app callback in CallbackScheduler. Further tests pause and resume that
 * set, and show that each step operation queues on the shared notificationLock and fails with
 * LockTimeout when it cannot get it in time. AsyncMutex's first-come order is checked on its own.
 * The last tests cover CallbackScheduler keeping a single pending callback and the mapping from a
 * tapped notification id to its routine.
 */
#include "ReminderTest.h"

#include "reminders/AsyncMutex.h"

#include <QTest>
#include <qcoro/qcorotimer.h>

namespace dayloom {
namespace {

using namespace std::chrono_literals;
using test::ReminderTest;

// Step notifications are expected on this channel; the pause test also posts an unrelated id 5
// here to show that only the step set is removed.
const QString kTimerChannel = QString::fromLatin1(NotificationService::kTimerChannel);

// Builds a StepList from name and minute pairs in the given order, wrapping each RoutineStep with
// makeStep; an empty list gives an empty StepList, which the no-steps case relies on.
StepList stepsOf(std::initializer_list<std::pair<const char *, int>> steps)
{
    StepList out;
    for (const auto &[name, minutes] : steps) {
        RoutineStep s;
        s.name = QString::fromUtf8(name);
        s.minutes = minutes;
        out.push_back(makeStep(s));
    }
    return out;
}

// One row of the parameterised test: the call's inputs, then what the four posted notifications
// and the callback should look like.
struct StepCase {
    const char *name;
    StepList steps;
    // Position of the running step in steps; the last position gets the done title instead of
    // "Next Step: " plus the following step's name.
    int index;
    // With taskAlarm the end notice is an Alarm rather than a Reminder; the alarm rows show it
    // also asks for a full-screen intent, but only on the last step.
    bool taskAlarm;
    // Seconds already spent in the step; the remaining time is minutes times 60 minus this, e.g.
    // 10 min at 0 s leaves 600 and 3 min at 60 s leaves 120.
    std::int64_t seconds;
    // Never below 6 s: with 2 s left, or with the step already 118 s overdue, the end notice still
    // fires 6 s out.
    std::int64_t endDelay;                 // notification 1
    // Remaining time plus 120, 600 and 1800 s, each floored at 6 s the same way: 2 s left gives
    // 122, 602, 1802, and -118 s gives 6, 482, 1682.
    std::array<std::int64_t, 3> overdue;   // notifications 2, 3, 4
    // Expected only when enough time is left: 4 s left arms a 4 s callback, while 2 s left and an
    // overdue step arm none.
    std::optional<std::int64_t> callback;  // seconds until the in-app callback
    QString title;
    NotificationCategory category;
    bool fullScreen;
};

// Names each generated test after the case's name field; gtest needs these names unique and made
// of letters, digits and underscores.
std::string stepCaseName(const testing::TestParamInfo<StepCase> &info) { return info.param.name; }

class StepNotificationTest : public ReminderTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepNotificationTest, PostsTheStepEndAndThreeOverdueReminders)
{
    const StepCase &tc = GetParam();
    // Capture starts before the call so the "scheduled cback" line it may log is seen.
    Log::Capture log;
    EXPECT_TRUE(test::await(NotificationService::createNextStepNotification(tc.index, false, QStringLiteral("Morning"),
                                                                               tc.steps, tc.taskAlarm, tc.seconds, {})));
    // Exactly ids 1 to 4, so the call creates nothing beyond the end notice and three overdue
    // reminders.
    EXPECT_EQ(scheduledIds(), (std::vector<std::int64_t> {1, 2, 3, 4}));
    const auto end = center().find(1);
    EXPECT_EQ(end->content.channelKey, kTimerChannel);
    EXPECT_EQ(end->content.title, tc.title);
    EXPECT_FALSE(end->content.body.has_value());
    EXPECT_EQ(end->content.category, tc.category);
    EXPECT_EQ(end->content.fullScreenIntent, tc.fullScreen);
    EXPECT_TRUE(end->content.criticalAlert && end->content.wakeUpScreen);
    EXPECT_EQ(end->schedule.kind, NotificationSchedule::Kind::Interval);
    EXPECT_FALSE(end->schedule.repeats);
    EXPECT_TRUE(end->schedule.allowWhileIdle);
    EXPECT_EQ(end->schedule.intervalSeconds, tc.endDelay);
    EXPECT_EQ(end->nextFire, Clock::now().addSeconds(tc.endDelay));

    // The minute counts named in the overdue bodies, matching the 120, 600 and 1800 s added to the
    // remaining time.
    const int overdueMinutes[] {2, 10, 30};
    for (int i = 0; i < 3; ++i) {
        const auto n = center().find(i + 2);
        EXPECT_EQ(n->schedule.intervalSeconds, tc.overdue[i]) << i;
        EXPECT_EQ(n->content.title, QStringLiteral("Morning"));
        // Overdue bodies name the current step, while the end notice's title names the next one.
        const QString stepName = tc.steps.at(static_cast<std::size_t>(tc.index))->name;
        EXPECT_EQ(n->content.body, QStringLiteral("Don't forget to finish your routine. %1 is %2 minutes overdue")
                                       .arg(stepName)
                                       .arg(overdueMinutes[i]));
        EXPECT_EQ(n->content.category, NotificationCategory::Reminder);
        EXPECT_TRUE(n->content.criticalAlert && n->content.wakeUpScreen);
        EXPECT_FALSE(n->content.fullScreenIntent);
    }
    // The log line is checked alongside pendingDelay, so a callback armed without its log line, or
    // logged but not armed, fails too.
    if (tc.callback) {
        EXPECT_EQ(CallbackScheduler::pendingDelay(), std::chrono::seconds(*tc.callback));
        EXPECT_TRUE(log.contains(QStringLiteral("scheduled cback")));
    } else {
        EXPECT_FALSE(CallbackScheduler::pendingDelay().has_value());
        EXPECT_FALSE(log.contains(QStringLiteral("scheduled cback")));
    }
}

// Seven cases; rows that differ only in seconds show the 6 s floor and where the callback is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepNotificationTest,
    testing::Values(
        StepCase {"TenMinutesFromTheStart", stepsOf({{"Stretch", 10}, {"Read", 5}}), 0, false, 0, 600,
                  {720, 1200, 2400}, 600, "Next Step: Read", NotificationCategory::Reminder, false},
        StepCase {"TwoSecondsLeft", stepsOf({{"Stretch", 5}, {"Read", 5}}), 0, false, 298, 6, {122, 602, 1802},
                  std::nullopt, "Next Step: Read", NotificationCategory::Reminder, false},
        StepCase {"FourSecondsLeft", stepsOf({{"Stretch", 1}, {"Read", 5}}), 0, false, 56, 6, {124, 604, 1804},
                  4, "Next Step: Read", NotificationCategory::Reminder, false},
        StepCase {"AlreadyOverdue", stepsOf({{"Stretch", 5}, {"Read", 5}}), 0, false, 418, 6, {6, 482, 1682},
                  std::nullopt, "Next Step: Read", NotificationCategory::Reminder, false},
        StepCase {"AlarmBeforeTheLastStep", stepsOf({{"Stretch", 5}, {"Read", 5}}), 0, true, 0, 300,
                  {420, 900, 2100}, 300, "Next Step: Read", NotificationCategory::Alarm, false},
        StepCase {"LastStepWithAlarm", stepsOf({{"Stretch", 5}, {"Read", 3}}), 1, true, 60, 120, {240, 720, 1920},
                  120, "You're done with Morning!", NotificationCategory::Alarm, true},
        StepCase {"LastStepWithoutAlarm", stepsOf({{"Read", 3}}), 0, false, 0, 180, {300, 780, 1980}, 180,
                  "You're done with Morning!", NotificationCategory::Reminder, false}),
    stepCaseName);

// A call that must post nothing: clearsSet says whether the earlier ids 1 to 4 are removed, and
// line names a log line that must appear, or nullptr when none is checked.
struct NothingCase {
    const char *name;
    bool paused;
    int index;
    StepList steps;
    bool clearsSet;
    const char *line;
};

// A paused run, an index out of range or a step without minutes post nothing.
TEST_F(ReminderTest, NothingIsPostedForPausedOutOfRangeOrUntimedSteps)
{
    // A paused run keeps the earlier set and only drops the pending callback; every other case
    // removes the set but leaves the earlier callback pending, as the pendingDelay check below
    // requires.
    const NothingCase cases[] {
        {"paused", true, 0, stepsOf({{"Stretch", 5}}), false, nullptr},
        {"index past the end", false, 1, stepsOf({{"Stretch", 5}}), true, "index > length"},
        {"negative index", false, -1, stepsOf({{"Stretch", 5}}), true, "index > length"},
        {"no steps", false, 0, {}, true, "index > length"},
        {"zero minutes", false, 0, stepsOf({{"Stretch", 0}, {"Read", 5}}), true, nullptr},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case starts from a fresh set of four and a pending callback, so both removal and
        // cancellation are observable.
        ASSERT_TRUE(test::await(NotificationService::createNextStepNotification(
            0, false, QStringLiteral("Morning"), stepsOf({{"Old", 10}}), false, 0, {})));
        ASSERT_TRUE(CallbackScheduler::pendingDelay().has_value());
        Log::Capture log;
        EXPECT_FALSE(test::await(NotificationService::createNextStepNotification(
            tc.index, tc.paused, QStringLiteral("Morning"), tc.steps, false, 0, {})));
        EXPECT_EQ(scheduledIds(), (tc.clearsSet ? std::vector<std::int64_t> {} : std::vector<std::int64_t> {1, 2, 3, 4}));
        if (tc.line) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(tc.line)));
        }
        EXPECT_EQ(CallbackScheduler::pendingDelay().has_value(), !tc.paused);
        // Drops the leftover callback so the next case's setup starts with none pending.
        CallbackScheduler::cancelCallback();
    }
}

TEST_F(ReminderTest, PauseRemovesTheSetAndTheSoundAndResumeRestoresThem)
{
    const StepList steps = stepsOf({{"Stretch", 10}, {"Read", 5}});
    // A 10-minute step started at 0 s: ids 1 to 4 plus a 600 s callback.
    ASSERT_TRUE(test::await(NotificationService::createNextStepNotification(0, false, "Morning", steps, false, 0, {})));
    // An unrelated notification on the same channel that the pause must leave alone.
    ASSERT_TRUE(center().post(bare(5, kTimerChannel), NotificationSchedule::interval(60, "Europe/Berlin")));

    Log::Capture log;
    test::await(NotificationService::pauseTimerNotifications());
    EXPECT_TRUE(log.contains(QStringLiteral("Previous callback has been cancelled.")));
    EXPECT_EQ(scheduledIds(), std::vector<std::int64_t> {5});
    EXPECT_FALSE(CallbackScheduler::pendingDelay().has_value());

    Clock::advance(250 * kMicrosPerSecond);
    // Resuming is a new call with the 250 s already spent: the end moves to 600 - 250 = 350 s, and
    // the last overdue reminder to 600 + 1800 - 250 = 2150 s.
    ASSERT_TRUE(test::await(NotificationService::createNextStepNotification(0, false, "Morning", steps, false, 250, {})));
    EXPECT_EQ(CallbackScheduler::pendingDelay(), 350s);
    EXPECT_EQ(center().find(1)->nextFire, Clock::now().addSeconds(350));
    EXPECT_EQ(center().find(4)->nextFire, Clock::now().addSeconds(40 * 60 - 250));
}

TEST_F(ReminderTest, CancelProgressNotifRemovesOnlyTheProgressNotification)
{
    // Posts the progress id and step-end id 1 on the same channel; only the progress one must go.
    for (std::int64_t id : {NotificationService::kProgressId, std::int64_t {1}})
        ASSERT_TRUE(center().post(bare(id, kTimerChannel), NotificationSchedule::interval(60, "Europe/Berlin")));
    test::await(NotificationService::cancelProgressNotif());
    EXPECT_EQ(scheduledIds(), std::vector<std::int64_t> {1});
}

// Holds the lock for a test until the returned flag is set.
QCoro::Task<void> holdLock(std::shared_ptr<bool> release)
{
    // lock() returns an Acquire that is awaited for the Guard; the Guard holds the lock until this
    // coroutine finishes.
    AsyncMutex::Acquire acquire = NotificationService::notificationLock().lock();
    AsyncMutex::Guard guard = co_await acquire;
    // Polls every 5 ms because the test flips the flag while this coroutine is suspended on the
    // event loop.
    while (!*release)
        co_await QCoro::sleepFor(5ms);
}

// An operation that arrives while another holds the lock runs after it, and
// one that cannot get the lock in time fails with a time-out at the caller.
TEST_F(ReminderTest, StepOperationsWaitForTheLockAndTimeOut)
{
    const StepList steps = stepsOf({{"Stretch", 10}, {"Read", 5}});
    ASSERT_TRUE(test::await(NotificationService::createNextStepNotification(0, false, "Morning", steps, false, 0, {})));

    auto release = std::make_shared<bool>(false);
    // The coroutine takes the lock as soon as it is created, as the next check shows.
    QCoro::Task<void> holder = holdLock(release);
    ASSERT_TRUE(NotificationService::notificationLock().isLocked());
    // Started but not awaited: it queues behind holder, so the set is still there.
    QCoro::Task<void> pause = NotificationService::pauseTimerNotifications();
    EXPECT_EQ(scheduledIds().size(), 4u) << "the pause waits for the lock";
    *release = true;
    test::await(pause);
    EXPECT_TRUE(scheduledIds().empty());
    EXPECT_FALSE(NotificationService::notificationLock().isLocked());

    AsyncMutex &lock = NotificationService::notificationLock();
    // The shared lock waits 5 s by default; 50 ms makes the three failing calls below give up
    // quickly.
    EXPECT_EQ(lock.timeout(), 5s);
    lock.setTimeout(50ms);
    *release = false;
    // holder2 takes the lock again, with the same flag reset to false.
    QCoro::Task<void> holder2 = holdLock(release);
    EXPECT_TRUE(test::failsWith<LockTimeout>(
        NotificationService::createNextStepNotification(0, false, "M", steps, false, 0, {})));
    EXPECT_TRUE(test::failsWith<LockTimeout>(NotificationService::pauseTimerNotifications()));
    EXPECT_TRUE(test::failsWith<LockTimeout>(NotificationService::cancelProgressNotif()));
    // Timed-out calls have no effect: the set, cleared by the pause above, stays empty.
    EXPECT_TRUE(scheduledIds().empty()) << "nothing ran without the lock";
    *release = true;
    test::await(holder2);
    // Puts back kLockTimeout, the 5 s value checked above, on the lock the service shares.
    lock.setTimeout(NotificationService::kLockTimeout);
    EXPECT_FALSE(lock.isLocked());
}

// Takes the mutex, records tag once it holds it, and keeps the lock over a 1 ms sleep so later
// callers must queue; when fail is set it throws, and the guard still releases the lock.
QCoro::Task<void> lockAndRecord(AsyncMutex &mutex, int tag, std::shared_ptr<std::vector<int>> order, bool fail)
{
    AsyncMutex::Acquire acquire = mutex.lock();
    AsyncMutex::Guard guard = co_await acquire;
    order->push_back(tag);
    co_await QCoro::sleepFor(1ms);
    if (fail)
        throw std::runtime_error("inside");
}

TEST(AsyncMutexTest, ServesWaitersInOrderAndReleasesOnErrorsAndTimeouts)
{
    // Ten seconds is far longer than the test runs, so no waiter in the first half times out.
    AsyncMutex mutex(10s);
    auto order = std::make_shared<std::vector<int>>();
    QCoro::Task<void> first = lockAndRecord(mutex, 1, order, true);
    QCoro::Task<void> second = lockAndRecord(mutex, 2, order, false);
    QCoro::Task<void> third = lockAndRecord(mutex, 3, order, false);
    // first holds the lock, so second and third are the two waiters.
    EXPECT_EQ(mutex.waiting(), 2u);
    // first's exception reaches its awaiter, yet the lock still passes to the queued waiters in
    // order.
    EXPECT_TRUE(test::failsWith<std::runtime_error>(std::move(first)));
    test::await(second);
    test::await(third);
    EXPECT_EQ(*order, (std::vector<int> {1, 2, 3}));
    EXPECT_FALSE(mutex.isLocked());

    // A waiter that times out leaves the queue; the next one still gets the lock.
    mutex.setTimeout(20ms);
    auto release = std::make_shared<bool>(false);
    const auto hold = [](AsyncMutex &m, std::shared_ptr<bool> r) -> QCoro::Task<void> {
        AsyncMutex::Acquire acquire = m.lock();
        AsyncMutex::Guard guard = co_await acquire;
        while (!*r)
            co_await QCoro::sleepFor(2ms);
    };
    QCoro::Task<void> holder = hold(mutex, release);
    // late uses the mutex's 20 ms timeout and gives up while holder keeps the lock.
    QCoro::Task<void> late = lockAndRecord(mutex, 4, order, false);
    QCoro::Task<void> patient = [](AsyncMutex &m, std::shared_ptr<std::vector<int>> o) -> QCoro::Task<void> {
        // lock(10s) overrides the mutex's timeout for this waiter alone.
        AsyncMutex::Acquire acquire = m.lock(10s);
        AsyncMutex::Guard guard = co_await acquire;
        o->push_back(5);
    }(mutex, order);
    EXPECT_TRUE(test::failsWith<LockTimeout>(std::move(late)));
    // Only patient is still queued after late leaves.
    EXPECT_EQ(mutex.waiting(), 1u);
    *release = true;
    test::await(patient);
    // 4 never appears because late never got the lock; 5 follows once holder lets go.
    EXPECT_EQ(*order, (std::vector<int> {1, 2, 3, 5}));
    EXPECT_FALSE(mutex.isLocked());
}

TEST_F(ReminderTest, CallbackSchedulerKeepsOneCallback)
{
    int fired = 0;
    Log::Capture log;
    // Cancelling with nothing pending logs nothing.
    CallbackScheduler::cancelCallback();
    EXPECT_TRUE(log.lines().isEmpty()) << "nothing pending, nothing logged";

    CallbackScheduler::scheduleCallback(10min, [&] { fired += 100; });
    // Scheduling again replaces the 10-minute callback and logs its cancellation, so only the 1 ms
    // callback fires and fired ends at 1, not 101.
    CallbackScheduler::scheduleCallback(1ms, [&] { fired += 1; });
    EXPECT_EQ(log.lines(), QStringList {"Previous callback has been cancelled."});
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired != 0; }, 5000));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("callback runnning")));
    // Once a callback has fired nothing is pending, so the cancel below is silent.
    EXPECT_FALSE(CallbackScheduler::pendingDelay().has_value());
    log.clear();
    CallbackScheduler::cancelCallback();
    EXPECT_TRUE(log.lines().isEmpty()) << "a fired callback is not cancelled";

    // An error is logged; a callback may schedule the next one.
    CallbackScheduler::scheduleCallback(1ms, [&] {
        CallbackScheduler::scheduleCallback(1ms, [&] { fired = 7; });
        throw std::runtime_error("sound failed");
    });
    // fired reaches 7 only if the callback scheduled inside the throwing one still runs; that
    // scheduling logs no cancellation because the running callback is no longer pending.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 7; }, 5000));
    EXPECT_TRUE(log.contains(QStringLiteral("sound failed")));
    EXPECT_FALSE(log.contains(QStringLiteral("Previous callback has been cancelled.")));
}

TEST_F(ReminderTest, StepEndRunsTheCallerCallback)
{
    int ended = 0;
    const StepList steps = stepsOf({{"Stretch", 1}});
    // A 1-minute step with 56 s spent leaves 4 s, which arms the callback; when it fires it calls
    // the caller's function.
    ASSERT_TRUE(test::await(NotificationService::createNextStepNotification(0, false, "Morning", steps, false, 56,
                                                                               [&] { ++ended; })));
    EXPECT_EQ(CallbackScheduler::pendingDelay(), 4s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == 1; }, 10000));
}

TEST(RoutineNotificationId, DropsTheWeekdayDigit)
{
    // The last digit is dropped with truncation toward zero: 125 gives 12, 10 gives 1 and -125
    // gives -12; one-digit ids, positive or negative, and a missing id give nothing.
    const std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> cases[] {
        {std::nullopt, std::nullopt}, {125, 12}, {10, 1}, {5, std::nullopt}, {-5, std::nullopt},
        {125777777, 12577777}, {-125, -12}};
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(NotificationService::getRoutineNotificationID(id), expected) << id.value_or(0);
}

TEST(SelectRoutine, OnlyRoutineRemindersSelectTheirRoutine)
{
    // routines[1] and routines[2] share notificationId 12; the first match, named Twelve, must be
    // chosen.
    std::vector<Routine> routines(3);
    routines[0].notificationId = 1;
    routines[1].notificationId = 12;
    routines[1].name = QStringLiteral("Twelve");
    routines[2].notificationId = 12;
    const auto action = [](std::int64_t id, const char *channel) {
        ReceivedAction a;
        a.id = id;
        a.channelKey = QString::fromLatin1(channel);
        return a;
    };
    // Only routine_notifications actions map. 125 becomes 12 and selects Twelve, while 125777777
    // becomes 12577777 and 995 becomes 99, which match nothing. 3 has no digit left, and the timer
    // channel never selects.
    const std::pair<ReceivedAction, std::optional<QString>> cases[] {
        {action(125, "routine_notifications"), QStringLiteral("Twelve")},
        {action(125777777, "routine_notifications"), std::nullopt},
        {action(125, "timer_notifications"), std::nullopt},
        {action(3, "routine_notifications"), std::nullopt},
        {action(995, "routine_notifications"), std::nullopt},
    };
    for (const auto &[a, expected] : cases) {
        Log::Capture log;
        const auto selected = NotificationService::selectRoutine(a, routines);
        // Every tap logs exactly one line, whether or not a routine is found.
        EXPECT_EQ(log.lines(), QStringList {"handling tap"});
        EXPECT_EQ(selected ? std::optional(selected->name) : std::nullopt, expected) << a.id;
    }
}

} // namespace
} // namespace dayloom
