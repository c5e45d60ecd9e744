/*
 * Covers how NotificationService plans streak reminders. Times are rounded onto a five-minute
 * grid, and each day's slots are chosen inside an 08:00 to 22:00 window, with login times
 * preferred and two hours kept between slots. A text is picked by plan day and hour, and each
 * one-shot reminder is posted on the streak channel under a random id from 10000 to 99998 that
 * skips ids in use. The random source is replaced by a seeded engine or fixed draws so choices
 * repeat. The last tests check the seven-day plan as a whole, and that switching the streak off
 * removes it but keeps routine reminders.
 */
#include "ReminderTest.h"

#include "reminders/NotificationLibrary.h"

#include <random>

namespace dayloom {
namespace {

using namespace std::chrono_literals;
using test::ReminderTest;

// Streak reminders are expected on this channel, apart from routine reminders on kRoutineChannel.
const QString kStreakChannel = QString::fromLatin1(NotificationService::kStreakChannel);

// Wall-clock time on 1 January 2024; roundToNearestFive's results are expected on this date
// whatever the input's date, and login lists use it only for hour and minute.
LocalDateTime at(int h, int m) { return LocalDateTime::fromFields(2024, 1, 1, h, m); }

// A seeded generator behind the service's random source.
void seedRandom(std::uint64_t seed)
{
    // The lambda shares the engine so its state advances across calls; bound is exclusive, giving
    // draws from 0 to bound - 1.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    NotificationService::setRandomSource([engine](std::int64_t bound) {
        return std::uniform_int_distribution<std::int64_t>(0, bound - 1)(*engine);
    });
}

std::int64_t minutesApart(const LocalDateTime &a, const LocalDateTime &b)
{
    // Absolute difference truncated to whole minutes, so the argument order does not matter.
    return std::abs(a.microsSince(b)) / kMicrosPerMinute;
}

// Every time on the day's date, on the 5-minute grid inside the window, and
// pairwise at least two hours apart.
void expectWellSpaced(const std::vector<LocalDateTime> &times, const LocalDateTime &start)
{
    for (std::size_t i = 0; i < times.size(); ++i) {
        const LocalDateTime &t = times[i];
        EXPECT_EQ(std::tuple(t.year(), t.month(), t.day()), std::tuple(start.year(), start.month(), start.day()));
        // 08:00 counts as inside the window, 22:00 does not.
        EXPECT_GE(t.hour(), 8);
        EXPECT_LT(t.hour(), 22);
        EXPECT_EQ(t.minute() % 5, 0);
        EXPECT_EQ(t.second(), 0);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(minutesApart(t, times[j]), 120) << t.toIso().toStdString() << " " << times[j].toIso().toStdString();
    }
}

TEST(RoundToNearestFive, RoundsOnTheWallClockOntoTheReferenceDate)
{
    struct Case {
        LocalDateTime in;
        int hour, minute;
    };
    // In this zone, 31 March loses the 02:00 hour and 27 October repeats it.
    test::ZoneGuard zone("Europe/Berlin");
    // 10:02 rounds down and 10:03 up. 23:58 gives 00:00 on the same reference date, not the next
    // day. 01:58 on the spring-forward night gives 02:00 even though the zone skips that hour.
    const Case cases[] {
        {LocalDateTime::fromFields(2024, 3, 5, 10, 2), 10, 0},
        {LocalDateTime::fromFields(2024, 3, 5, 10, 3), 10, 5},
        {LocalDateTime::fromFields(2024, 3, 5, 10, 4, 59), 10, 5},
        {LocalDateTime::fromFields(2024, 3, 5, 9, 57), 9, 55},
        {LocalDateTime::fromFields(2024, 3, 5, 9, 58), 10, 0},
        {LocalDateTime::fromFields(2024, 3, 5, 10, 0), 10, 0},
        {LocalDateTime::fromFields(2024, 3, 5, 23, 58), 0, 0},
        {LocalDateTime::fromFields(2024, 3, 31, 1, 58), 2, 0}, // an hour that does not exist that night
        {LocalDateTime::fromFields(2024, 10, 27, 2, 59), 3, 0},
    };
    for (const auto &tc : cases) {
        const LocalDateTime out = NotificationService::roundToNearestFive(tc.in);
        EXPECT_EQ(out, at(tc.hour, tc.minute)) << tc.in.toIso().toStdString() << " -> " << out.toIso().toStdString();
    }
}

TEST_F(ReminderTest, LoginTimesAreChosenFirstInsideTheWindow)
{
    // 07:00 lies before the window and 08:00 on its edge; 09:00 and 09:30 are too close to keep
    // both, so one of them plus 12:00 and 15:00 fill three slots.
    const std::vector<LocalDateTime> logins {at(7, 0), at(8, 0), at(9, 0), at(9, 30), at(12, 0), at(15, 0)};
    const LocalDateTime start = LocalDateTime::fromFields(2024, 3, 6, 8);
    const LocalDateTime end = LocalDateTime::fromFields(2024, 3, 6, 22);
    // Silences the log over 100 seeds.
    Log::setQuiet(true);
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        // The window is on 6 March and the logins on 1 January; only the logins' time of day is
        // used, and results land on the window's date, as expectWellSpaced checks.
        const auto times = NotificationService::_getRandomTimesWithLoginList(start, end, 4, 120min, logins);
        ASSERT_EQ(times.size(), 4u);
        expectWellSpaced(times, start);
        std::vector<std::pair<int, int>> fromLogins;
        // The first three results are the login slots in any order; sorting makes the check
        // independent of that order.
        for (std::size_t i = 0; i < 3; ++i)
            fromLogins.emplace_back(times[i].hour(), times[i].minute());
        std::sort(fromLogins.begin(), fromLogins.end());
        EXPECT_TRUE(fromLogins[0] == std::pair(9, 0) || fromLogins[0] == std::pair(9, 30));
        EXPECT_EQ(fromLogins[1], std::pair(12, 0));
        EXPECT_EQ(fromLogins[2], std::pair(15, 0));
        // With 09:xx, 12:00 and 15:00 taken, the gaps between them are under four hours and 07:xx
        // is outside the window, so 17:00 or later is the only place two hours from all of them.
        EXPECT_GE(times[3].hour(), 17) << "the random slot keeps two hours from 15:00";
    }
    Log::setQuiet(false);

    seedRandom(3);
    Log::Capture log;
    NotificationService::_getRandomTimesWithLoginList(start, end, 1, 120min, {at(12, 0)});
    // The log shows the login's own date, not the window's.
    EXPECT_EQ(log.lines(), (QStringList {"prioritizing login times", "adding potentialtime == 2024-01-01T12:00:00.000"}));
}

// The window's bounds are exclusive for logins: 08:00 and 22:00 are never preferred.
TEST_F(ReminderTest, LoginsAtTheWindowEdgesAreNotPreferred)
{
    const LocalDateTime start = LocalDateTime::fromFields(2024, 3, 6, 8);
    const LocalDateTime end = LocalDateTime::fromFields(2024, 3, 6, 22);
    // A login exactly on either bound is not preferred; midnight lies outside the window
    // altogether.
    const std::pair<LocalDateTime, bool> cases[] {
        {at(8, 0), false}, {at(8, 5), true}, {at(21, 55), true}, {at(22, 0), false}, {at(0, 0), false}};
    for (const auto &[login, preferred] : cases) {
        seedRandom(11);
        Log::Capture log;
        const auto times = NotificationService::_getRandomTimesWithLoginList(start, end, 1, 120min, {login});
        ASSERT_EQ(times.size(), 1u);
        // A preferred login is logged and becomes the single slot, to the minute.
        EXPECT_EQ(log.containsPrefix(QStringLiteral("adding potentialtime == ")), preferred) << login.toIso().toStdString();
        if (preferred) {
            EXPECT_EQ(std::pair(times[0].hour(), times[0].minute()), std::pair(login.hour(), login.minute()));
        }
    }
}

TEST_F(ReminderTest, WithoutLoginsEveryDayGetsRandomWellSpacedSlots)
{
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        seedRandom(seed);
        // Two to four slots must each fit the same spacing rules, for every one of the 100 seeds.
        for (int count : {2, 3, 4}) {
            const LocalDateTime start = LocalDateTime::fromFields(2024, 3, 31, 8); // the spring-forward day
            const auto times = NotificationService::_getRandomTimesWithLoginList(
                start, LocalDateTime::fromFields(2024, 3, 31, 22), count, 120min, {});
            ASSERT_EQ(static_cast<int>(times.size()), count);
            expectWellSpaced(times, start);
        }
    }
}

struct TextCase {
    int day;
    int hour, minute;
    // Returns the list the chosen text must come from.
    QStringList (*list)();
};

TEST(PickNotificationText, ChoosesTheListByDayAndHour)
{
    // Day 1 changes list at 12:00, 15:00 and 18:00, and day 2 at 14:00; day 3 and later use one
    // list at any hour.
    const TextCase cases[] {
        {1, 8, 0, &NotificationLibrary::morningStreakNotifications},
        {1, 11, 59, &NotificationLibrary::morningStreakNotifications},
        {1, 12, 0, &NotificationLibrary::noonStreakNotifications},
        {1, 14, 59, &NotificationLibrary::noonStreakNotifications},
        {1, 15, 0, &NotificationLibrary::afternoonStreakNotifications},
        {1, 17, 55, &NotificationLibrary::afternoonStreakNotifications},
        {1, 18, 0, &NotificationLibrary::eveningStreakNotifications},
        {2, 13, 55, &NotificationLibrary::firstDayNoCheckInNotifications1},
        {2, 14, 0, &NotificationLibrary::firstDayNoCheckInNotifications2},
        {3, 8, 0, &NotificationLibrary::moreThanOneDayNoCheckInNotifications},
        {7, 21, 55, &NotificationLibrary::moreThanOneDayNoCheckInNotifications},
    };
    for (const auto &tc : cases) {
        const QStringList texts = tc.list();
        for (const bool last : {false, true}) {
            // Drawing 0 or bound - 1 must give the first or the last text, so the draw spans the
            // whole chosen list.
            NotificationService::setRandomSource([last](std::int64_t bound) { return last ? bound - 1 : 0; });
            EXPECT_EQ(NotificationService::_pickNotificationText(tc.day, at(tc.hour, tc.minute)),
                      last ? texts.last() : texts.first())
                << tc.day << " " << tc.hour << ":" << tc.minute;
        }
    }
    // Clears the fixed source so later tests do not inherit it.
    NotificationService::setRandomSource({});
}

TEST(NotificationLibraryTexts, ListsHaveTheirFixedSizes)
{
    EXPECT_EQ(NotificationLibrary::morningStreakNotifications().size(), 5);
    EXPECT_EQ(NotificationLibrary::noonStreakNotifications().size(), 5);
    EXPECT_EQ(NotificationLibrary::afternoonStreakNotifications().size(), 5);
    EXPECT_EQ(NotificationLibrary::eveningStreakNotifications().size(), 5);
    EXPECT_EQ(NotificationLibrary::firstDayNoCheckInNotifications1().size(), 4);
    EXPECT_EQ(NotificationLibrary::firstDayNoCheckInNotifications2().size(), 4);
    EXPECT_EQ(NotificationLibrary::moreThanOneDayNoCheckInNotifications().size(), 6);
    // The check includes the trailing space after "taps." in that list's first text.
    EXPECT_TRUE(NotificationLibrary::firstDayNoCheckInNotifications1().first().endsWith(QStringLiteral("taps. ")));
}

TEST_F(ReminderTest, ScheduleNotificationPostsAOneShotBodyOnlyReminder)
{
    const LocalDateTime when = LocalDateTime::fromFields(2024, 3, 6, 9, 15);
    // Ids are 10000 plus a draw below 89999: draw 0 gives 10000 and draw 89998 gives 99998.
    for (const auto &[draw, id] : {std::pair<std::int64_t, std::int64_t> {0, 10000}, {89998, 99998}}) {
        NotificationService::setRandomSource([draw](std::int64_t bound) {
            EXPECT_EQ(bound, 89999);
            return draw;
        });
        test::await(NotificationService::scheduleNotification(when, QStringLiteral("Keep going")));
        const auto n = center().find(id);
        ASSERT_TRUE(n.has_value()) << id;
        EXPECT_EQ(n->content.channelKey, kStreakChannel);
        EXPECT_FALSE(n->content.title.has_value());
        EXPECT_EQ(n->content.body, QStringLiteral("Keep going"));
        EXPECT_TRUE(n->content.payload.isEmpty());
        EXPECT_EQ(n->schedule.kind, NotificationSchedule::Kind::OneShot);
        // A one-shot reminder fires at exactly the given local time.
        EXPECT_EQ(n->nextFire, when);
    }
}

// Routine 1234's Friday reminder has id 12345, inside the streak range: a
// streak reminder drawing that id draws again instead of replacing it.
TEST_F(ReminderTest, AStreakReminderNeverReplacesAScheduledNotification)
{
    // Routine 1234 with a Friday 07:00 reminder takes id 12345.
    test::await(NotificationService::createWeeklyNotification(routine(1234, {"Friday"}, std::pair {7, 0}), false));
    ASSERT_EQ(scheduledIds(), std::vector<std::int64_t> {12345});
    // For "one", two draws of 2345 hit 12345 and are retried, then 2346 gives 12346. For "two",
    // 2345 hits 12345 again and 7 gives 10007.
    auto draws = std::make_shared<std::vector<std::int64_t>>(std::vector<std::int64_t> {2345, 2345, 2346, 2345, 7});
    NotificationService::setRandomSource([draws](std::int64_t) {
        const std::int64_t next = draws->front();
        draws->erase(draws->begin());
        return next;
    });
    const LocalDateTime when = LocalDateTime::fromFields(2024, 3, 6, 9, 15);
    test::await(NotificationService::scheduleNotification(when, QStringLiteral("one")));
    test::await(NotificationService::scheduleNotification(when, QStringLiteral("two")));
    EXPECT_EQ(scheduledIds(), (std::vector<std::int64_t> {10007, 12345, 12346}));
    // The routine reminder is left untouched.
    EXPECT_EQ(center().find(12345)->content.channelKey, QString::fromLatin1(NotificationService::kRoutineChannel));
    EXPECT_EQ(center().find(12346)->content.body, QStringLiteral("one"));
    EXPECT_EQ(center().find(10007)->content.body, QStringLiteral("two"));
}

// The hour of now decides the calendar day plan day 1 falls on: at 09:00 on 5 March it is 6 March,
// at 02:00 it is 5 March itself.
struct PlanCase {
    const char *name;
    int hour; // of "now" on 2024-03-05
    int firstDay; // calendar day of March of plan day 1
};

TEST_F(ReminderTest, PlanCoversSevenDaysFromTheNextAppDay)
{
    const PlanCase cases[] {{"morning", 9, 6}, {"before four", 2, 5}};
    const std::vector<LocalDateTime> logins {at(7, 0), at(9, 0), at(12, 30), at(23, 55)};
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case starts from an empty center.
        center().cancelAll();
        setNow(2024, 3, 5, tc.hour);
        seedRandom(42);
        // An earlier plan and a routine reminder are there already.
        ASSERT_TRUE(center().post(bare(12345, kStreakChannel),
                                  NotificationSchedule::oneShot(LocalDateTime::fromFields(2024, 3, 5, 20))));
        ASSERT_TRUE(center().post(bare(31, QString::fromLatin1(NotificationService::kRoutineChannel)),
                                  NotificationSchedule::calendar(1, 7, 30, 0, QStringLiteral("Europe/Berlin"), true)));
        Log::Capture log;
        // No routines, streak on, logins dated 1 January; 07:00 and 23:55 lie outside the window.
        test::await(NotificationService::createReminderSchedule({}, true, logins));
        EXPECT_EQ(log.lines().first(), QStringLiteral("updating reminder schedule"));
        QStringList timeLines = log.lines().filter(QStringLiteral("notificationsTimes == "));
        // One notificationsTimes line per plan day, on consecutive dates from firstDay.
        ASSERT_EQ(timeLines.size(), 7);
        for (int day = 0; day < 7; ++day)
            EXPECT_TRUE(timeLines[day].startsWith(
                QStringLiteral("notificationsTimes == [2024-03-%1T").arg(tc.firstDay + day, 2, 10, QLatin1Char('0'))))
                << timeLines[day].toStdString();

        std::map<int, std::vector<ScheduledNotification>> byDay;
        for (const auto &n : center().listScheduled()) {
            if (n.content.channelKey == kStreakChannel)
                byDay[n.nextFire.day() - tc.firstDay + 1].push_back(n);
        }
        ASSERT_EQ(byDay.size(), 7u);
        // Day 1 gets 4 reminders, day 2 gets 3 and each later day 2: 17 in all, the count the next
        // test also expects.
        const std::map<int, std::size_t> counts {{1, 4}, {2, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
        for (const auto &[day, list] : byDay) {
            SCOPED_TRACE(day);
            EXPECT_EQ(list.size(), counts.at(day));
            std::vector<LocalDateTime> times;
            for (const auto &n : list) {
                times.push_back(n.nextFire);
                EXPECT_GE(n.content.id, 10000);
                EXPECT_LT(n.content.id, 99999);
                EXPECT_FALSE(n.content.title.has_value());
                // Texts come from the day's lists: all four time-of-day lists on day 1, both
                // first-day lists on day 2, and the single later list after that.
                const QStringList pool = day == 1 ? NotificationLibrary::morningStreakNotifications()
                                                      + NotificationLibrary::noonStreakNotifications()
                                                      + NotificationLibrary::afternoonStreakNotifications()
                                                      + NotificationLibrary::eveningStreakNotifications()
                                         : day == 2 ? NotificationLibrary::firstDayNoCheckInNotifications1()
                                                          + NotificationLibrary::firstDayNoCheckInNotifications2()
                                                    : NotificationLibrary::moreThanOneDayNoCheckInNotifications();
                EXPECT_TRUE(pool.contains(*n.content.body)) << n.content.body->toStdString();
            }
            std::sort(times.begin(), times.end());
            // Spacing and date are checked per day, against that day's own earliest slot.
            expectWellSpaced(times, times.front());
        }
        EXPECT_FALSE(center().find(12345).has_value()) << "the earlier plan is replaced";
        EXPECT_TRUE(center().find(31).has_value()) << "routine reminders stay";
    }
}

TEST_F(ReminderTest, SwitchingTheStreakOffCancelsThePlan)
{
    seedRandom(5);
    test::await(NotificationService::createReminderSchedule({}, true, {}));
    // 17 is the full seven-day plan, by the per-day counts in the previous test.
    ASSERT_EQ(center().listScheduled().size(), 17u);
    ASSERT_TRUE(center().post(bare(31, QString::fromLatin1(NotificationService::kRoutineChannel)),
                              NotificationSchedule::calendar(1, 7, 30, 0, QStringLiteral("Europe/Berlin"), true)));
    Log::Capture log;
    // Switching off logs nothing and removes every streak reminder, leaving only routine id 31.
    test::await(NotificationService::createReminderSchedule({}, false, {at(9, 0)}));
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(scheduledIds(), std::vector<std::int64_t> {31});
}

} // namespace
} // namespace dayloom
