/*
 * Derives the statistics figures from routines and their recorded runs. The day builders delegate
 * to CompletionHistory. averageStepTime folds each run's step times, skips and quit step into
 * per-step totals, then sorts for medians. The duration and time-of-day figures walk the
 * start-to-end map, whose keys hold start milliseconds, leaving out the run in progress and
 * out-of-range ends. streakWeekStart walks check-in dates back from today.
 */
#include "StatService.h"

#include "model/DateHelper.h"

#include "core/Clock.h"
#include "core/Log.h"

#include <algorithm>
#include <cstdlib>

namespace dayloom {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kMinutesPerDay = 1'440;
// The range of moments a start key or an end may hold (that of JavaScript dates,
// ±100,000,000 days); anything beyond is a damaged record.
constexpr std::int64_t kMaxMillis = 8'640'000'000'000'000;

// The key of a start-to-end entry: the run's start in decimal milliseconds. An
// unreadable key is logged and read as now.
std::int64_t parseStartKey(const QString &key)
{
    bool ok = false;
    const qlonglong ms = key.toLongLong(&ok);
    if (ok && std::llabs(ms) <= kMaxMillis)
        return ms;
    Log::print(QStringLiteral("ERROR can't parse str"));
    // Falling back to now keeps the caller going; a duration then measures from now to the
    // recorded end.
    return Clock::now().millis();
}

bool inRange(const Timestamp &t) { return std::llabs(t.seconds) <= kMaxMillis / 1000; }

// A past run: neither the run in progress (key "0") nor a damaged end.
bool isPastRun(const QString &key, const Timestamp &end) { return key != QLatin1String("0") && inRange(end); }

// The median by time of day (hour, then minute; the date does not count): the
// element at index size / 2.
std::optional<LocalDateTime> medianTimeOfDay(std::vector<LocalDateTime> moments)
{
    if (moments.empty())
        return std::nullopt;
    std::vector<std::pair<int, LocalDateTime>> keyed;
    keyed.reserve(moments.size());
    for (const auto &m : moments) {
        const auto f = m.fields();
        keyed.emplace_back(f.hour * 60 + f.minute, m);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // With an even count this takes the upper middle; e.g. four moments give index 2, the third
    // earliest. The stable sort keeps equal times of day in input order.
    return keyed[keyed.size() / 2].second;
}

Timestamp firstOf2022() { return Timestamp::fromLocal(LocalDateTime::fromFields(2022, 1, 1)); }

} // namespace

std::vector<DayInfo> StatService::buildDayInfos(int days, std::span<const Routine> routines)
{
    return CompletionHistory(routines, days).dayInfos(std::max(days, 0));
}

std::vector<DayInfo> StatService::buildLastMonth(const Routine &routine)
{
    return CompletionHistory(std::span<const Routine>(&routine, 1), kLastMonthDays).routineDays(0, kLastMonthDays);
}

QMap<QString, StepStats> StatService::averageStepTime(const Routine &routine, const RoutineStats &stats)
{
    QMap<QString, StepStats> out;
    for (const auto &step : *routine.steps)
        if (step && step->id)
            out.insert(*step->id, StepStats {});

    for (const auto &run : stats.completions) {
        for (auto it = run.stepTimes.cbegin(); it != run.stepTimes.cend(); ++it) {
            const auto entry = out.find(it.key());
            // Times for ids outside the routine's steps, negative ones, and ones of a day or
            // longer are dropped, so count can be lower than the number of runs.
            if (entry == out.end() || it.value() < 0 || it.value() >= kSecondsPerDay)
                continue;
            entry->times.push_back(it.value());
            entry->totalSeconds += it.value();
            ++entry->count;
        }
        for (auto it = run.skippedSteps.cbegin(); it != run.skippedSteps.cend(); ++it) {
            const auto entry = out.find(it.key());
            if (entry == out.end())
                continue;
            ++entry->skips;
            // The skip still counts when its minutes are out of range; only those minutes stay out
            // of skippedMinutes.
            if (it.value() >= 0 && it.value() < kMinutesPerDay)
                entry->skippedMinutes += it.value();
        }
        if (run.quitStep) {
            const auto entry = out.find(*run.quitStep);
            if (entry != out.end())
                ++entry->quits;
        }
    }

    for (auto &s : out) {
        // Steps without a recorded time keep median and average at zero, which also avoids
        // dividing by zero and indexing an empty vector.
        if (s.count == 0)
            continue;
        std::sort(s.times.begin(), s.times.end());
        s.medianSeconds = s.times[s.times.size() / 2];
        s.averageSeconds = s.totalSeconds / s.count;
    }
    return out;
}

std::optional<std::int64_t> StatService::averageDuration(const Routine &routine)
{
    std::int64_t sum = 0;
    std::int64_t n = 0;
    for (auto it = routine.startToEnd.cbegin(); it != routine.startToEnd.cend(); ++it) {
        const Timestamp &end = it.value();
        // A default-constructed end or the run in progress is not a finished run.
        if (end == Timestamp {} || !isPastRun(it.key(), end))
            continue;
        // The absolute difference counts the run by its length either way round; e.g. start key
        // 3,600,000 and an end at 9,000,000 ms give 90 minutes.
        const std::int64_t minutes = std::llabs(parseStartKey(it.key()) - end.toMillis()) / 60'000;
        if (minutes < kMinutesPerDay) {
            sum += minutes;
            ++n;
        }
    }
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

std::optional<LocalDateTime> StatService::averageStartTime(const Routine &routine)
{
    const Timestamp since = firstOf2022();
    std::vector<LocalDateTime> starts;
    // Only runs ending after the start of 2022 count; the start is read from the key and converted
    // to microseconds.
    for (auto it = routine.startToEnd.cbegin(); it != routine.startToEnd.cend(); ++it)
        if (isPastRun(it.key(), it.value()) && since < it.value())
            starts.push_back(LocalDateTime::fromMicros(parseStartKey(it.key()) * 1000));
    return medianTimeOfDay(std::move(starts));
}

std::optional<LocalDateTime> StatService::averageEndTime(const Routine &routine)
{
    const Timestamp since = firstOf2022();
    std::vector<LocalDateTime> ends;
    // Here an end exactly at the start of 2022 is still taken.
    for (auto it = routine.startToEnd.cbegin(); it != routine.startToEnd.cend(); ++it)
        if (isPastRun(it.key(), it.value()) && !(it.value() < since))
            ends.push_back(it.value().toLocal());
    return medianTimeOfDay(std::move(ends));
}

LocalDateTime StatService::streakWeekStart(const std::vector<LocalDateTime> &checkIns)
{
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    const LocalDateTime weekAgo = DateHelper::addAppDays(today, -7);
    std::vector<LocalDateTime> days = DateHelper::normalizesDates(checkIns);
    std::sort(days.begin(), days.end(), std::greater<>());
    // Normal dates of neighbouring days lie 23 to 25 hours apart: round to days.
    const auto daysBetween = [](const LocalDateTime &later, const LocalDateTime &earlier) {
        // Adding half a day before flooring rounds to the nearest day: 23 or 25 hours give 1, and
        // 47 hours give 2.
        return floorDiv(later.microsSince(earlier) + kMicrosPerDay / 2, kMicrosPerDay);
    };
    std::optional<LocalDateTime> accepted;
    LocalDateTime previous = today;
    for (const auto &c : days) {
        if (c.isAfter(today)) // a check-in dated after today does not start a run
            continue;
        // Dates run newest first, so the walk stops at the first gap of more than a day or the
        // first date older than a week; a repeated date gives 0 and continues.
        if (c.isBefore(weekAgo) || daysBetween(previous, c) > 1)
            break;
        accepted = c;
        previous = c;
    }
    // With no accepted date, e.g. when the newest check-in is two days ago, the week-ago date is
    // returned.
    return accepted.value_or(weekAgo);
}

} // namespace dayloom
