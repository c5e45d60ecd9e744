#pragma once

#include "StatService.h"

#include <QMap>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace dayloom {

// The figures of one routine's statistics page.
struct RoutineFigures {
    std::vector<DayInfo> lastMonth;  // 28 days, oldest first
    QMap<QString, StepStats> steps;  // step id -> figures
    std::optional<std::int64_t> averageMinutes;
    std::optional<LocalDateTime> medianStart;
    std::optional<LocalDateTime> medianEnd;
    // The time block shows only when all three figures exist.
    bool hasTimes() const { return averageMinutes && medianStart && medianEnd; }
};

// Everything the statistics tab draws, from one pass over the completions.
struct InsightsFigures {
    static constexpr int kChartDays[3] = {7, 28, 365};

    std::vector<DayInfo> charts[3]; // one per kChartDays entry, today first
    std::vector<RoutineFigures> routines; // in routine-list order

    // Routines without an entry in `stats` count as never run.
    static InsightsFigures compute(std::span<const Routine> routines, const QMap<QString, RoutineStats> &stats);
    static RoutineFigures forRoutine(const Routine &routine, const RoutineStats &stats,
                                     std::vector<DayInfo> lastMonth);
};

} // namespace dayloom
