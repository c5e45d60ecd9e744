/*
 * Tests the display helpers behind the stats screens: SliceWidget chart bars, the StepStatsTexts
 * card strings, the seven-day tick row with its edits, and the weekly streak row. The clock is
 * fixed with setNow so that app days, weekday labels and "today" are predictable. Several cases
 * cross midnight or the spring clock change, where an app day differs from a calendar day.
 */
#include "stats/StatsDisplay.h"

#include "core/Log.h"

#include "StatsFixture.h"

namespace dayloom {
namespace {

using test::at;
using test::normal;
using test::routineDoneAt;
using test::stamp;

class StatsDisplayTest : public test::AppTest {};

TEST_F(StatsDisplayTest, SlicesRunOldestFirstWithRoundOuterEnds)
{
    // The week is given newest first (6, 5, 4 March). The slices come out oldest first, carry the
    // week length 3, and only the outer corners get radius 15; the inner corners get 5.
    const std::vector<DayInfo> week {{normal(3, 6), 2, 3}, {normal(3, 5), 0, 3}, {normal(3, 4), 1, 1}};
    const auto slices = SliceWidget::forChart(week);
    const std::vector<SliceWidget> expected {{1, 1, 3, 15, 5}, {0, 3, 3, 5, 5}, {2, 3, 3, 5, 15}};
    EXPECT_EQ(slices, expected);

    // A lone slice is both the first and the last, so both of its corners are round.
    const auto one = SliceWidget::forChart({{normal(3, 6), 1, 1}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(std::make_pair(one[0].leftRadius, one[0].rightRadius), std::make_pair(15.0, 15.0));

    const struct {
        int days;
        double gap;
        bool count;
    } charts[] {{7, 2, true}, {28, 2, false}, {365, 0, false}};
    for (const auto &c : charts) {
        const SliceWidget s {0, 0, c.days};
        EXPECT_EQ(s.gap(), c.gap) << c.days;
        EXPECT_EQ(s.showsCount(), c.count) << c.days;
    }
}

TEST_F(StatsDisplayTest, StepCardTextsSayNotAvailableWithoutFigures)
{
    StepStats recorded;
    recorded.count = 3;
    recorded.averageSeconds = 125;
    recorded.medianSeconds = 59;
    recorded.skips = 2;
    StepStats skippedOnly;
    skippedOnly.skips = 4;
    // A null pointer gives N/A everywhere. A zero count gives N/A for the times but still shows
    // skips. Seconds become whole minutes, truncated: 125 gives 2 and 59 gives 0.
    const struct {
        const char *name;
        const StepStats *stats;
        QString average, median, skips;
    } cases[] {
        {"no entry", nullptr, "N/A", "N/A", "N/A"},
        {"never timed", &skippedOnly, "N/A", "N/A", "4"},
        {"timed", &recorded, "2 min.", "0 min.", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepStatsTexts::average(c.stats), c.average);
        EXPECT_EQ(StepStatsTexts::median(c.stats), c.median);
        EXPECT_EQ(StepStatsTexts::skips(c.stats), c.skips);
    }
    RoutineStep step;
    step.minutes = 12;
    // The planned text comes from step.minutes, not from recorded stats.
    EXPECT_EQ(StepStatsTexts::planned(step), QStringLiteral("12 min."));
}

TEST_F(StatsDisplayTest, EditingTheLastSevenDays)
{
    // At 01:30 on 2 April the app day is still 1 April, so the row spans 26 March (index 0) to 1
    // April (index 6).
    setNow(2024, 4, 2, 1, 30); // still the app day of 1 April
    const Routine routine = routineDoneAt({at(3, 20, 8), at(3, 31, 3, 30), at(4, 1, 9), at(4, 1, 23), at(4, 2, 0, 45)});
    // 26 March ... 1 April; 03:30 on the 31st belongs to the 30th (the 23-hour day).
    EXPECT_EQ(completionTicks(routine), (std::vector<bool> {false, false, false, false, true, false, true}));

    const struct {
        const char *name;
        std::vector<bool> values;
        std::vector<Timestamp> expected;
    } cases[] {
        {"unchanged", {false, false, false, false, true, false, true}, routine.completions},
        // Unticking today removes all three of today's completions, also the one after midnight.
        {"untick today", {false, false, false, false, true, false, false},
         {stamp(at(3, 20, 8)), stamp(at(3, 31, 3, 30))}},
        {"untick the 30th", {false, false, false, false, false, false, true},
         {stamp(at(3, 20, 8)), stamp(at(4, 1, 9)), stamp(at(4, 1, 23)), stamp(at(4, 2, 0, 45))}},
        {"tick the 31st and the first day", {true, false, false, false, true, true, true},
         {stamp(at(3, 20, 8)), stamp(at(3, 31, 3, 30)), stamp(at(4, 1, 9)), stamp(at(4, 1, 23)),
          stamp(at(4, 2, 0, 45)), stamp(normal(3, 26)), stamp(normal(3, 31))}},
    };
    // Unticking removes every completion in that app day. Ticking appends a normal() stamp for the
    // day after the kept ones, in index order. The 20 March completion lies outside the week and
    // is always kept.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applyCompletionEdits(routine, c.values), c.expected);
    }
}

TEST_F(StatsDisplayTest, WeeklyStreakRow)
{
    // Wednesday 6 March, 20:00, is the day the rows end on or start from.
    setNow(2024, 3, 6, 20); // Wednesday
    const auto labels = [](const std::vector<StreakDay> &days) {
        QStringList out;
        for (const auto &d : days)
            out << d.label + (d.checked ? "+" : "-");
        return out;
    };

    std::vector<LocalDateTime> tenDays;
    for (int i = 0; i < 10; ++i)
        tenDays.push_back(at(3, 6 - i, 9));
    Log::Capture log;
    // A ten-day run fills the seven days ending today. The function logs its start date, and this
    // exact line is pinned.
    const auto full = weeklyStreakDays(tenDays);
    EXPECT_EQ(labels(full), (QStringList {"Thu+", "Fri+", "Sat+", "Sun+", "Mon+", "Tue+", "Wed+"}));
    EXPECT_EQ(full.back().date, normal(3, 6));
    EXPECT_EQ(log.lines(), QStringList {"startdate == 2024-02-28T04:00:00.000"});

    // Today and yesterday: the week runs from yesterday into the days to come.
    const auto shortRun = weeklyStreakDays({at(3, 6, 9), at(3, 5, 9), at(3, 3, 9)});
    // The 3 March check-in is two days back, so the streak is only yesterday and today. The row
    // starts yesterday and the five later slots stay unticked.
    EXPECT_EQ(labels(shortRun), (QStringList {"Tue+", "Wed+", "Thu-", "Fri-", "Sat-", "Sun-", "Mon-"}));
    EXPECT_EQ(shortRun.front().date, normal(3, 5));

    // No check-ins at all: a week from seven days ago, nothing checked.
    EXPECT_EQ(labels(weeklyStreakDays({})), (QStringList {"Wed-", "Thu-", "Fri-", "Sat-", "Sun-", "Mon-", "Tue-"}));
}

} // namespace
} // namespace dayloom
