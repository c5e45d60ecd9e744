#pragma once

#include "StatService.h"

#include "model/Routine.h"

#include <QString>
#include <vector>

// What the statistics elements show, worked out apart from their layout.
namespace dayloom {

// One slice of a completion chart (oldest on the left).
struct SliceWidget {
    static constexpr double kOuterRadius = 15;
    static constexpr double kInnerRadius = 5;

    int completed = 0;
    int scheduled = 0;
    int days = 0;            // the chart's number of days
    double leftRadius = kInnerRadius;
    double rightRadius = kInnerRadius;

    // Space on each side of the slice: the 365-day chart's slices touch.
    double gap() const { return days == 365 ? 0 : 2; }
    // Only the 7-day chart writes the count on its slices.
    bool showsCount() const { return days == 7; }
    bool operator==(const SliceWidget &) const = default;

    // The slices of a chart from its day list (today first), oldest first.
    static std::vector<SliceWidget> forChart(const std::vector<DayInfo> &todayFirst);
};

// The texts of a step's statistics card; `stats` is null for a step without an
// entry (no id).
struct StepStatsTexts {
    // "12 min."
    static QString minutes(std::int64_t minutes);
    static QString planned(const RoutineStep &step);
    static QString average(const StepStats *stats);
    static QString median(const StepStats *stats);
    static QString skips(const StepStats *stats);
};

// "Edit last 7 days": the routine's completions after the ticks are applied.
// values[i] is the app day values.size() - 1 - i days before today. An unticked
// day loses every completion in it; a ticked day without one gains its 04:00.
std::vector<Timestamp> applyCompletionEdits(const Routine &routine, const std::vector<bool> &values);
// The ticks the sheet opens with: whether each of the last `days` app days
// (oldest first) has a completion.
std::vector<bool> completionTicks(const Routine &routine, int days = 7);

// One column of the weekly streak row.
struct StreakDay {
    LocalDateTime date; // the app day
    QString label;      // short weekday name
    bool checked = false;
    bool operator==(const StreakDay &) const = default;
};
// The seven columns for the account's check-ins: the last seven days for a
// streak of seven or more, otherwise the week from the streak week start.
// Prints "startdate == " and the start.
std::vector<StreakDay> weeklyStreakDays(const std::vector<LocalDateTime> &checkIns);

} // namespace dayloom
