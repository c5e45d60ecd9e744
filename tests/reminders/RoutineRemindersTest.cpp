#include "ReminderTest.h"

#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/PushClient.h"

#include <limits>

namespace dayloom {
namespace {

using test::ReminderTest;

const QString kRoutineChannel = QString::fromLatin1(NotificationService::kRoutineChannel);

TEST(WeekdayTables, MapNamesAndNumbersBothWays)
{
    // Monday through Sunday map to 1 through 7. Only the exact capitalised English names are
    // accepted.
    const QStringList names {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(NotificationService::weekdayToInt(names[i]), i + 1);
        EXPECT_EQ(NotificationService::intToWeekday(i + 1), names[i]);
    }
    for (const char *bad : {"monday", "Mon", "", "Funday"})
        EXPECT_THROW(NotificationService::weekdayToInt(QString::fromUtf8(bad)), std::invalid_argument) << bad;
    for (int bad : {0, 8, -1})
        EXPECT_THROW(NotificationService::intToWeekday(bad), std::invalid_argument) << bad;
}

TEST(NotificationIds, CalculateIdAndTheIdScheme)
{
    // calculateId returns one more than the largest id, or 1 when there is none: {1, 7, 3} gives
    // 8, and {0, 0} gives 1.
    const std::pair<std::vector<std::int64_t>, std::int64_t> cases[] {{{}, 1}, {{1, 7, 3}, 8}, {{5}, 6}, {{0, 0}, 1}};
    for (const auto &[ids, expected] : cases) {
        Log::Capture log;
        EXPECT_EQ(NotificationService::calculateId(ids), expected);
        // Each call logs exactly one line, "<id> id".
        EXPECT_EQ(log.lines(), QStringList {QString::number(expected) + QStringLiteral(" id")});
    }
    // reminderId appends the weekday digit to the notification id, e.g. 12 and 5 give 125.
    EXPECT_EQ(NotificationService::reminderId(12, 5), 125);
    EXPECT_EQ(NotificationService::reminderId(3, 7), 37);
    // preReminderId appends 777777. For max / 10 the result would pass the 64-bit range, so it
    // throws.
    EXPECT_EQ(NotificationService::preReminderId(125), 125777777);
    EXPECT_THROW(NotificationService::preReminderId(std::numeric_limits<std::int64_t>::max() / 10),
                 std::invalid_argument);
}

struct WeeklyCase {
    const char *name;
    bool routineAlarm;
    bool prereminderFlag;
};

// Routine 3 on Monday and Thursday at 07:30.
TEST_F(ReminderTest, WeeklyRemindersAndPrereminders)
{
    // routineAlarm picks the Alarm category over Reminder; showPrereminder adds one pre-reminder
    // for each weekday.
    const WeeklyCase cases[] {{"reminder category", false, true},
                              {"alarm category", true, true},
                              {"pre-reminders off", false, false}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        center().cancelAll();
        Singleton::instance().showPrereminder = tc.prereminderFlag;
        Routine r = routine(3, {"Monday", "Thursday"}, std::pair {7, 30});
        Log::Capture log;
        test::await(NotificationService::createWeeklyNotification(r, tc.routineAlarm));

        EXPECT_EQ(log.lines().mid(0, 2),
                  (QStringList {"permissions == [Alert, Sound, Badge, Vibration, Light]",
                                "weekdays == [Monday, Thursday]"}));
        const std::vector<std::int64_t> expected =
            tc.prereminderFlag ? std::vector<std::int64_t> {31, 34, 31777777, 34777777}
                               : std::vector<std::int64_t> {31, 34};
        ASSERT_EQ(scheduledIds(), expected);
        for (const auto &[id, weekday] : {std::pair {31, 1}, std::pair {34, 4}}) {
            const auto reminder = center().find(id);
            const NotificationContent &c = reminder->content;
            EXPECT_EQ(c.channelKey, kRoutineChannel);
            EXPECT_EQ(c.title, QStringLiteral("Morning"));
            EXPECT_FALSE(c.body.has_value());
            EXPECT_TRUE(c.payload.isEmpty());
            EXPECT_EQ(c.category, tc.routineAlarm ? NotificationCategory::Alarm : NotificationCategory::Reminder);
            EXPECT_TRUE(c.wakeUpScreen);
            EXPECT_TRUE(c.fullScreenIntent);
            EXPECT_FALSE(c.criticalAlert);
            const NotificationSchedule &s = reminder->schedule;
            EXPECT_EQ(s.kind, NotificationSchedule::Kind::Calendar);
            EXPECT_EQ(s.weekday, weekday);
            EXPECT_EQ(std::tuple(s.hour, s.minute, s.second), std::tuple(7, 30, 0));
            EXPECT_EQ(s.timeZone, QStringLiteral("Europe/Berlin"));
            EXPECT_TRUE(s.repeats && s.allowWhileIdle && s.preciseAlarm);
            if (!tc.prereminderFlag)
                continue;
            const auto pre = center().find(NotificationService::preReminderId(id));
            // The routine has no trigger and no steps, so the body is preReminderText's last
            // fallback.
            EXPECT_EQ(pre->content.title, QStringLiteral("In 15 min ➜ Morning"));
            EXPECT_EQ(pre->content.body, QStringLiteral("Prepare to start your routine"));
            EXPECT_EQ(pre->content.category, NotificationCategory::Reminder);
            EXPECT_TRUE(pre->content.wakeUpScreen);
            EXPECT_FALSE(pre->content.fullScreenIntent);
            EXPECT_EQ(pre->schedule.weekday, weekday);
            // 07:30 minus 15 minutes is 07:15 on the same weekday.
            EXPECT_EQ(std::tuple(pre->schedule.hour, pre->schedule.minute), std::tuple(7, 15));
            EXPECT_TRUE(pre->schedule.repeats && pre->schedule.preciseAlarm);
        }
    }
}

struct EarlyStartCase {
    const char *weekday;
    int hour, minute;
    int preWeekday, preHour, preMinute;
};

TEST_F(ReminderTest, PrereminderOfAnEarlyStartFallsOnTheDayBefore)
{
    Singleton::instance().showPrereminder = true;
    // Monday 00:05 moves back across the week's start to Sunday (7) at 23:50. Monday 00:15 stays
    // on Monday at 00:00. Friday 12:10 gives 11:55.
    const EarlyStartCase cases[] {{"Monday", 0, 5, 7, 23, 50},
                                  {"Sunday", 0, 0, 6, 23, 45},
                                  {"Wednesday", 0, 14, 2, 23, 59},
                                  {"Monday", 0, 15, 1, 0, 0},
                                  {"Friday", 12, 10, 5, 11, 55}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2:%3").arg(tc.weekday).arg(tc.hour).arg(tc.minute).toStdString());
        center().cancelAll();
        test::await(NotificationService::createWeeklyNotification(
            routine(2, {QString::fromLatin1(tc.weekday)}, std::pair {tc.hour, tc.minute}), false));
        // Routine 2 on weekday n has reminder id 2n, e.g. 21 for Monday.
        const std::int64_t id = NotificationService::reminderId(2, NotificationService::weekdayToInt(tc.weekday));
        const auto pre = center().find(NotificationService::preReminderId(id));
        ASSERT_TRUE(pre.has_value());
        EXPECT_EQ(pre->schedule.weekday, tc.preWeekday);
        EXPECT_EQ(std::tuple(pre->schedule.hour, pre->schedule.minute), std::tuple(tc.preHour, tc.preMinute));
        const auto reminder = center().find(id);
        EXPECT_EQ(std::tuple(reminder->schedule.hour, reminder->schedule.minute), std::tuple(tc.hour, tc.minute));
    }
}

// The pre-reminder is 15 minutes before the reminder's wall-clock time, whatever
// the date the start time was stored on (here a day whose clocks went forward).
TEST_F(ReminderTest, PrereminderIsAQuarterHourBeforeTheWallClockTime)
{
    Singleton::instance().showPrereminder = true;
    const struct {
        int month, day, hour, minute;
        int preHour, preMinute;
    } cases[] {{3, 31, 3, 5, 2, 50}, {3, 31, 3, 20, 3, 5}, {10, 27, 2, 10, 1, 55}, {10, 27, 3, 0, 2, 45}};
    for (const auto &tc : cases) {
        SCOPED_TRACE(QStringLiteral("2024-%1-%2 %3:%4").arg(tc.month).arg(tc.day).arg(tc.hour).arg(tc.minute).toStdString());
        center().cancelAll();
        Routine r = routine(4, {QStringLiteral("Tuesday")}, std::nullopt);
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, tc.month, tc.day, tc.hour, tc.minute));
        test::await(NotificationService::createWeeklyNotification(r, false));
        // Routine 4 on Tuesday (2) gives 42.
        const std::int64_t id = NotificationService::reminderId(4, 2);
        const auto pre = center().find(NotificationService::preReminderId(id));
        ASSERT_TRUE(pre.has_value());
        EXPECT_EQ(pre->schedule.weekday, 2);
        EXPECT_EQ(std::tuple(pre->schedule.hour, pre->schedule.minute), std::tuple(tc.preHour, tc.preMinute));
        const auto reminder = center().find(id);
        EXPECT_EQ(std::tuple(reminder->schedule.hour, reminder->schedule.minute), std::tuple(tc.hour, tc.minute));
    }
}

// On vacation or without a start time the listed weekdays' reminders go and
// nothing is posted; another routine's reminders stay.
TEST_F(ReminderTest, VacationOrNoStartTimeCancelsTheListedWeekdays)
{
    Singleton::instance().showPrereminder = true;
    for (const bool vacation : {true, false}) {
        SCOPED_TRACE(vacation ? "vacation" : "no start time");
        center().cancelAll();
        // Routine 3 on Monday, Thursday and Friday posts 31, 34 and 35 with their pre-reminders;
        // routine 4 on Monday posts 41.
        test::await(NotificationService::createWeeklyNotification(
            routine(3, {"Monday", "Thursday", "Friday"}, std::pair {7, 30}), false));
        test::await(NotificationService::createWeeklyNotification(routine(4, {"Monday"}, std::pair {9, 0}), false));
        Routine off = routine(3, {"Monday", "Thursday"}, std::pair {7, 30});
        off.isVacation = vacation;
        if (!vacation)
            off.startTime.reset();
        Log::Capture log;
        // off lists only Monday and Thursday, so 31, 34 and their pre-reminders go. Friday's 35
        // and routine 4's 41 stay.
        test::await(NotificationService::createWeeklyNotification(off, true));
        EXPECT_EQ(log.lines(), (QStringList {"permissions == [Alert, Sound, Badge, Vibration, Light]",
                                             "notificationID == 3}", "no reminder scheduled"}));
        EXPECT_EQ(scheduledIds(), (std::vector<std::int64_t> {35, 41, 35777777, 41777777}));
    }
}

TEST_F(ReminderTest, WithoutPermissionNothingIsScheduledOrCancelled)
{
    test::await(NotificationService::createWeeklyNotification(routine(3, {"Monday"}, std::pair {7, 30}), false));
    // With permission denied, the call logs nothing and leaves the center alone. Neither the move
    // to 08:00 nor the vacation removes 31.
    Settings::set(QStringLiteral("notificationPermission"), QStringLiteral("denied"));
    Routine changed = routine(3, {"Monday", "Tuesday"}, std::pair {8, 0});
    Routine onVacation = routine(3, {"Monday"}, std::pair {7, 30});
    onVacation.isVacation = true;
    for (const Routine &r : {changed, onVacation}) {
        Log::Capture log;
        test::await(NotificationService::createWeeklyNotification(r, false));
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('|').toStdString();
        ASSERT_EQ(scheduledIds(), std::vector<std::int64_t> {31});
        EXPECT_EQ(center().find(31)->schedule.hour, 7);
    }
}

// A weekday outside the table ends that routine's scheduling; the sync goes on.
TEST_F(ReminderTest, BadWeekdayAbortsOnlyThatRoutine)
{
    // Routine 9 on Saturday (6) posts 96.
    test::await(NotificationService::createWeeklyNotification(routine(9, {"Saturday"}, std::pair {6, 0}), false));
    ASSERT_TRUE(center().post(bare(1, QString::fromLatin1(NotificationService::kTimerChannel)),
                              NotificationSchedule::interval(60, QStringLiteral("Europe/Berlin"))));
    // "Funday" throws after Monday's 31 is posted, so Friday's 35 is never posted. Routine 4 still
    // gets 42 on Tuesday.
    const std::vector<Routine> routines {routine(3, {"Monday", "Funday", "Friday"}, std::pair {7, 30}),
                                         routine(4, {"Tuesday"}, std::pair {8, 0})};
    Log::Capture log;
    test::await(NotificationService::syncNotifs(routines, false));
    EXPECT_EQ(log.lines().count(QStringLiteral("error scheduling weekly notif")), 1);
    // The old routine 9 reminder went with the channel; the timer notification stayed.
    EXPECT_EQ(scheduledIds(), (std::vector<std::int64_t> {1, 31, 42}));

    Routine away = routine(3, {"Funday"}, std::nullopt);
    log.clear();
    test::await(NotificationService::createWeeklyNotification(away, false));
    // The weekday error ends the call before it reaches the "no reminder scheduled" line it logs
    // when there is no start time.
    EXPECT_TRUE(log.contains(QStringLiteral("error scheduling weekly notif")));
    EXPECT_FALSE(log.contains(QStringLiteral("no reminder scheduled")));
}

TEST_F(ReminderTest, AFailingPrereminderDoesNotStopTheNextWeekday)
{
    Singleton::instance().showPrereminder = true;
    // Reminder ids still fit in 64 bits; with "777777" appended they do not.
    const std::int64_t huge = 100'000'000'000'000;
    Log::Capture log;
    test::await(NotificationService::createWeeklyNotification(routine(huge, {"Monday", "Tuesday"}, std::pair {7, 0}), false));
    // One pre-reminder error is logged for each weekday, and it is caught there, so Tuesday's
    // reminder is still posted.
    EXPECT_EQ(log.lines().count(QStringLiteral("prereminder error")), 2);
    EXPECT_FALSE(log.contains(QStringLiteral("error scheduling weekly notif")));
    EXPECT_EQ(scheduledIds(), (std::vector<std::int64_t> {huge * 10 + 1, huge * 10 + 2}));
}

TEST(PrereminderText, FirstMatchingRule)
{
    const auto make = [](std::optional<QString> trigger, QStringList steps) {
        Routine r;
        r.trigger = std::move(trigger);
        for (const QString &name : steps) {
            RoutineStep s;
            s.name = name;
            r.steps->push_back(makeStep(s));
        }
        return r;
    };
    // Rules in order. A trigger that is set, even an empty one, with steps gives "After T, start
    // with S.", and without steps "…your routine". With no trigger, a first step gives "Prepare
    // the first step: S", and otherwise the plain fallback. Braces are copied as written.
    const std::pair<Routine, QString> cases[] {
        {make(QStringLiteral("coffee"), {"Stretch", "Read"}), "After coffee, start with Stretch."},
        {make(QStringLiteral("coffee"), {}), "After coffee, start with your routine"},
        {make(QString(), {"Stretch"}), "After , start with Stretch."},
        {make(std::nullopt, {"Stretch", "Read"}), "Prepare the first step: Stretch"},
        {make(std::nullopt, {}), "Prepare to start your routine"},
        {make(QStringLiteral("{}"), {"{}"}), "After {}, start with {}."},
    };
    for (const auto &[r, expected] : cases)
        EXPECT_EQ(NotificationService::preReminderText(r), expected);
}

TEST_F(ReminderTest, LogNotifsListsEveryScheduledNotificationWithItsSchedule)
{
    test::await(NotificationService::createWeeklyNotification(routine(3, {"Monday"}, std::pair {7, 30}), false));
    // A one-off timer notification, id 1, firing after 600 seconds.
    NotificationContent timer = bare(1, QString::fromLatin1(NotificationService::kTimerChannel));
    timer.title = QStringLiteral("Next Step: Read");
    timer.body = QStringLiteral("soon");
    ASSERT_TRUE(center().post(timer, NotificationSchedule::interval(600, QStringLiteral("Europe/Berlin"))));
    Log::Capture log;
    test::await(Utils::logNotifs());
    // Everything is written as a single line. Each notification appears as "title - body -
    // {schedule}", entries are separated by blank lines, and a missing body prints as null.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0],
              QStringLiteral("notifs == Next Step: Read - soon - {timeZone: Europe/Berlin, interval: 600, repeats: false, "
                             "allowWhileIdle: false, preciseAlarm: false}\n\n"
                             "Morning - null - {timeZone: Europe/Berlin, weekday: 1, hour: 7, minute: 30, second: 0, "
                             "repeats: true, allowWhileIdle: true, preciseAlarm: true}\n\n"));
}

TEST_F(ReminderTest, PushServiceIsInitialisedWithTheConfiguredId)
{
    PushClient::reset();
    // A hyphenated UUID is accepted and becomes the push client's app id.
    const QString id = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    Settings::set(QStringLiteral("pushServiceAppId"), id);
    test::await(NotificationService::setupOneSignal());
    EXPECT_EQ(PushClient::appId(), id);

    PushClient::reset();
    // An empty value, a non-UUID and the same UUID without hyphens are each rejected with the
    // logged prefix, and no app id is set.
    for (const char *bad : {"", "not-a-uuid", "1b4e28ba2fa111d2883f0016d3cca427"}) {
        Settings::set(QStringLiteral("pushServiceAppId"), QString::fromLatin1(bad));
        Log::Capture log;
        test::await(NotificationService::setupOneSignal());
        EXPECT_TRUE(log.containsPrefix(QStringLiteral("push service not initialised: "))) << bad;
        EXPECT_FALSE(PushClient::appId().has_value());
    }
}

// A routine reminder that falls due is shown, and a tap on it reaches the
// handler with its id and channel, which leads back to its routine.
TEST_F(ReminderTest, TappedReminderReachesTheHandlerAndSelectsItsRoutine)
{
    setNow(2024, 3, 20, 12); // a Wednesday
    const std::vector<Routine> routines {routine(11, {"Monday"}, std::pair {6, 0}),
                                         routine(12, {"Friday"}, std::pair {7, 30}, QStringLiteral("Evening"))};
    // Routine 11 on Monday gets id 111 and routine 12 on Friday gets 125; neither is due on this
    // Wednesday.
    test::await(NotificationService::syncNotifs(routines, false));
    std::vector<ReceivedAction> taps;
    center().setActionHandler([&](const ReceivedAction &a) { taps.push_back(a); });

    // At Friday 07:30 only 125 has fallen due, so deliverDue shows exactly one notification.
    setNow(2024, 3, 22, 7, 30);
    ASSERT_EQ(center().deliverDue(), 1);
    // The recording presenter simulates a tap on the shown notification, and the center passes it
    // to the action handler.
    presenter->tap(125);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].id, 125);
    EXPECT_EQ(taps[0].channelKey, kRoutineChannel);
    const auto selected = NotificationService::selectRoutine(taps[0], routines);
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->name, QStringLiteral("Evening"));
    // The reminder repeats weekly, so after firing its next time is a week later, on the 29th.
    EXPECT_EQ(center().find(125)->nextFire, LocalDateTime::fromFields(2024, 3, 29, 7, 30));
}

} // namespace
} // namespace dayloom
