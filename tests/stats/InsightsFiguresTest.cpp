/*
 * Checks that InsightsFigures::compute agrees with the single StatService figures. Its charts must
 * equal buildDayInfos for each kChartDays length, and each routine's lastMonth must equal
 * buildLastMonth. Step averages come from the statistics stored under the routine's id. Routine
 * b's statistics are stored under another key, and routine c has no id.
 */
#include "stats/InsightsFigures.h"

#include "StatsFixture.h"

namespace dayloom {
namespace {

using test::at;
using test::routineDoneAt;
using test::stamp;

class InsightsFiguresTest : public test::AppTest {};

TEST_F(InsightsFiguresTest, AgreesWithTheSingleFiguresAndFindsStatisticsByRoutineId)
{
    setNow(2024, 11, 5, 10);
    Routine a = routineDoneAt({at(11, 5, 7), at(10, 27, 2, 30), at(3, 31, 3, 30), at(11, 20, 2023)}, {"Monday"});
    a.id = QStringLiteral("a");
    RoutineStep s;
    s.id = QStringLiteral("s1");
    a.steps->push_back(makeStep(s));
    // startToEnd is keyed by the start time in milliseconds as a string and holds the end stamp.
    // 07:00 to 07:25 gives the 25-minute average checked below.
    a.startToEnd.insert(QString::number(at(11, 4, 7).millis()), stamp(at(11, 4, 7, 25)));
    Routine b = routineDoneAt({at(11, 1, 9), at(10, 9, 9)}, {"Friday", "Sunday"});
    b.id = QStringLiteral("b"); // no statistics document
    Routine c = routineDoneAt({at(11, 4, 23)});
    c.id.reset();
    const std::vector<Routine> routines {a, b, c};

    CompletionStats run;
    run.stepTimes.insert(QStringLiteral("s1"), 42);
    QMap<QString, RoutineStats> stats;
    stats.insert(QStringLiteral("a"), RoutineStats {QStringLiteral("a"), {run}});
    // These statistics are stored under "b-old", so they do not match routine b's id and are not
    // attached to it.
    stats.insert(QStringLiteral("b-old"), RoutineStats {QStringLiteral("b-old"), {run, run}});

    const InsightsFigures f = InsightsFigures::compute(routines, stats);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.charts[i], StatService::buildDayInfos(InsightsFigures::kChartDays[i], routines)) << i;
    ASSERT_EQ(f.routines.size(), 3u);
    for (size_t r = 0; r < routines.size(); ++r)
        EXPECT_EQ(f.routines[r].lastMonth, StatService::buildLastMonth(routines[r])) << r;

    // The only run timed step s1 at 42 seconds, so that is its average.
    EXPECT_EQ(f.routines[0].steps["s1"].averageSeconds, 42);
    EXPECT_EQ(f.routines[0].averageMinutes, 25);
    EXPECT_TRUE(f.routines[0].hasTimes());
    // Routine b has no start-to-end times and no step statistics.
    EXPECT_FALSE(f.routines[1].hasTimes());
    EXPECT_TRUE(f.routines[1].steps.isEmpty());
}

} // namespace
} // namespace dayloom
