#pragma once

#include "model/CompletionStats.h"
#include "model/Routine.h"

#include "core/LocalDateTime.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dayloom {

// One day of a completion chart.
struct DayInfo {
    LocalDateTime date; // the app day's normal date (04:00)
    int completed = 0;  // routines completed that day, each at most once
    int scheduled = 0;  // routines whose weekdays contain that day's weekday
    bool operator==(const DayInfo &) const = default;
};

// A step's figures over all recorded runs of its routine.
struct StepStats {
    std::int64_t count = 0;          // runs with a recorded time
    std::int64_t skips = 0;
    std::int64_t skippedMinutes = 0;
    std::int64_t averageSeconds = 0; // totalSeconds / count, truncated
    std::int64_t quits = 0;
    std::int64_t totalSeconds = 0;
    std::vector<std::int64_t> times; // sorted ascending once computed
    std::int64_t medianSeconds = 0;  // times[size / 2]
};

// Consecutive app days ending with today's, and on which of them each routine was
// completed. Days are stepped by calendar date, so the window neither skips nor
// repeats a day across a 23- or 25-hour day. Each completion is placed by a
// binary search over the day boundaries, without a zone look-up of its own.
class CompletionHistory {
public:
    CompletionHistory(std::span<const Routine> routines, int days);

    int size() const { return static_cast<int>(days_.size()); }
    // The i-th day, oldest first.
    const LocalDateTime &day(int i) const { return days_[static_cast<size_t>(i)]; }
    // The window index of the app day a moment falls into; -1 outside the window.
    int indexOf(const Timestamp &t) const;
    // The last `days` days over all routines, today first (days <= size()).
    std::vector<DayInfo> dayInfos(int days) const;
    // The last `days` days of the routine at `routine`, oldest first: completed
    // 0 or 1, scheduled 1.
    std::vector<DayInfo> routineDays(int routine, int days) const;

private:
    std::vector<LocalDateTime> days_;
    std::vector<Timestamp> bounds_;      // start of each day, then the end of today
    std::vector<int> weekdays_;          // ISO weekday of each day
    std::vector<int> completed_;         // routines completed per day
    int scheduledOn_[8] = {};            // routines scheduled per ISO weekday
    std::vector<std::vector<std::uint8_t>> hits_; // per routine: completed per day
};

// Figures for the statistics screens, computed from data the app already holds.
class StatService {
public:
    static constexpr int kLastMonthDays = 28;

    // `days` days, today first.
    static std::vector<DayInfo> buildDayInfos(int days, std::span<const Routine> routines);
    // 28 days of one routine, oldest first.
    static std::vector<DayInfo> buildLastMonth(const Routine &routine);
    // Step id -> figures, for every step of the routine that has an id. Times
    // below zero or of a day or more are not taken as recorded.
    static QMap<QString, StepStats> averageStepTime(const Routine &routine, const RoutineStats &stats);
    // The mean length in whole minutes of the finished runs shorter than a day.
    static std::optional<std::int64_t> averageDuration(const Routine &routine);
    // The median start (end) by time of day of the finished runs.
    static std::optional<LocalDateTime> averageStartTime(const Routine &routine);
    static std::optional<LocalDateTime> averageEndTime(const Routine &routine);
    // The first day of the current run of check-in days within the last week;
    // a week ago when there is none.
    static LocalDateTime streakWeekStart(const std::vector<LocalDateTime> &checkIns);
};

} // namespace dayloom
