/*
 * Builds the chart window. The constructor lays out each app day's start at 04:00 by calendar date
 * plus one closing bound, counts scheduled routines per ISO weekday, and marks each routine's
 * completions at most once per day. indexOf places a moment by binary search over those bounds,
 * and dayInfos and routineDays read the per-day totals (today first) or one routine's hits (oldest
 * first).
 */
#include "StatService.h"

#include "model/DateHelper.h"

#include "core/Clock.h"
#include "reminders/NotificationService.h"

#include <algorithm>
#include <cassert>

namespace dayloom {

CompletionHistory::CompletionHistory(std::span<const Routine> routines, int days)
{
    const int n = std::max(days, 0);
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    const LocalDateTime::Fields f = today.fields();
    days_.reserve(static_cast<size_t>(n));
    bounds_.reserve(static_cast<size_t>(n) + 1);
    weekdays_.reserve(static_cast<size_t>(n));
    // Calendar steps from today's date: 04:00 of each date is its own day start,
    // however long the days in between are.
    for (int i = 0; i <= n; ++i) {
        // With n = 7, i = 0 gives back 6, six dates before today, and i = 7 gives back -1, the
        // closing bound.
        const int back = n - 1 - i; // -1: the start of tomorrow's app day
        const LocalDateTime start = LocalDateTime::fromFields(f.year, f.month, f.day - back, 4);
        bounds_.push_back(Timestamp::fromLocal(start));
        if (i < n) {
            days_.push_back(start);
            // Steps the weekday back by the same amount and wraps it into 1..7; adding 7 before
            // the second modulo lifts the negative remainder that C++ % can yield.
            weekdays_.push_back(static_cast<int>(((f.weekday - 1 - back) % 7 + 7) % 7) + 1);
        }
    }

    for (const auto &routine : routines)
        for (int wd = 1; wd <= 7; ++wd)
            if (routine.weekdays.contains(NotificationService::intToWeekday(wd)))
                ++scheduledOn_[wd];

    completed_.assign(static_cast<size_t>(n), 0);
    hits_.reserve(routines.size());
    for (const auto &routine : routines) {
        std::vector<std::uint8_t> hit(static_cast<size_t>(n), 0);
        for (const auto &t : routine.completions) {
            const int i = indexOf(t);
            // A routine completed twice in one app day adds only once to that day's total.
            if (i >= 0 && !hit[static_cast<size_t>(i)]) {
                hit[static_cast<size_t>(i)] = 1;
                ++completed_[static_cast<size_t>(i)];
            }
        }
        hits_.push_back(std::move(hit));
    }
}

int CompletionHistory::indexOf(const Timestamp &t) const
{
    if (days_.empty() || t < bounds_.front() || !(t < bounds_.back()))
        return -1;
    const auto it = std::upper_bound(bounds_.cbegin(), bounds_.cend(), t);
    // upper_bound finds the first bound after t, so the day starting at or before t sits one slot
    // earlier; a moment exactly at 04:00 belongs to the new day.
    return static_cast<int>(it - bounds_.cbegin()) - 1;
}

std::vector<DayInfo> CompletionHistory::dayInfos(int days) const
{
    assert(days <= size());
    std::vector<DayInfo> out;
    out.reserve(static_cast<size_t>(std::max(days, 0)));
    for (int i = size() - 1; i >= size() - days; --i) {
        const auto k = static_cast<size_t>(i);
        out.push_back({days_[k], completed_[k], scheduledOn_[weekdays_[k]]});
    }
    return out;
}

std::vector<DayInfo> CompletionHistory::routineDays(int routine, int days) const
{
    assert(days <= size());
    const auto &hit = hits_.at(static_cast<size_t>(routine));
    std::vector<DayInfo> out;
    out.reserve(static_cast<size_t>(std::max(days, 0)));
    for (int i = size() - days; i < size(); ++i)
        out.push_back({days_[static_cast<size_t>(i)], hit[static_cast<size_t>(i)], 1});
    return out;
}

} // namespace dayloom
