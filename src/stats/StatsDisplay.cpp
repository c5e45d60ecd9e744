/*
 * Turns routine, completion and check-in data into the values the statistics views show: chart
 * slices, step-card texts, edit-sheet ticks and the weekly streak row. Day arithmetic goes through
 * DateHelper app days from Clock::now(), and completionTicks and applyCompletionEdits use the same
 * oldest-first tick order.
 */
#include "StatsDisplay.h"

#include "model/DateHelper.h"
#include "model/RoutineUtils.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <set>

namespace dayloom {

namespace {

// These free functions and structs have no QObject, so their texts are translated under the
// "StatsDisplay" context.
QString tr(const char *text) { return QCoreApplication::translate("StatsDisplay", text); }

} // namespace

std::vector<SliceWidget> SliceWidget::forChart(const std::vector<DayInfo> &todayFirst)
{
    const int n = static_cast<int>(todayFirst.size());
    std::vector<SliceWidget> out;
    out.reserve(todayFirst.size());
    for (int i = 0; i < n; ++i) {
        // Reads from the end so the output runs oldest first: for [today, yesterday, two days
        // ago], i = 0 takes two days ago and gets the rounded left edge, and i = 2 takes today and
        // gets the rounded right edge; a one-day chart gets both.
        const DayInfo &d = todayFirst[static_cast<size_t>(n - 1 - i)];
        SliceWidget s {d.completed, d.scheduled, n};
        if (i == 0)
            s.leftRadius = kOuterRadius;
        if (i == n - 1)
            s.rightRadius = kOuterRadius;
        out.push_back(s);
    }
    return out;
}

QString StepStatsTexts::minutes(std::int64_t minutes) { return QString::number(minutes) + tr(" min."); }

QString StepStatsTexts::planned(const RoutineStep &step) { return minutes(step.minutes); }

QString StepStatsTexts::average(const StepStats *stats)
{
    // A missing entry and an entry with no runs both show N/A, while skips below shows N/A only
    // for a missing entry.
    if (!stats || stats->count == 0)
        return tr("N/A");
    return DateHelper::formatSeconds(stats->averageSeconds) + tr(" min.");
}

QString StepStatsTexts::median(const StepStats *stats)
{
    if (!stats || stats->count == 0)
        return tr("N/A");
    return DateHelper::formatSeconds(stats->medianSeconds) + tr(" min.");
}

QString StepStatsTexts::skips(const StepStats *stats) { return stats ? QString::number(stats->skips) : tr("N/A"); }

std::vector<Timestamp> applyCompletionEdits(const Routine &routine, const std::vector<bool> &values)
{
    Routine working;
    working.completions = routine.completions;
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // With seven values, i = 0 is six days ago and i = 6 is today.
        const LocalDateTime day = DateHelper::addAppDays(today, -(n - 1 - i));
        if (!values[static_cast<size_t>(i)]) {
            std::erase_if(working.completions,
                          [&](const Timestamp &c) { return DateHelper::toNormal(c.toLocal()) == day; });
        } else if (!Utils::completedOn(day, working)) {
            working.completions.push_back(Timestamp::fromLocal(day));
        }
    }
    return working.completions;
}

std::vector<bool> completionTicks(const Routine &routine, int days)
{
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    std::vector<bool> out;
    // Counts down so the list is oldest first; days of zero or less gives an empty list.
    for (int i = days - 1; i >= 0; --i)
        out.push_back(Utils::completedOn(DateHelper::addAppDays(today, -i), routine));
    return out;
}

std::vector<StreakDay> weeklyStreakDays(const std::vector<LocalDateTime> &checkIns)
{
    const int streak = DateHelper::calculateCheckInStreak(checkIns);
    const LocalDateTime start = StatService::streakWeekStart(checkIns);
    Log::print(QStringLiteral("startdate == ") + start.toIso());
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    const LocalDateTime reference = streak > 6 ? DateHelper::addAppDays(today, -7) : start;
    const LocalDateTime first = streak > 6 ? DateHelper::addAppDays(today, -6) : start;
    const std::vector<LocalDateTime> normals = DateHelper::normalizesDates(checkIns);
    // A set, so several check-ins on one day count once.
    const std::set<LocalDateTime> days(normals.cbegin(), normals.cend());
    const LocalDateTime earliest = DateHelper::addAppDays(reference, -1);
    std::vector<StreakDay> out;
    for (int i = 0; i < 7; ++i) {
        const LocalDateTime day = DateHelper::addAppDays(first, i);
        out.push_back({day, DateHelper::getShortenedDayString(day), day.isAfter(earliest) && days.contains(day)});
    }
    return out;
}

} // namespace dayloom
