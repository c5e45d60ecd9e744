/*
 * Exercises NotificationCenter end to end through its public calls: posting and replacing by id,
 * the cancel variants, permission, input checks, next-fire computation across daylight-saving
 * changes, delivery and rescheduling, the timer, taps, snooze, and the SQLite schedule file
 * surviving restarts, kills, junk content and a second process. The fixture owns one center on a
 * file in the test data folder. It keeps a raw pointer to the RecordingPresenter that center owns,
 * so each test can see what was shown, closed or tapped. Calling open() again stands in for an app
 * restart on the same file. Time comes only from the AppTest clock (setNow, Clock::advance); the
 * expectations take its starting point to be Tuesday 2024-03-05 09:30 local.
 */
#include "platform/NotificationCenter.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "support/ChildProcess.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <thread>

namespace dayloom {
namespace {

using test::RecordingPresenter;

// Environment variable that carries the database path to the child process; the child test refuses
// to run when it is empty.
constexpr const char *kChildEnv = "DAYLOOM_NOTIFICATION_CHILD";

// Key and display name are the same string; posts only need the key to match a registered channel.
NotificationChannel channelNamed(const char *key)
{
    NotificationChannel c;
    c.key = QString::fromLatin1(key);
    c.name = c.key;
    return c;
}

// Body and payload are derived from the id so stored and shown content can be told apart per id;
// criticalAlert is true only for even ids (2 yes, 1 no), so restart tests can check that flag too.
NotificationContent content(std::int64_t id, const char *channel, const QString &title = QStringLiteral("t"))
{
    NotificationContent c;
    c.id = id;
    c.channelKey = QString::fromLatin1(channel);
    c.title = title;
    c.body = QStringLiteral("body %1").arg(id);
    c.payload = ValueMap {{"routine", QStringLiteral("r%1").arg(id)}};
    c.category = NotificationCategory::Alarm;
    c.wakeUpScreen = true;
    c.criticalAlert = id % 2 == 0;
    return c;
}

// Sorted, so comparisons do not depend on the order listScheduled returns.
std::vector<std::int64_t> idsOf(const std::vector<ScheduledNotification> &list)
{
    std::vector<std::int64_t> ids;
    for (const auto &n : list)
        ids.push_back(n.content.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class NotificationCenterTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        open();
    }
    void TearDown() override
    {
        // The center is dropped first so it closes its file before the base fixture tears down.
        center.reset();
        AppTest::TearDown();
    }
    QString path() const { return QDir(dataDir()).filePath(QStringLiteral("notifications-test.sqlite")); }
    void open()
    {
        // The old center goes before the new one opens the same file. Its presenter goes with it,
        // so recordings from before a reopen are lost.
        center.reset();
        auto recording = std::make_unique<RecordingPresenter>();
        // The pointer is taken before ownership moves into the center, and stays valid only as
        // long as that center lives.
        presenter = recording.get();
        center = std::make_unique<NotificationCenter>(path(), std::move(recording));
        // Both channels are registered on every open, because posting to an unregistered channel
        // throws (see RefusesUnknownChannelsZonesAndImpossibleTimes).
        center->registerChannel(channelNamed("a"));
        center->registerChannel(channelNamed("b"));
    }
    // Weekdays run 1 = Monday to 7 = Sunday (2024-03-25 gives weekday() 1); 8 is rejected. The
    // zone is the device's own.
    NotificationSchedule weekly(int weekday, int hour, int minute)
    {
        return NotificationSchedule::calendar(weekday, hour, minute, 0, NotificationCenter::localTimeZoneId(), true);
    }

    std::unique_ptr<NotificationCenter> center;
    RecordingPresenter *presenter = nullptr;
};

// Posting keeps content and schedule; an existing id is replaced.
TEST_F(NotificationCenterTest, PostKeepsEverythingAndReplacesById)
{
    NotificationContent first = content(7, "a", QStringLiteral("first"));
    ASSERT_TRUE(center->post(first, weekly(3, 7, 30)));
    NotificationContent second = content(7, "b", QStringLiteral("second"));
    // Clearing the optional title checks that "no title" is stored as absent, not as an empty
    // string.
    second.title.reset();
    second.fullScreenIntent = true;
    second.category = NotificationCategory::Reminder;
    // Same id, different channel, schedule kind and flags: the second post replaces the first as a
    // whole, so exactly one entry remains.
    ASSERT_TRUE(center->post(second, NotificationSchedule::interval(90, QStringLiteral("Europe/Berlin"))));

    const auto list = center->listScheduled();
    ASSERT_EQ(list.size(), 1u);
    const NotificationContent &stored = list[0].content;
    EXPECT_EQ(stored.channelKey, QStringLiteral("b"));
    EXPECT_FALSE(stored.title.has_value());
    EXPECT_EQ(stored.body, second.body);
    EXPECT_EQ(stored.payload, second.payload);
    EXPECT_EQ(stored.category, NotificationCategory::Reminder);
    EXPECT_TRUE(stored.fullScreenIntent);
    // Not set on second directly; it comes from content(), which sets it for every id.
    EXPECT_TRUE(stored.wakeUpScreen);
    EXPECT_EQ(list[0].schedule.kind, NotificationSchedule::Kind::Interval);
    // An interval schedule first fires one interval after posting: now + 90 s.
    EXPECT_EQ(list[0].nextFire, Clock::now().addSeconds(90));
}

// remaining is the ids still scheduled after cancel; closed is the ids the presenter was asked to
// take off screen.
struct CancelCase {
    const char *name;
    std::function<void(NotificationCenter &)> cancel;
    std::vector<std::int64_t> remaining;
    std::vector<std::int64_t> closed;
};

// 1 and 3 are on screen and scheduled again; 2 is only scheduled.
TEST_F(NotificationCenterTest, CancelsScheduledAndShownByIdChannelOrAll)
{
    // Ids 1 and 2 are on channel a, 3 on b. cancel removes the schedule and closes what is shown,
    // while cancelSchedule only removes the schedule. By channel a, 2 is removed but not closed,
    // since it was never shown. An unknown id changes nothing.
    const CancelCase cases[] {
        {"by id", [](NotificationCenter &c) { c.cancel(1); }, {2, 3}, {1}},
        {"schedule by id", [](NotificationCenter &c) { c.cancelSchedule(1); }, {2, 3}, {}},
        {"by channel", [](NotificationCenter &c) { c.cancelByChannel(QStringLiteral("a")); }, {3}, {1}},
        {"schedules by channel", [](NotificationCenter &c) { c.cancelSchedulesByChannel(QStringLiteral("a")); }, {3}, {}},
        {"all", [](NotificationCenter &c) { c.cancelAll(); }, {}, {1, 3}},
        {"unknown id", [](NotificationCenter &c) { c.cancel(99); }, {1, 2, 3}, {}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // cancelAll and setNow reset the schedule and clock left by the previous case.
        center->cancelAll();
        setNow(2024, 3, 5, 9, 30);
        // Used only to get 1 and 3 on screen: both fall due 10 s later and are delivered at once.
        const auto once = NotificationSchedule::interval(10, QStringLiteral("Europe/Berlin"));
        ASSERT_TRUE(center->post(content(1, "a"), once));
        ASSERT_TRUE(center->post(content(3, "b"), once));
        Clock::advance(10 * kMicrosPerSecond);
        ASSERT_EQ(center->deliverDue(), 2);
        // The same ids are posted again with a weekly schedule, so 1 and 3 are both shown and
        // scheduled.
        for (std::int64_t id : {1, 2})
            ASSERT_TRUE(center->post(content(id, "a"), weekly(5, 8, 0)));
        ASSERT_TRUE(center->post(content(3, "b"), weekly(5, 8, 0)));
        // Forgets closings caused by the reset at the top of the loop, so only tc.cancel's
        // closings are compared.
        presenter->closed.clear();

        tc.cancel(*center);
        EXPECT_EQ(idsOf(center->listScheduled()), tc.remaining);
        // Sorted copy: the order of closing is not part of the contract being checked.
        std::vector<std::int64_t> closed = presenter->closed;
        std::sort(closed.begin(), closed.end());
        EXPECT_EQ(closed, tc.closed);
    }
}

// With the stored permission set to "denied", a post is refused by returning false, not by
// throwing. The existing schedule is kept but nothing is delivered even once due.
TEST_F(NotificationCenterTest, DeniedPermissionSchedulesAndShowsNothing)
{
    ASSERT_TRUE(center->post(content(1, "a"), NotificationSchedule::interval(5, QStringLiteral("Europe/Berlin"))));
    EXPECT_TRUE(center->requestPermission());
    // While allowed, the permission list has entries; it empties once denied.
    EXPECT_FALSE(center->checkPermissionList().isEmpty());

    Settings::set(QStringLiteral("notificationPermission"), QStringLiteral("denied"));
    EXPECT_FALSE(center->isAllowed());
    EXPECT_FALSE(center->requestPermission());
    EXPECT_TRUE(center->checkPermissionList().isEmpty());
    EXPECT_FALSE(center->post(content(2, "a"), weekly(1, 7, 0)));
    EXPECT_EQ(idsOf(center->listScheduled()), std::vector<std::int64_t> {1});
    Clock::advance(5 * kMicrosPerSecond);
    // Id 1 is due here (5 s passed) yet is neither delivered nor shown.
    EXPECT_EQ(center->deliverDue(), 0);
    EXPECT_TRUE(presenter->shown.empty());
}

// Invalid input throws NotificationError. A valid but already past one-shot instead returns false,
// and nothing is stored in either case.
TEST_F(NotificationCenterTest, RefusesUnknownChannelsZonesAndImpossibleTimes)
{
    // Out-of-range values checked: an unknown channel key, an unknown zone id, hour 24, weekday 8
    // and a negative interval.
    const std::pair<const char *, std::function<bool()>> cases[] {
        {"channel", [&] { return center->post(content(1, "nope"), weekly(1, 7, 0)); }},
        {"zone", [&] {
             return center->post(content(1, "a"),
                                 NotificationSchedule::calendar(1, 7, 0, 0, QStringLiteral("Mars/Olympus"), true));
         }},
        {"hour", [&] { return center->post(content(1, "a"), weekly(1, 24, 0)); }},
        {"weekday", [&] { return center->post(content(1, "a"), weekly(8, 7, 0)); }},
        {"interval", [&] { return center->post(content(1, "a"), NotificationSchedule::interval(-1, {})); }},
    };
    for (const auto &[name, post] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(post(), NotificationError);
    }
    // None of the throwing posts left a partial entry behind.
    EXPECT_TRUE(center->listScheduled().empty());
    // A single time in the past is not scheduled.
    EXPECT_FALSE(center->post(content(1, "a"), NotificationSchedule::oneShot(Clock::now().addSeconds(-1))));
    EXPECT_TRUE(center->listScheduled().empty());
}

// One calendar case: the schedule, the instant to search from, and the expected next fire, both
// given in UTC.
struct NextFireCase {
    const char *name;
    NotificationSchedule schedule;
    LocalDateTime after;
    LocalDateTime expected;
};

// Gives each parameterised case its readable name in test output.
std::string nextFireName(const testing::TestParamInfo<NextFireCase> &info) { return info.param.name; }

// No center is needed here: nextFireAfter is static and computes from its arguments alone.
class NextFireTest : public test::AppTest, public testing::WithParamInterface<NextFireCase> {};

TEST_P(NextFireTest, FallsOnTheWallClockTimeOfTheNamedZone)
{
    const NextFireCase &tc = GetParam();
    // The same instant is passed for both time arguments.
    const auto next = NotificationCenter::nextFireAfter(tc.schedule, tc.after, tc.after);
    ASSERT_TRUE(next.has_value());
    // Compared as UTC ISO text, so the zone a LocalDateTime carries cannot affect equality.
    EXPECT_EQ(next->toUtc().toIso(), tc.expected.toUtc().toIso());
}

// A std::nullopt weekday makes a daily schedule (see DailyAcrossMidnight).
NotificationSchedule berlin(std::optional<int> weekday, int h, int m, int s = 0)
{
    return NotificationSchedule::calendar(weekday, h, m, s, QStringLiteral("Europe/Berlin"), true);
}

// Instants are given in UTC so the expectations do not depend on the zone under test.
INSTANTIATE_TEST_SUITE_P(
    Calendar, NextFireTest,
    testing::Values(
        NextFireCase {"MondayBeforeSpringForward", berlin(1, 7, 30), LocalDateTime::utcFromFields(2024, 3, 20, 11),
                      LocalDateTime::utcFromFields(2024, 3, 25, 6, 30)},
        NextFireCase {"MondayAfterSpringForward", berlin(1, 7, 30), LocalDateTime::utcFromFields(2024, 3, 25, 6, 30),
                      LocalDateTime::utcFromFields(2024, 4, 1, 5, 30)},
        NextFireCase {"SameDayLaterTime", berlin(1, 7, 30), LocalDateTime::utcFromFields(2024, 3, 25, 6, 29, 59),
                      LocalDateTime::utcFromFields(2024, 3, 25, 6, 30)},
        NextFireCase {"SkippedHourMovesPastTheChange", berlin(7, 2, 30), LocalDateTime::utcFromFields(2024, 3, 30),
                      LocalDateTime::utcFromFields(2024, 3, 31, 1, 30)},
        NextFireCase {"RepeatedHourFiresOnce", berlin(7, 2, 30), LocalDateTime::utcFromFields(2024, 10, 26),
                      LocalDateTime::utcFromFields(2024, 10, 27, 0, 30)},
        NextFireCase {"RepeatedHourNotTwice", berlin(7, 2, 30), LocalDateTime::utcFromFields(2024, 10, 27, 0, 30),
                      LocalDateTime::utcFromFields(2024, 11, 3, 1, 30)},
        NextFireCase {"DailyAcrossMidnight", berlin(std::nullopt, 23, 59, 59),
                      LocalDateTime::utcFromFields(2024, 12, 31, 22, 59, 59),
                      LocalDateTime::utcFromFields(2025, 1, 1, 22, 59, 59)},
        NextFireCase {"OtherZoneThanTheDevice",
                      NotificationSchedule::calendar(7, 9, 0, 0, QStringLiteral("America/New_York"), true),
                      LocalDateTime::utcFromFields(2024, 3, 9), LocalDateTime::utcFromFields(2024, 3, 10, 13)},
        NextFireCase {"RepeatingIntervalKeepsItsGrid",
                      NotificationSchedule::interval(600, QStringLiteral("Europe/Berlin"), true),
                      LocalDateTime::utcFromFields(2024, 1, 1, 0, 0), LocalDateTime::utcFromFields(2024, 1, 1, 0, 10)}),
    nextFireName);

// A weekly reminder posted before the spring change fires at 07:30 local time
// on both sides of it, and a single notification is gone once shown.
TEST_F(NotificationCenterTest, DeliversDueNotificationsAndReschedulesRepeatingOnes)
{
    // Wednesday 2024-03-20 12:00 local: the weekly Monday 07:30 reminder and the one-shot at
    // Monday 07:00 both lie ahead.
    setNow(2024, 3, 20, 12);
    ASSERT_TRUE(center->post(content(11, "a"), weekly(1, 7, 30)));
    ASSERT_TRUE(center->post(content(20, "b"), NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 25, 7, 0))));

    // One second before 07:30, only the one-shot at 07:00 is due.
    setNow(2024, 3, 25, 7, 29, 59);
    EXPECT_EQ(center->deliverDue(), 1);
    EXPECT_EQ(presenter->shownIds(), std::vector<std::int64_t> {20});

    // 25 March is before the 31 March change and 1 April after it; each round must deliver 11 at
    // 07:30 local and aim it a week later at 07:30 again.
    for (const auto &[day, month] : {std::pair {25, 3}, std::pair {1, 4}}) {
        setNow(2024, month, day, 7, 30);
        // Clears earlier deliveries so shownIds holds only this round's.
        presenter->shown.clear();
        EXPECT_EQ(center->deliverDue(), 1);
        ASSERT_EQ(presenter->shownIds(), std::vector<std::int64_t> {11});
        EXPECT_EQ(presenter->shown[0].payload, content(11, "a").payload);
        const auto next = center->find(11);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->nextFire.hour(), 7);
        EXPECT_EQ(next->nextFire.minute(), 30);
        EXPECT_EQ(next->nextFire.weekday(), 1);
        EXPECT_EQ(next->nextFire, LocalDateTime::fromFields(2024, month, day + 7, 7, 30));
    }
    // The one-shot 20 is gone once shown; only the repeating 11 is left.
    EXPECT_EQ(idsOf(center->listScheduled()), std::vector<std::int64_t> {11});
}

TEST_F(NotificationCenterTest, TheTimerAimsAtTheEarliestNotification)
{
    // Nothing scheduled means no timer at all, not a zero delay.
    EXPECT_FALSE(center->timerRemainingMs().has_value());
    ASSERT_TRUE(center->post(content(1, "a"), weekly(2, 20, 0)));
    // From Tuesday 09:30 the timer sleeps the whole 10.5 hours: nothing wakes in between.
    EXPECT_EQ(center->timerRemainingMs(), 37'800'000);
    ASSERT_TRUE(center->post(content(2, "a"), NotificationSchedule::interval(30, QStringLiteral("Europe/Berlin"))));
    // The 30 s interval is now the earliest entry, so the timer aims at it instead of the 20:00
    // one.
    EXPECT_EQ(center->timerRemainingMs(), 30'000);
    EXPECT_EQ(center->nextFireTime(), Clock::now().addSeconds(30));
    center->cancel(2);
    // Cancelling the earlier entry puts the aim back on the weekly one: Tuesday 2024-03-05 20:00.
    EXPECT_EQ(center->nextFireTime(), LocalDateTime::fromFields(2024, 3, 5, 20));

    // The timer itself shows what falls due.
    ASSERT_TRUE(center->post(content(3, "b"), NotificationSchedule::interval(1, QStringLiteral("Europe/Berlin"))));
    // Advances the test clock past the 1 s interval. deliverDue is not called; the wait spins the
    // event loop for up to 5 s until the center's own timer has shown it.
    Clock::advance(kMicrosPerSecond);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->shown.empty(); }, 5000));
    EXPECT_EQ(presenter->shownIds(), std::vector<std::int64_t> {3});
}

TEST_F(NotificationCenterTest, TapsReachTheHandlerAndTheLaunchActionIsTakenOnce)
{
    std::vector<ReceivedAction> received;
    center->setActionHandler([&](const ReceivedAction &a) { received.push_back(a); });
    ASSERT_TRUE(center->post(content(125, "a"), NotificationSchedule::interval(1, QStringLiteral("Europe/Berlin"))));
    Clock::advance(kMicrosPerSecond);
    ASSERT_EQ(center->deliverDue(), 1);
    // A simulated tap on the shown notification reaches the handler with the id, channel and
    // payload it was posted with.
    presenter->tap(125);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 125);
    EXPECT_EQ(received[0].channelKey, QStringLiteral("a"));
    EXPECT_EQ(received[0].payload, content(125, "a").payload);

    // The launch action starts empty; once set, it is handed out by exactly one take, and the next
    // take is empty again.
    EXPECT_FALSE(center->takeLaunchAction().has_value());
    center->setLaunchAction(received[0]);
    const auto launch = center->takeLaunchAction();
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(launch->id, 125);
    EXPECT_FALSE(center->takeLaunchAction().has_value());
}

// "Snooze" on a shown notification opens nothing and brings the same content
// back once, ten minutes later: kept across a restart and apart from its
// channel (which a re-plan cancels), gone with its original's id, and tapped
// as the original.
TEST_F(NotificationCenterTest, ASnoozedNotificationComesBackOnceAsItsOriginal)
{
    std::vector<ReceivedAction> received;
    center->setActionHandler([&](const ReceivedAction &a) { received.push_back(a); });
    NotificationContent reminder = content(125, "a");
    // A button whose key is kSnoozeAction is what makes an activation a snooze rather than a tap.
    reminder.actions = {{QString::fromLatin1(NotificationCenter::kSnoozeAction), QStringLiteral("Snooze 10 min")}};
    ASSERT_TRUE(center->post(reminder, NotificationSchedule::interval(1, QStringLiteral("Europe/Berlin"))));
    Clock::advance(kMicrosPerSecond);
    ASSERT_EQ(center->deliverDue(), 1);
    // Builds the activation a press on the snooze button would produce and emits it from the
    // presenter, as the platform would.
    auto snooze = [&](std::int64_t id) {
        ReceivedAction action;
        action.id = id;
        action.channelKey = QStringLiteral("a");
        action.buttonKeyPressed = QString::fromLatin1(NotificationCenter::kSnoozeAction);
        emit presenter->activated(action);
    };
    snooze(125);
    EXPECT_TRUE(received.empty()) << "a snooze is no tap";
    // The copy is expected 600 s after the press, and the clock does not move between the press
    // and this line.
    const LocalDateTime back = Clock::now().addSeconds(600);

    // A reopen in between shows the snoozed copy is stored in the file; the handler must be set
    // again on the new center.
    open();
    center->setActionHandler([&](const ReceivedAction &a) { received.push_back(a); });
    // Cancelling channel a does not touch the copy, which is stored under the negated id -125.
    center->cancelByChannel(QStringLiteral("a"));
    const auto copy = center->find(-125);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->nextFire, back);
    EXPECT_EQ(copy->content.title, reminder.title);
    EXPECT_EQ(copy->content.payload, reminder.payload);
    ASSERT_EQ(copy->content.actions.size(), 1u);
    EXPECT_EQ(copy->content.actions[0].label, QStringLiteral("Snooze 10 min"));

    // At 599 s it is not yet due; one more second makes it due, and after that single delivery it
    // is no longer scheduled.
    Clock::advance(599 * kMicrosPerSecond);
    EXPECT_EQ(center->deliverDue(), 0);
    Clock::advance(kMicrosPerSecond);
    ASSERT_EQ(center->deliverDue(), 1);
    EXPECT_FALSE(center->find(-125).has_value()) << "it comes back once";
    // A tap on the copy is reported under the original id 125 and channel a.
    presenter->tap(-125);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 125);
    EXPECT_EQ(received[0].channelKey, QStringLiteral("a"));

    // A snoozed copy whose original is cancelled (its routine deleted) goes too.
    NotificationContent other = content(7, "a");
    other.actions = reminder.actions;
    ASSERT_TRUE(center->post(other, NotificationSchedule::interval(1, QStringLiteral("Europe/Berlin"))));
    Clock::advance(kMicrosPerSecond);
    ASSERT_EQ(center->deliverDue(), 1);
    snooze(7);
    ASSERT_TRUE(center->find(-7).has_value());
    // Cancelling the original's id removes its snoozed copy -7 as well.
    center->cancel(7);
    EXPECT_FALSE(center->find(-7).has_value());
}

// Compares entries index by index, so this also expects listScheduled to give the same order after
// a reopen.
TEST_F(NotificationCenterTest, ScheduleSurvivesARestart)
{
    ASSERT_TRUE(center->post(content(1, "a"), weekly(4, 6, 45)));
    ASSERT_TRUE(center->post(content(2, "b"), NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 9, 8))));
    const auto before = center->listScheduled();
    open();
    const auto after = center->listScheduled();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].content.id, before[i].content.id);
        EXPECT_EQ(after[i].content.payload, before[i].content.payload);
        EXPECT_EQ(after[i].content.criticalAlert, before[i].content.criticalAlert);
        EXPECT_EQ(after[i].nextFire, before[i].nextFire);
        // Schedules are compared through their map form, wrapped in Value for equality.
        EXPECT_EQ(Value(after[i].schedule.toMap()), Value(before[i].schedule.toMap()));
    }
    // Thursday 06:45, the earlier of the two, from Tuesday 09:30.
    EXPECT_EQ(center->timerRemainingMs(), 162'900'000);
}

// The child of ScheduleSurvivesTheProcessBeingKilled: posts, says so, and waits
// to be killed. Disabled, so that it runs only when the parent starts it.
TEST(NotificationCenterChild, DISABLED_PostsAndWaitsToBeKilled)
{
    // The path comes from the parent; without it the test fails at once instead of writing
    // elsewhere.
    const QString path = qEnvironmentVariable(kChildEnv);
    ASSERT_FALSE(path.isEmpty()) << "runs only as a child process";
    NotificationCenter center(path, std::make_unique<RecordingPresenter>());
    center.registerChannel(channelNamed("a"));
    // 50 posts spread over weekdays 1 to 7 (id % 7 + 1) and minutes 0 to 50; the return values are
    // not checked.
    for (int id = 1; id <= 50; ++id)
        center.post(content(id, "a"), NotificationSchedule::calendar(id % 7 + 1, 9, id % 60, 0,
                                                                       QStringLiteral("Europe/Berlin"), true));
    // "ready" is written only after every post has returned, and flushed so the parent sees it
    // while the child still runs.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // The child never exits on its own: the parent kills it.
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(NotificationCenterTest, ScheduleSurvivesTheProcessBeingKilled)
{
    // The parent lets go of the file so only the child writes to it.
    center.reset();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildEnv), path());
    child.setProcessEnvironment(env);
    // Reruns this same test binary, limited to the child test and with disabled tests allowed to
    // run.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=NotificationCenterChild.DISABLED_PostsAndWaitsToBeKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    // Collects output until "ready" shows up, or until 20 s pass with no new output.
    while (!out.contains("ready") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << out.constData();
    // A hard kill gives the child no chance to close the file; CrashExit confirms it did not exit
    // cleanly.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    open();
    const auto list = center->listScheduled();
    // All 50 posts made before "ready" must be in the file after the kill.
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front().content.channelKey, QStringLiteral("a"));
}

TEST_F(NotificationCenterTest, AnUnreadableFileIsReportedOnceAndReplaced)
{
    center.reset();
    // Two contents: text that is not a database, and a zero-length file.
    for (const char *junk : {"this is not a database", ""}) {
        SCOPED_TRACE(junk);
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // An empty string repeated is still empty, so the second round writes a zero-length
            // file.
            file.write(QByteArray(junk).repeated(200));
        }
        Log::Capture log;
        open();
        const bool empty = std::string(junk).empty();
        int reports = 0;
        for (const QString &line : log.lines())
            reports += line.startsWith(QStringLiteral("notification schedule unreadable")) ? 1 : 0;
        // A junk file is reported exactly once; an empty file is not reported at all.
        EXPECT_EQ(reports, empty ? 0 : 1);
        EXPECT_TRUE(center->listScheduled().empty());
        // After a junk or empty file, the center starts with an empty schedule and can still post.
        EXPECT_TRUE(center->post(content(1, "a"), weekly(1, 7, 0)));
        // The replacement file keeps the original path.
        EXPECT_EQ(center->path(), path());
        center.reset();
    }
    // The first round's junk was moved to this name, not deleted.
    EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".unreadable")));
}

// Every unreadable file set aside is kept, numbered after the first, each
// with its own content.
TEST_F(NotificationCenterTest, EverySetAsideFileIsKept)
{
    center.reset();
    // Distinct text per round, so each set-aside file can be matched to its round.
    const QStringList junk {"first junk ", "second junk ", "third junk "};
    for (const QString &text : junk) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8().repeated(200));
        file.close();
        // Each round overwrites the fresh replacement file with junk, so every reopen sets one
        // more file aside.
        open();
        center.reset();
    }
    // The first set-aside file is unnumbered; later ones get .2, .3 in order.
    const QStringList asides {path() + ".unreadable", path() + ".unreadable.2", path() + ".unreadable.3"};
    for (int i = 0; i < junk.size(); ++i) {
        QFile file(asides[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << asides[i].toStdString();
        // Compared by prefix, since each file holds its text repeated 200 times.
        EXPECT_TRUE(file.readAll().startsWith(junk[i].toUtf8())) << asides[i].toStdString();
    }
}

// Two processes on one schedule deliver together: each due notification is
// shown by exactly one of them.
TEST_F(NotificationCenterTest, TwoProcessesShowEachDueNotificationOnce)
{
    constexpr int kDue = 6;
    constexpr int kTrials = 8;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        // Each trial posts ids 1 to 6 again on the same file, replacing any left by the last
        // trial.
        setNow(2024, 3, 10, 9, 0, 0);
        open();
        for (int id = 1; id <= kDue; ++id)
            ASSERT_TRUE(center->post(content(id, "a"), NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 10, 9, 0, 10))));
        center.reset();
        // 10 s past their time, all six are due, with no center open.
        setNow(2024, 3, 10, 9, 0, 20);
        // Runs the lambda in two processes at once, each with its own center and presenter on the
        // same file.
        const std::vector<int> shown = test::runTogether(2, [&](int) {
            NotificationCenter other(path(), std::make_unique<RecordingPresenter>());
            other.registerChannel(channelNamed("a"));
            return other.deliverDue();
        });
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_GE(shown[0], 0);
        EXPECT_GE(shown[1], 0);
        // Each process may show any share, but the two counts must add to exactly 6: none shown
        // twice, none lost. Eight trials vary the timing.
        EXPECT_EQ(shown[0] + shown[1], kDue);
    }
}

// Missed while not running: a repeating notification moves on, a single one
// is dropped, nothing is shown late; one due just now is still shown.
TEST_F(NotificationCenterTest, NotificationsMissedWhileNotRunningAreNotShownLate)
{
    // Posted on Tuesday 2024-03-05 09:30: weekly Wednesday 07:00, a one-shot on Wednesday
    // 2024-03-06 07:00, and a one-shot 30 s before the 10:00 restart.
    ASSERT_TRUE(center->post(content(1, "a"), weekly(3, 7, 0)));
    ASSERT_TRUE(center->post(content(2, "a"), NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 6, 7))));
    ASSERT_TRUE(center->post(content(3, "a"), NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 10, 9, 59, 30))));
    center.reset();

    // By Sunday 10:00 the first two fell due while closed (hence "2" in the log line), but the
    // third is only 30 s old.
    setNow(2024, 3, 10, 10);
    Log::Capture log;
    open();
    EXPECT_TRUE(log.contains(QStringLiteral("2 notifications fell due while Dayloom was not running")));
    EXPECT_EQ(idsOf(center->listScheduled()), (std::vector<std::int64_t> {1, 3}));
    // The weekly entry is moved to its next Wednesday, 2024-03-13 07:00, without being shown for
    // the missed one.
    EXPECT_EQ(center->find(1)->nextFire, LocalDateTime::fromFields(2024, 3, 13, 7));
    EXPECT_EQ(center->deliverDue(), 1);
    // Only the recent one-shot is shown; the missed one-shot 2 was dropped on open.
    EXPECT_EQ(presenter->shownIds(), std::vector<std::int64_t> {3});
}

} // namespace
} // namespace dayloom
