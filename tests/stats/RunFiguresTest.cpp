/*
 * Tests StatService's per-step and per-run figures. averageStepTime turns a RoutineStats'
 * CompletionStats into StepStats keyed by step id. averageDuration, averageStartTime and
 * averageEndTime read a Routine's startToEnd map, which maps start-millisecond keys to end
 * timestamps. Small builders make steps, runs and routines, and summary flattens a StepStats so
 * one comparison checks seven figures. The cases cover damaged values, unfinished runs, unreadable
 * keys, the spring clock change and even-sized medians.
 */
#include "stats/StatService.h"

#include "core/Log.h"

#include <array>
#include <limits>

#include "StatsFixture.h"

namespace dayloom {
namespace {

using test::at;
using test::stamp;

class RunFiguresTest : public test::AppTest {};

// Builds a step named "Step". A null id leaves the id unset, which is how a test gets a step that
// has no stats entry.
RoutineStepPtr step(const char *id)
{
    RoutineStep s;
    s.name = QStringLiteral("Step");
    if (id)
        s.id = QString::fromLatin1(id);
    return makeStep(s);
}

// Keys of all three maps are step ids. Ids that are not in the routine, such as "gone" below, show
// that stray entries are ignored.
CompletionStats run(QMap<QString, std::int64_t> times, QMap<QString, std::int64_t> skipped = {},
                    std::optional<QString> quit = std::nullopt)
{
    CompletionStats c;
    c.stepTimes = std::move(times);
    c.skippedSteps = std::move(skipped);
    c.quitStep = std::move(quit);
    return c;
}

using Summary = std::array<std::int64_t, 7>;
// The field order matches the order listed in the comparisons below.
Summary summary(const StepStats &s)
{
    return {s.count, s.totalSeconds, s.averageSeconds, s.medianSeconds, s.skips, s.skippedMinutes, s.quits};
}

Routine withSteps(std::initializer_list<const char *> ids)
{
    Routine r;
    for (const char *id : ids)
        r.steps->push_back(step(id));
    return r;
}

TEST_F(RunFiguresTest, StepTimesGiveCountTotalAverageAndUpperMedian)
{
    const Routine routine = withSteps({"a", "b", "c", nullptr});
    RoutineStats stats;
    // Traced, step a has times 30, 10, 20 and 40, so the total is 100 and the average is 25. Step
    // b has times 61 and 10, so the total is 71; it is skipped once with value 2, which gives 2
    // skipped minutes. Step c is never timed, skipped once with 3 and quit once. The quit at
    // "gone" counts for no step.
    stats.completions = {
        run({{"a", 30}, {"b", 61}}),
        run({{"a", 10}}, {{"b", 2}}),
        run({{"a", 20}, {"b", 10}}, {}, QStringLiteral("c")),
        run({{"a", 40}, {"gone", 500}}, {{"c", 3}, {"gone", 1}}, QStringLiteral("gone")),
    };
    const auto out = StatService::averageStepTime(routine, stats);
    EXPECT_EQ(out.keys(), (QStringList {"a", "b", "c"})); // the step without an id has no entry

    // count, total, average, median, skips, skipped minutes, quits
    EXPECT_EQ(summary(out["a"]), (Summary {4, 100, 25, 30, 0, 0, 0})); // median: the upper of 20 and 30
    // times is sorted ascending, not kept in run order (30, 10, 20, 40).
    EXPECT_EQ(out["a"].times, (std::vector<std::int64_t> {10, 20, 30, 40}));
    EXPECT_EQ(summary(out["b"]), (Summary {2, 71, 35, 61, 1, 2, 0}));  // 71 / 2, truncated
    EXPECT_EQ(summary(out["c"]), (Summary {0, 0, 0, 0, 1, 3, 1}));
}

TEST_F(RunFiguresTest, DamagedStepTimesAreNotTakenAsRecorded)
{
    const Routine routine = withSteps({"a"});
    RoutineStats stats;
    // Only 90 survives. A full day, a negative time and the int64 maximum are all dropped from
    // count and total. The skip whose value is the maximum still counts as one skip but adds 0
    // skipped minutes.
    stats.completions = {
        run({{"a", 90}}),
        run({{"a", 86'400}}),                                  // a whole day on one step
        run({{"a", -5}}),
        run({{"a", std::numeric_limits<std::int64_t>::max()}}),
        run({}, {{"a", std::numeric_limits<std::int64_t>::max()}}),
    };
    EXPECT_EQ(summary(StatService::averageStepTime(routine, stats)["a"]), (Summary {1, 90, 90, 90, 1, 0, 0}));

    // With no recorded runs, reading step a gives all-zero figures.
    EXPECT_EQ(summary(StatService::averageStepTime(withSteps({"a"}), RoutineStats {})["a"]), Summary {});
}

// Start key in milliseconds for a local time, mapped to an end `minutes` later.
void addRun(Routine &r, const LocalDateTime &start, std::int64_t minutes)
{
    r.startToEnd.insert(QString::number(start.millis()), stamp(start.addMinutes(minutes)));
}

TEST_F(RunFiguresTest, AverageDurationOfFinishedRunsShorterThanADay)
{
    // Worked numbers: (10 + 21 + 30) / 3 = 20, truncated. With 1440, 1439 and 5000, only 1439 is
    // under a day. A single run of 2000 leaves nothing, so the result is nullopt.
    const struct {
        const char *name;
        std::vector<std::pair<LocalDateTime, std::int64_t>> runs; // start, minutes
        std::optional<std::int64_t> expected;
    } cases[] {
        {"none", {}, std::nullopt},
        {"mean, truncated", {{at(3, 1, 7), 10}, {at(3, 2, 7), 21}, {at(3, 3, 7), 30}}, 20},
        {"a day or more is left out", {{at(3, 1, 7), 1440}, {at(3, 2, 7), 1439}, {at(3, 3, 7), 5000}}, 1439},
        {"only runs of a day or more", {{at(3, 1, 7), 2000}}, std::nullopt},
        // Over the jump to summer time: 03:30 comes 60 minutes after 01:30.
        {"over the clock change", {{at(3, 31, 1, 30), 60}}, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Routine r;
        for (const auto &[start, minutes] : c.runs)
            addRun(r, start, minutes);
        // The result is in whole minutes, or nullopt when no finished run under a day remains.
        EXPECT_EQ(StatService::averageDuration(r), c.expected);
    }

    Routine unfinished;
    // An empty Timestamp marks a run that never ended, and it gives no duration.
    unfinished.startToEnd.insert(QString::number(at(3, 1, 7).millis()), Timestamp {});
    // The key "0" reads as the epoch, so this run lasts decades and falls under the day limit.
    unfinished.startToEnd.insert(QStringLiteral("0"), stamp(at(3, 1, 7, 10)));
    EXPECT_EQ(StatService::averageDuration(unfinished), std::nullopt);
}

TEST_F(RunFiguresTest, UnreadableStartKeysAreLoggedAndReadAsNow)
{
    // Now is 09:30 on 5 March. Both keys below fail to parse and are taken as this instant.
    setNow(2024, 3, 5, 9, 30);
    Routine r;
    r.startToEnd.insert(QStringLiteral("yesterday"), stamp(at(3, 5, 9, 10)));
    // Twenty nines exceed the int64 range, so this key fails like the text one.
    r.startToEnd.insert(QStringLiteral("99999999999999999999"), stamp(at(3, 5, 9, 0)));
    Log::Capture log;
    // The gaps between now and the ends at 09:10 and 09:00 are 20 and 30 minutes, averaging 25.
    EXPECT_EQ(StatService::averageDuration(r), 25); // 20 and 30 minutes before now
    // One error line is logged per unreadable key, and the message is matched exactly.
    EXPECT_EQ(log.lines(), (QStringList {"ERROR can't parse str", "ERROR can't parse str"}));
    // Both starts read as now, so the median start is now itself.
    EXPECT_EQ(StatService::averageStartTime(r), Clock::now());
}

TEST_F(RunFiguresTest, MedianStartAndEndByTimeOfDay)
{
    Routine r;
    addRun(r, at(3, 1, 7, 30), 20);   // ends 07:50
    addRun(r, at(1, 9, 6, 0), 100);   // ends 07:40
    addRun(r, at(3, 3, 21, 15), 30);  // ends 21:45
    addRun(r, at(2, 2, 8, 5), 5);     // ends 08:10
    addRun(r, at(12, 31, 23, 50, 2021), 20); // ends at 00:10 on 1 January 2022
    addRun(r, at(5, 1, 5, 0, 2020), 20);   // ends before 2022: left out
    // The epoch start lies before 2022, so this run is left out of both the start and the end
    // lists.
    r.startToEnd.insert(QStringLiteral("0"), stamp(at(3, 4, 1)));
    r.startToEnd.insert(QString::number(at(3, 4, 9).millis()), Timestamp {}); // never finished
    // Starts by time of day: 06:00, 07:30, 08:05, 21:15, 23:50 -> index 2.
    EXPECT_EQ(StatService::averageStartTime(r), at(2, 2, 8, 5));
    // Ends: 00:10, 07:40, 07:50, 08:10, 21:45 -> index 2.
    EXPECT_EQ(StatService::averageEndTime(r), at(3, 1, 7, 50));

    // The new run starts at 06:30 and ends at 06:35. Sorted starts are 06:00, 06:30, 07:30, 08:05,
    // 21:15, 23:50, and sorted ends are 00:10, 06:35, 07:40, 07:50, 08:10, 21:45. Index 3 picks
    // the same runs as before, returned with their full dates.
    addRun(r, at(3, 5, 6, 30), 5); // six runs: the upper middle one
    EXPECT_EQ(StatService::averageStartTime(r), at(2, 2, 8, 5));
    EXPECT_EQ(StatService::averageEndTime(r), at(3, 1, 7, 50));

    Routine never;
    never.startToEnd.insert(QString::number(at(3, 4, 9).millis()), Timestamp {});
    never.startToEnd.insert(QStringLiteral("0"), stamp(at(3, 4, 10)));
    // Only an unfinished run and an epoch-keyed run exist, so there is nothing to rank.
    EXPECT_EQ(StatService::averageStartTime(never), std::nullopt);
    EXPECT_EQ(StatService::averageEndTime(never), std::nullopt);

    Routine damaged;
    // An end at the int64 maximum counts as damaged, so it yields neither an end time nor a
    // duration.
    damaged.startToEnd.insert(QString::number(at(3, 4, 9).millis()),
                              Timestamp {std::numeric_limits<std::int64_t>::max(), 0});
    EXPECT_EQ(StatService::averageEndTime(damaged), std::nullopt);
    EXPECT_EQ(StatService::averageDuration(damaged), std::nullopt);
}

} // namespace
} // namespace dayloom
