/*
 * Tests DateHelper and the routine utilities under an app day that runs from 04:00 to 04:00 in the
 * fixture's time zone, including the short and long days at clock changes. toNormal maps any
 * moment to 04:00 of its app day. isToday, blankDates, both streak counts and the completion
 * checks all rely on that boundary, measured against a clock fixed for each case. Formatting and
 * day-name helpers are checked against literal strings.
 */
#include "model/DateHelper.h"
#include "model/RoutineUtils.h"

#include "support/TestSupport.h"

#include <functional>

namespace dayloom {
namespace {

// Europe/Berlin (the fixture's zone): 2024-03-31 02:00 jumps to 03:00 (a 23-hour
// day), 2024-10-27 03:00 falls back to 02:00 (a 25-hour day).
LocalDateTime at(int mo, int d, int h = 12, int mi = 0, int y = 2024) { return LocalDateTime::fromFields(y, mo, d, h, mi); }
// The value toNormal returns for an app day: 04:00 of that calendar date.
LocalDateTime normal(int mo, int d, int y = 2024) { return LocalDateTime::fromFields(y, mo, d, 4); }

class DateHelperTest : public test::AppTest {
protected:
    // Fixes Clock so every now-dependent helper sees the case's moment.
    void setNowAt(const LocalDateTime &t) { Clock::setFixed(t); }
};

TEST_F(DateHelperTest, ToNormalStartsTheDayAtFour)
{
    // Anything before 04:00 belongs to the previous date's app day: 03:59, even with the last
    // microsecond, maps to 04:00 a day earlier, while 04:00 exactly starts a new day. A value
    // rebuilt with fromMicros and true as its second argument must normalise the same way.
    const struct {
        LocalDateTime in;
        LocalDateTime out;
    } cases[] {
        {at(3, 10, 3, 59), normal(3, 9)},
        {at(3, 10, 4, 0), normal(3, 10)},
        {at(3, 10, 23, 59), normal(3, 10)},
        {LocalDateTime::fromFields(2024, 3, 10, 3, 59, 59, 999999), normal(3, 9)},
        // Right after the 23-hour day the previous calendar day is still one day back.
        {at(4, 1, 0, 30), normal(3, 31)},
        {at(3, 31, 3, 30), normal(3, 30)},
        {at(3, 31, 0, 30), normal(3, 30)},
        // Around and after the 25-hour day.
        {at(10, 27, 2, 30), normal(10, 26)},
        {at(10, 28, 0, 30), normal(10, 27)},
        {at(10, 28, 3, 59), normal(10, 27)},
        {at(1, 1, 1, 0, 2025), normal(12, 31, 2024)},
        {LocalDateTime::fromMicros(at(3, 10, 9, 0).micros(), true), normal(3, 10)},
    };
    for (const auto &c : cases) {
        const LocalDateTime n = DateHelper::toNormal(c.in);
        EXPECT_EQ(n, c.out) << c.in.toIso().toStdString() << " gave " << n.toIso().toStdString();
        // The hour stays 4 on the 23- and 25-hour days as well, where shifting by a fixed 24 hours
        // would land on 03:00 or 05:00.
        EXPECT_EQ(n.hour(), 4);
    }
    // normalizesDates applies toNormal element by element, so 01:00 lands on the previous day;
    // toDates does the same for store timestamps.
    EXPECT_EQ(DateHelper::normalizesDates({at(3, 10, 1), at(3, 10, 5)}),
              (std::vector<LocalDateTime> {normal(3, 9), normal(3, 10)}));
    EXPECT_EQ(DateHelper::toDates({Timestamp::fromLocal(at(4, 1, 0, 30))}), std::vector<LocalDateTime> {normal(3, 31)});
}

TEST_F(DateHelperTest, IsTodayCoversTheAppDayWithoutItsFirstInstant)
{
    // The window is open at its start: 04:00 of the app day is not today, one microsecond later
    // is, and it lasts until one microsecond before the next 04:00. When now is before 04:00,
    // today is the app day that began the previous morning, so 05:00 of the previous date counts.
    const struct {
        LocalDateTime now;
        LocalDateTime t;
        bool today;
    } cases[] {
        {at(3, 10, 2), at(3, 9, 5), true},
        {at(3, 10, 2), at(3, 9, 3), false},
        {at(3, 10, 10), at(3, 10, 4, 30), true},
        {at(3, 10, 10), at(3, 10, 3, 30), false},
        {at(3, 10, 10), normal(3, 10), false},
        {at(3, 10, 10), normal(3, 10).addMicros(1), true},
        {at(3, 10, 10), normal(3, 11).addMicros(-1), true},
        {at(3, 10, 10), normal(3, 11), false},
        {at(4, 1, 0, 30), at(3, 31, 4, 30), true},
        {at(4, 1, 0, 30), at(3, 30, 23), false},
        {at(10, 28, 1), at(10, 27, 2, 30), false},
        {at(10, 28, 1), at(10, 27, 4, 30), true},
        {at(10, 28, 1), at(10, 28, 3, 59), true},
        // Before 04:00 the window still ends at 04:00 after now's calendar date.
        {at(10, 28, 1), at(10, 28, 4), true},
        {at(10, 28, 1), at(10, 29, 4), false},
    };
    for (const auto &c : cases) {
        setNowAt(c.now);
        EXPECT_EQ(DateHelper::isToday(c.t), c.today) << "now " << c.now.toIso().toStdString() << " t "
                                                     << c.t.toIso().toStdString();
    }
    // No date is never today.
    EXPECT_FALSE(DateHelper::isToday(std::nullopt));
}

TEST_F(DateHelperTest, BlankDatesListsEveryAppDayUpToToday)
{
    const struct {
        LocalDateTime now;
        LocalDateTime start;
        std::vector<LocalDateTime> expected;
    } cases[] {
        {at(3, 6, 10), at(3, 6, 8), {normal(3, 6)}},
        {at(3, 6, 10), at(3, 5, 3), {normal(3, 4), normal(3, 5), normal(3, 6)}},
        {at(3, 6, 10), at(3, 7, 10), {}},
        {at(4, 2, 10), at(3, 30, 12), {normal(3, 30), normal(3, 31), normal(4, 1), normal(4, 2)}},
        {at(10, 29, 10), at(10, 26, 12), {normal(10, 26), normal(10, 27), normal(10, 28), normal(10, 29)}},
    };
    for (const auto &c : cases) {
        setNowAt(c.now);
        EXPECT_EQ(DateHelper::blankDates(c.start), c.expected) << c.start.toIso().toStdString();
    }
}

struct StreakCase {
    const char *name;
    LocalDateTime now;
    std::vector<LocalDateTime> dates;
    QStringList weekdays;
    int streak;
};

// Also fixes the Monday-to-Sunday order that weekdays() and englishDayName follow.
const QStringList kEveryDay {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const QStringList kWorkdays {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

class Streak : public DateHelperTest, public ::testing::WithParamInterface<StreakCase> {};

// Counts back from today's app day. A missing scheduled day ends the run, unscheduled days are
// passed over, and several completions on one day count once. Future dates are ignored. With no
// known weekday nothing is scheduled, so every past completion day counts: the Funday case reaches
// back years and still gives 2.
TEST_P(Streak, CountsCompletedScheduledDaysEndingToday)
{
    setNowAt(GetParam().now);
    EXPECT_EQ(DateHelper::calculateStreak(GetParam().dates, GetParam().weekdays), GetParam().streak);
}

// 2024-03-06 is a Wednesday; 2024-03-04 a Monday.
INSTANTIATE_TEST_SUITE_P(
    Cases, Streak,
    ::testing::Values(
        StreakCase {"ThreeDays", at(3, 6, 20), {at(3, 6, 8), at(3, 5, 8), at(3, 4, 8)}, kEveryDay, 3},
        StreakCase {"YesterdayMissing", at(3, 6, 20), {at(3, 6, 8), at(3, 4, 8)}, kEveryDay, 1},
        StreakCase {"TodayMissing", at(3, 6, 20), {at(3, 5, 8), at(3, 4, 8)}, kEveryDay, 0},
        StreakCase {"Empty", at(3, 6, 20), {}, kEveryDay, 0},
        StreakCase {"WeekendSkipped", at(3, 4, 20), {at(3, 1, 9), at(3, 4, 9)}, kWorkdays, 2},
        StreakCase {"TodayUnscheduledNotCounted", at(3, 9, 20), {at(3, 8, 9), at(3, 7, 9)}, kWorkdays, 2},
        StreakCase {"SameDayCountsOnce", at(3, 6, 20), {at(3, 6, 8), at(3, 6, 9), at(3, 7, 1)}, kEveryDay, 1},
        StreakCase {"AfterMidnightBelongsToYesterday", at(3, 6, 2), {at(3, 6, 1), at(3, 5, 23)}, kEveryDay, 1},
        StreakCase {"FutureDatesNotCountedNoWeekdays", at(3, 6, 20), {at(3, 8, 9), at(3, 6, 9), at(3, 1, 9)}, {}, 2},
        StreakCase {"OnlyFutureDates", at(3, 6, 20), {at(3, 9, 9), at(3, 10, 9)}, {}, 0},
        StreakCase {"UnknownDayNamesNeverStop", at(3, 6, 20), {at(3, 6, 9), at(1, 1, 9, 0, 2020)}, {"Funday"}, 2},
        StreakCase {"AcrossTheShortDay", at(4, 2, 10),
                    {at(3, 31, 0, 30), at(4, 1, 0, 30), at(4, 2, 0, 30), at(4, 2, 9)}, kEveryDay, 4},
        StreakCase {"AcrossTheLongDay", at(10, 29, 10),
                    {at(10, 27, 2, 30), at(10, 28, 1), at(10, 28, 12), at(10, 29, 9)}, kEveryDay, 4}),
    [](const auto &info) { return std::string(info.param.name); });

struct CheckInCase {
    const char *name;
    LocalDateTime now;
    std::vector<LocalDateTime> dates;
    int streak;
};

class CheckInStreak : public DateHelperTest, public ::testing::WithParamInterface<CheckInCase> {};

// Today always counts as one, even without a check-in. Each consecutive earlier app day with a
// check-in adds one, a gap stops the count, and future dates add nothing.
TEST_P(CheckInStreak, TodayCountsAndEachEarlierDayAdds)
{
    setNowAt(GetParam().now);
    EXPECT_EQ(DateHelper::calculateCheckInStreak(GetParam().dates), GetParam().streak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckInStreak,
    ::testing::Values(CheckInCase {"Empty", at(3, 6, 20), {}, 1},
                      CheckInCase {"Yesterday", at(3, 6, 20), {at(3, 5, 9)}, 2},
                      CheckInCase {"Today", at(3, 6, 20), {at(3, 6, 9)}, 1},
                      CheckInCase {"ThreeDays", at(3, 6, 20), {at(3, 6, 9), at(3, 5, 9), at(3, 4, 9)}, 3},
                      CheckInCase {"TwoDaysAgo", at(3, 6, 20), {at(3, 4, 9)}, 1},
                      CheckInCase {"GapEndsIt", at(3, 6, 20), {at(3, 5, 9), at(3, 3, 9), at(3, 2, 9)}, 2},
                      CheckInCase {"FutureOnly", at(3, 6, 20), {at(3, 8, 9), at(3, 9, 9)}, 1},
                      CheckInCase {"AcrossTheShortDay", at(4, 2, 10), {at(4, 1, 0, 30), at(3, 30, 12), at(4, 1, 9)}, 4},
                      CheckInCase {"AcrossTheLongDay", at(10, 29, 10), {at(10, 28, 12), at(10, 28, 2), at(10, 27, 2, 30)}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DateHelperTest, LongHistoryGivesTheFullRun)
{
    setNowAt(at(3, 6, 20));
    std::vector<LocalDateTime> dates;
    LocalDateTime day = normal(3, 6);
    // Steps back one app day at a time with addAppDays, with each entry at 09:00, which is 04:00
    // plus 300 minutes. Both streaks must therefore count all 1095 days.
    for (int i = 0; i < 3 * 365; ++i, day = DateHelper::addAppDays(day, -1))
        dates.push_back(day.addMinutes(60 * 5));
    EXPECT_EQ(DateHelper::calculateStreak(dates, kEveryDay), 3 * 365);
    EXPECT_EQ(DateHelper::calculateCheckInStreak(dates), 3 * 365);
}

TEST_F(DateHelperTest, Formatting)
{
    const struct {
        std::int64_t in;
        const char *minutes;
        const char *countUp;
        const char *seconds;
    } cases[] {
        {0, "00:00", "00:00", "0"},      {5, "00:05", "00:05", "0"},     {59, "00:59", "00:59", "0"},
        {60, "01:00", "01:00", "1"},     {75, "01:15", "01:15", "1"},    {125, "02:05", "02:05", "2"},
        {600, "10:00", "10:00", "10"},   {754, "12:34", "12:34", "12"},  {6000, "100:00", "100:00", "100"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DateHelper::formatMinutes(c.in), QString::fromLatin1(c.minutes)) << c.in;
        EXPECT_EQ(Utils::formatCountUp(c.in), QString::fromLatin1(c.countUp)) << c.in;
        EXPECT_EQ(DateHelper::formatSeconds(c.in), QString::fromLatin1(c.seconds)) << c.in;
    }
}

TEST_F(DateHelperTest, DayNames)
{
    const char *shortNames[] {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int i = 0; i < 7; ++i) {
        // Day names follow the calendar date, not the app day: 01:00 still names its own weekday,
        // and the first date in the loop is a Monday.
        const LocalDateTime day = at(3, 4 + i, 1); // 1 AM still names the calendar day
        EXPECT_EQ(DateHelper::getShortenedDayString(day), QString::fromLatin1(shortNames[i]));
        EXPECT_EQ(DateHelper::englishDayName(day.weekday()), kEveryDay[i]);
    }
    // Valid weekday numbers are 1 to 7; 0 and 8 both give undefined.
    EXPECT_EQ(DateHelper::englishDayName(0), QStringLiteral("undefined"));
    EXPECT_EQ(DateHelper::englishDayName(8), QStringLiteral("undefined"));
    EXPECT_EQ(DateHelper::weekdays(), kEveryDay);
}

TEST_F(DateHelperTest, SantaDateIsTheCalendarDateOnly)
{
    const struct {
        LocalDateTime now;
        bool santa;
    } cases[] {{at(1, 7, 0, 0), true}, {at(1, 7, 2), true}, {at(1, 7, 23, 59), true},
               {at(1, 8, 1), false},   {at(1, 6, 23, 59), false}, {at(1, 7, 12, 0, 2025), false}};
    for (const auto &c : cases) {
        setNowAt(c.now);
        EXPECT_EQ(DateHelper::isSantaDate(), c.santa) << c.now.toIso().toStdString();
    }
}

TEST_F(DateHelperTest, CompletedTodayLooksAtTheLastListedCompletion)
{
    setNowAt(at(3, 6, 20));
    const auto routineWith = [](std::vector<LocalDateTime> moments) {
        Routine r;
        for (const auto &m : moments)
            r.completions.push_back(Timestamp::fromLocal(m));
        return r;
    };
    // Only the last listed completion is checked, so an older completion listed after today's
    // hides it. A completion at 03:00 falls on the previous app day.
    EXPECT_FALSE(Utils::completedToday(routineWith({})));
    EXPECT_TRUE(Utils::completedToday(routineWith({at(3, 5, 9), at(3, 6, 9)})));
    EXPECT_FALSE(Utils::completedToday(routineWith({at(3, 6, 9), at(3, 5, 9)})));
    EXPECT_FALSE(Utils::completedToday(routineWith({at(3, 6, 3)})));
    setNowAt(at(4, 1, 0, 30));
    EXPECT_TRUE(Utils::completedToday(routineWith({at(3, 31, 4, 30)})));

    // completedOn compares app days: the 02:00 completion counts for the day before its date, and
    // a 03:00 query falls on the previous app day.
    const Routine r = routineWith({at(3, 4, 9), at(3, 6, 2)});
    EXPECT_TRUE(Utils::completedOn(at(3, 4, 23), r));
    EXPECT_TRUE(Utils::completedOn(at(3, 5, 12), r));
    EXPECT_FALSE(Utils::completedOn(at(3, 6, 12), r));
    EXPECT_FALSE(Utils::completedOn(at(3, 4, 3), r));
}

} // namespace
} // namespace dayloom
