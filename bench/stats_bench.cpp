// The statistics tab over 100 routines with three years of completions and 3,000
// run records: the 365-day chart alone, every figure of the tab, and the same
// charts worked out naively (the app day of every completion recomputed for
// every chart day) for comparison.
#include "stats/AnalyticsScreenState.h"
#include "stats/InsightsFigures.h"
#include "stats/StatService.h"

#include "model/DateHelper.h"
#include "model/RoutineUtils.h"

#include "core/Clock.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace dayloom;

namespace {

constexpr int kRoutines = 100;
constexpr int kDays = 3 * 365;
constexpr int kRunsPerRoutine = 30; // 3,000 run records
constexpr int kStepsPerRoutine = 8;

struct History {
    std::vector<Routine> routines;
    QMap<QString, RoutineStats> stats;

    History()
    {
        static bench::ScratchEnvironment env;
        const QStringList names = DateHelper::englishDayNames();
        const LocalDateTime today = DateHelper::toNormal(Clock::now());
        for (int r = 0; r < kRoutines; ++r) {
            Routine routine;
            routine.id = QStringLiteral("routine-%1").arg(r);
            routine.name = QStringLiteral("Routine %1").arg(r);
            routine.weekdays = names.mid(r % 3, 5);
            for (int s = 0; s < kStepsPerRoutine; ++s) {
                RoutineStep step;
                step.id = QStringLiteral("%1-step-%2").arg(r).arg(s);
                step.minutes = 5;
                routine.steps->push_back(makeStep(step));
            }
            // Done on about four days of five, oldest first, at varying hours
            // (some after midnight, so they belong to the day before).
            for (int d = kDays - 1; d >= 0; --d)
                if ((d * 7 + r) % 5 != 0)
                    routine.completions.push_back(
                        Timestamp::fromLocal(DateHelper::addAppDays(today, -d).addMinutes(60 * ((d + r) % 23))));
            RoutineStats record;
            record.routineId = *routine.id;
            for (int k = 0; k < kRunsPerRoutine; ++k) {
                const LocalDateTime start = DateHelper::addAppDays(today, -k * 3).addMinutes(180 + k);
                routine.startToEnd.insert(QString::number(start.millis()),
                                          Timestamp::fromLocal(start.addMinutes(20 + k % 7)));
                CompletionStats run;
                run.start = Timestamp::fromLocal(start);
                for (int s = 0; s < kStepsPerRoutine; ++s) {
                    const QString id = *routine.steps->at(s)->id;
                    if ((k + s) % 9 == 0)
                        run.skippedSteps.insert(id, 1);
                    else
                        run.stepTimes.insert(id, 240 + 13 * ((k * s) % 11));
                }
                record.completions.push_back(run);
            }
            stats.insert(*routine.id, record);
            routines.push_back(routine);
        }
    }
};

const History &history()
{
    static const History h;
    return h;
}

// The chart by the naive route: walk back day by day and ask, for each routine,
// whether any of its completions falls on that app day.
std::vector<DayInfo> naiveDayInfos(int days, const std::vector<Routine> &routines)
{
    std::vector<DayInfo> out;
    LocalDateTime day = DateHelper::toNormal(Clock::now());
    for (int i = 0; i < days; ++i, day = DateHelper::addAppDays(day, -1)) {
        DayInfo info {day, 0, 0};
        for (const auto &r : routines) {
            info.completed += Utils::completedOn(day, r);
            info.scheduled += r.weekdays.contains(DateHelper::englishDayName(day.weekday()));
        }
        out.push_back(info);
    }
    return out;
}

void BM_BuildDayInfos365(benchmark::State &state)
{
    const auto &h = history();
    for (auto _ : state)
        benchmark::DoNotOptimize(StatService::buildDayInfos(365, h.routines));
}
BENCHMARK(BM_BuildDayInfos365)->Unit(benchmark::kMillisecond);

void BM_BuildDayInfos365Naive(benchmark::State &state)
{
    const auto &h = history();
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveDayInfos(365, h.routines));
}
BENCHMARK(BM_BuildDayInfos365Naive)->Unit(benchmark::kMillisecond)->Iterations(1);

// Everything the tab shows: three charts, and for every routine its 28 days,
// step figures, average length and median start and end.
void BM_InsightsTab(benchmark::State &state)
{
    const auto &h = history();
    for (auto _ : state)
        benchmark::DoNotOptimize(InsightsFigures::compute(h.routines, h.stats));
}
BENCHMARK(BM_InsightsTab)->Unit(benchmark::kMillisecond);

void BM_InsightsTabNaive(benchmark::State &state)
{
    const auto &h = history();
    const RoutineStats none;
    for (auto _ : state) {
        for (int days : InsightsFigures::kChartDays)
            benchmark::DoNotOptimize(naiveDayInfos(days, h.routines));
        for (const auto &r : h.routines) {
            std::vector<DayInfo> month = naiveDayInfos(StatService::kLastMonthDays, {r});
            for (auto &d : month)
                d.scheduled = 1;
            std::reverse(month.begin(), month.end());
            benchmark::DoNotOptimize(InsightsFigures::forRoutine(r, h.stats.value(*r.id, none), std::move(month)));
        }
    }
}
BENCHMARK(BM_InsightsTabNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

// The tab's state as the screen reads it: the figures plus the chart slices,
// the grids and the step texts of every routine page.
void BM_InsightsTabState(benchmark::State &state)
{
    const auto &h = history();
    AnalyticsScreenState tab;
    tab.setStats(h.stats);
    for (auto _ : state) {
        tab.setRoutines(h.routines);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the replaced pages
    }
}
BENCHMARK(BM_InsightsTabState)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return dayloom::bench::runWithCoreApplication(argc, argv); }
