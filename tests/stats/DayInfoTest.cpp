/*
 * Tests StatService's day building. An app day runs from 04:00 to 04:00 local time, so a
 * completion before 04:00 belongs to the previous date. buildDayInfos lists days newest first.
 * Each day counts the routines done at least once that day and the routines whose weekdays include
 * it. buildLastMonth gives one routine's 28 days oldest first, and streakWeekStart finds where a
 * check-in run begins. The clock is fixed for each case, and the spring and autumn clock changes
 * are covered.
 */
#include "stats/StatService.h"

#include "model/DateHelper.h"

#include "StatsFixture.h"

#include <QDate>
#include <limits>
#include <set>

namespace dayloom {
namespace {

using test::at;
using test::normal;
using test::routineDoneAt;
using test::stamp;

class DayInfoTest : public test::AppTest {};

// Comparing calendar dates keeps one-day steps exact even across the 23- and 25-hour days.
QDate dateOf(const LocalDateTime &t) { return QDate(t.year(), t.month(), t.day()); }

// Every entry is 04:00 of a calendar date, each exactly one date before the
// previous (today first), with no date skipped or repeated.
void expectConsecutiveDays(const std::vector<DayInfo> &days, const LocalDateTime &today)
{
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front().date, today);
    for (size_t i = 0; i < days.size(); ++i) {
        const auto f = days[i].date.fields();
        // Every day entry is normalised to 04:00.
        EXPECT_EQ(std::make_pair(f.hour, f.minute), std::make_pair(4, 0)) << i;
        if (i > 0) {
            EXPECT_EQ(dateOf(days[i].date), dateOf(days[i - 1].date).addDays(-1)) << i;
        }
    }
}

// Expected rows are {date, completed, scheduled}. Routine 1's three completions all fall on
// Tuesday and count once. Routine 3 is never done but is scheduled on every day.
TEST_F(DayInfoTest, CountsEachRoutineOncePerAppDayAndSchedulesByWeekday)
{
    setNow(2024, 3, 6, 20); // a Wednesday
    const std::vector<Routine> routines {
        // Twice on Tuesday, and 02:30 on Wednesday still belongs to Tuesday.
        routineDoneAt({at(3, 5, 7), at(3, 5, 21), at(3, 6, 2, 30)}, {"Tuesday", "Wednesday"}),
        routineDoneAt({at(3, 6, 4, 0), at(3, 4, 3, 59)}, {"Wednesday"}),
        routineDoneAt({}, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}),
    };
    const auto days = StatService::buildDayInfos(4, routines);
    ASSERT_EQ(days.size(), 4u);
    expectConsecutiveDays(days, normal(3, 6));
    const std::vector<DayInfo> expected {
        {normal(3, 6), 1, 3}, // Wednesday: routine 2 at exactly 04:00
        {normal(3, 5), 1, 2}, // Tuesday: routine 1, counted once
        {normal(3, 4), 0, 1}, // Monday
        {normal(3, 3), 1, 1}, // Sunday: routine 2 at 03:59 on Monday
    };
    EXPECT_EQ(days, expected);
}

TEST_F(DayInfoTest, MatchesTheAppDayOfEveryCompletionOverAYearWithBothClockChanges)
{
    setNow(2024, 11, 5, 10);
    std::vector<Routine> routines;
    const QStringList names = DateHelper::englishDayNames();
    // Routine r is scheduled on the three weekday names starting at position r.
    for (int r = 0; r < 4; ++r) {
        Routine routine = routineDoneAt({}, names.mid(r, 3));
        // Irregular steps hit every hour of the day, the night hours before 04:00 included.
        for (LocalDateTime t = at(10, 20, 1, 0, 2023); t.isBefore(at(11, 8, 0)); t = t.addMinutes(17 * 60 + 13 * r + 7))
            routine.completions.push_back(stamp(t));
        routines.push_back(routine);
    }
    // The result is checked against an independent count built from DateHelper::toNormal for each
    // completion.
    const auto days = StatService::buildDayInfos(365, routines);
    ASSERT_EQ(days.size(), 365u);
    expectConsecutiveDays(days, normal(11, 5));
    // A set per routine holds its app days, so several completions on one day count once.
    std::vector<std::set<LocalDateTime>> doneOn;
    for (const auto &routine : routines) {
        std::set<LocalDateTime> normals;
        for (const auto &c : routine.completions)
            normals.insert(DateHelper::toNormal(c.toLocal()));
        doneOn.push_back(normals);
    }
    for (const auto &day : days) {
        int completed = 0;
        int scheduled = 0;
        for (size_t r = 0; r < routines.size(); ++r) {
            completed += doneOn[r].contains(day.date);
            scheduled += routines[r].weekdays.contains(DateHelper::englishDayName(day.date.weekday()));
        }
        EXPECT_EQ(day.completed, completed) << day.date.toIso().toStdString();
        EXPECT_EQ(day.scheduled, scheduled) << day.date.toIso().toStdString();
    }
}

// Each case fixes "now" and places one completion, which must land on exactly one day index.
TEST_F(DayInfoTest, StepsOverTheShortAndTheLongDay)
{
    const struct {
        const char *name;
        LocalDateTime now;
        LocalDateTime completion; // lands on the day at index `index`
        size_t index;
    } cases[] {
        // 30 March has 23 hours: 03:30 on the 31st (after the jump) is still the 30th.
        {"spring", at(4, 1, 9), at(3, 31, 3, 30), 2},
        {"spring, right after the jump", at(3, 31, 3, 10), at(3, 30, 4, 0), 0},
        // 26 October has 25 hours; 02:30 on the 27th occurs twice and belongs to the 26th.
        {"autumn", at(10, 28, 9), at(10, 27, 2, 30), 2},
        {"autumn, second 02:30", at(10, 28, 9), at(10, 27, 2, 30).addMinutes(60), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clock::setFixed(c.now);
        // `now` decides today. In the second spring case, 03:10 is before 04:00, so today is still
        // 30 March and its 04:00 completion is index 0.
        const auto days = StatService::buildDayInfos(7, std::vector {routineDoneAt({c.completion})});
        ASSERT_EQ(days.size(), 7u);
        expectConsecutiveDays(days, DateHelper::toNormal(c.now));
        for (size_t i = 0; i < days.size(); ++i)
            EXPECT_EQ(days[i].completed, i == c.index ? 1 : 0) << i;
    }
}

// Completions after today, years before the window, or at the extreme timestamp values are left
// out. Only 03:59 on 6 March counts, and it lands on 5 March at index 1.
TEST_F(DayInfoTest, CompletionsOutsideTheWindowOrDamagedAreLeftOut)
{
    setNow(2024, 3, 6, 20);
    Routine routine = routineDoneAt({at(3, 7, 4, 0), at(3, 9), at(1, 1, 12, 0, 2020), at(3, 6, 3, 59)});
    // The largest and smallest possible timestamps are added, and neither may be counted.
    routine.completions.push_back(Timestamp {std::numeric_limits<std::int64_t>::max(), 999'999'999});
    routine.completions.push_back(Timestamp {std::numeric_limits<std::int64_t>::min(), 0});
    const auto days = StatService::buildDayInfos(7, std::vector {routine});
    ASSERT_EQ(days.size(), 7u);
    for (size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(days[i].completed, i == 1 ? 1 : 0) << i; // only 03:59 today, which is yesterday
    // Asking for zero days gives an empty list.
    EXPECT_TRUE(StatService::buildDayInfos(0, std::vector {routine}).empty());
}

// buildLastMonth returns 28 days from 14 March to 10 April, oldest first. With routineDoneAt's
// default weekdays every day counts as scheduled.
TEST_F(DayInfoTest, LastMonthIsOldestFirstWithTodayLast)
{
    setNow(2024, 4, 10, 8);
    const auto empty = StatService::buildLastMonth(routineDoneAt({}));
    ASSERT_EQ(empty.size(), 28u);
    EXPECT_EQ(empty.front().date, normal(3, 14));
    EXPECT_EQ(empty.back().date, normal(4, 10));
    for (size_t i = 0; i < empty.size(); ++i) {
        EXPECT_EQ(empty[i].completed, 0);
        EXPECT_EQ(empty[i].scheduled, 1);
        if (i > 0) {
            EXPECT_EQ(dateOf(empty[i].date), dateOf(empty[i - 1].date).addDays(1)) << i;
        }
    }

    // Twice on the day of the jump, once today, once before the window.
    const auto month = StatService::buildLastMonth(
        routineDoneAt({at(3, 31, 1, 0), at(3, 31, 23, 0), at(4, 10, 7), at(3, 13, 12)}));
    std::vector<int> completed;
    for (const auto &d : month)
        completed.push_back(d.completed);
    std::vector<int> expected(28, 0);
    // Index 16 is 14 March plus 16 days, which is 30 March. Index 17 is the 31st, and index 27 is
    // today.
    expected[16] = 1; // 30 March (01:00 on the 31st)
    expected[17] = 1; // 31 March
    expected[27] = 1; // today
    EXPECT_EQ(completed, expected);
}

// streakWeekStart returns the oldest day of the run of consecutive check-in days ending today or
// yesterday. With no such run, or a longer one, the result is seven days before today: 28 February
// for 6 March 2024.
TEST_F(DayInfoTest, StreakWeekStartsAtTheOldestDayOfTheRecentRun)
{
    // 2024 is a leap year, so seven days before 6 March is 28 February, with 29 February in
    // between.
    const LocalDateTime now = at(3, 6, 20);
    const struct {
        const char *name;
        std::vector<LocalDateTime> checkIns;
        LocalDateTime start;
    } cases[] {
        {"today, yesterday and three days ago", {at(3, 6, 9), at(3, 5, 9), at(3, 3, 9)}, normal(3, 5)},
        {"none", {}, normal(2, 28)},
        {"only older than a week", {at(2, 20, 9)}, normal(2, 28)},
        {"several on one day, unsorted", {at(3, 5, 9), at(3, 6, 9), at(3, 5, 23), at(3, 6, 1)}, normal(3, 5)},
        {"ten days in a row", {at(3, 6), at(3, 5), at(3, 4), at(3, 3), at(3, 2), at(3, 1), at(2, 29), at(2, 28),
                               at(2, 27), at(2, 26)}, normal(2, 28)},
        {"yesterday only", {at(3, 5, 9)}, normal(3, 5)},
        {"a gap before yesterday", {at(3, 4, 9)}, normal(2, 28)},
        // A damaged check-in dated after today starts nothing.
        {"a check-in dated next week", {at(3, 12, 9), at(3, 6, 9), at(3, 5, 9)}, normal(3, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Clock::setFixed(now);
        EXPECT_EQ(StatService::streakWeekStart(c.checkIns), c.start);
    }

    // Neighbouring days across the 23- and the 25-hour day still join up.
    Clock::setFixed(at(4, 1, 10));
    // The run from 29 March to 1 April crosses the 23-hour day and still joins up.
    EXPECT_EQ(StatService::streakWeekStart({at(4, 1, 9), at(3, 31, 9), at(3, 30, 9), at(3, 29, 9)}), normal(3, 29));
    Clock::setFixed(at(10, 28, 10));
    // The run from 25 to 28 October crosses the 25-hour day and still joins up.
    EXPECT_EQ(StatService::streakWeekStart({at(10, 28, 9), at(10, 27, 9), at(10, 26, 9), at(10, 25, 9)}),
              normal(10, 25));
}

} // namespace
} // namespace dayloom
