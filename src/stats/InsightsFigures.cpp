/*
 * Computes every statistics figure from one CompletionHistory over the longest chart span. The
 * three charts are shorter slices of that window, and each routine gets its step, duration and
 * time-of-day figures plus its last 28 days from the same window.
 */
#include "InsightsFigures.h"

namespace dayloom {

RoutineFigures InsightsFigures::forRoutine(const Routine &routine, const RoutineStats &stats,
                                           std::vector<DayInfo> lastMonth)
{
    RoutineFigures f;
    f.lastMonth = std::move(lastMonth);
    f.steps = StatService::averageStepTime(routine, stats);
    f.averageMinutes = StatService::averageDuration(routine);
    f.medianStart = StatService::averageStartTime(routine);
    f.medianEnd = StatService::averageEndTime(routine);
    return f;
}

InsightsFigures InsightsFigures::compute(std::span<const Routine> routines, const QMap<QString, RoutineStats> &stats)
{
    const CompletionHistory history(routines, kChartDays[2]);
    InsightsFigures out;
    for (int i = 0; i < 3; ++i)
        out.charts[i] = history.dayInfos(kChartDays[i]);
    const RoutineStats none;
    out.routines.reserve(routines.size());
    for (size_t r = 0; r < routines.size(); ++r) {
        // A routine without an id, or whose id has no entry, gets the empty RoutineStats, so its
        // steps show no recorded runs.
        const auto found = routines[r].id ? stats.constFind(*routines[r].id) : stats.constEnd();
        out.routines.push_back(forRoutine(routines[r], found != stats.constEnd() ? *found : none,
                                          history.routineDays(static_cast<int>(r), StatService::kLastMonthDays)));
    }
    return out;
}

} // namespace dayloom
