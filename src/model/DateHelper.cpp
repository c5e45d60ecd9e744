#include "DateHelper.h"

#include "core/Clock.h"
#include "core/Text.h"

#include <algorithm>
#include <ctime>
#include <unordered_set>

namespace dayloom {

namespace {

LocalDateTime dayStart(int year, int month, int day) { return LocalDateTime::fromFields(year, month, day, 4); }

// Days since 1970-01-01 of the moment's local calendar date.
std::int64_t dayNumber(const LocalDateTime &t)
{
    return floorDiv(LocalDateTime::utcFromFields(t.year(), t.month(), t.day()).micros(), kMicrosPerDay);
}

// The calendar day number of the app day a moment belongs to. Normal dates
// correspond one to one to these numbers, so streak walks can step by integers.
std::int64_t appDayNumber(const LocalDateTime &t)
{
    const std::time_t secs = static_cast<std::time_t>(floorDiv(t.micros(), kMicrosPerSecond));
    std::tm tm {};
    localtime_r(&secs, &tm);
    const std::int64_t day =
        floorDiv(LocalDateTime::utcFromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).micros(), kMicrosPerDay);
    return tm.tm_hour < 4 ? day - 1 : day;
}

// ISO weekday (1 = Monday) of a day number; 1970-01-01 was a Thursday.
int weekdayOf(std::int64_t dayNumber) { return static_cast<int>(dayNumber - floorDiv(dayNumber + 3, 7) * 7 + 3) + 1; }

using DaySet = std::unordered_set<std::int64_t>;

// The distinct app days of the list.
DaySet appDaySet(const std::vector<LocalDateTime> &dates)
{
    DaySet set;
    set.reserve(dates.size());
    for (const auto &d : dates)
        set.insert(appDayNumber(d));
    return set;
}

} // namespace

const QStringList &DateHelper::englishDayNames()
{
    static const QStringList names {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                    QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                                    QStringLiteral("Sunday")};
    return names;
}

const QStringList &DateHelper::weekdays()
{
    static const QStringList names {tr("Monday"),   tr("Tuesday"), tr("Wednesday"), tr("Thursday"),
                                    tr("Friday"),   tr("Saturday"), tr("Sunday")};
    return names;
}

QString DateHelper::englishDayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return QStringLiteral("undefined");
    return englishDayNames().at(weekday - 1);
}

LocalDateTime DateHelper::toNormal(const LocalDateTime &t)
{
    const LocalDateTime local = t.toLocal();
    // Moments before 04:00 belong to the previous calendar day; stepping by
    // calendar day rather than 24 h keeps this right after a 23-hour day.
    const int back = local.hour() < 4 ? 1 : 0;
    return dayStart(local.year(), local.month(), local.day() - back);
}

LocalDateTime DateHelper::addAppDays(const LocalDateTime &normal, int days)
{
    return dayStart(normal.year(), normal.month(), normal.day() + days);
}

bool DateHelper::isToday(const std::optional<LocalDateTime> &t)
{
    if (!t)
        return false;
    const LocalDateTime now = Clock::now();
    const LocalDateTime start = toNormal(now);
    const LocalDateTime end = dayStart(now.year(), now.month(), now.day() + 1);
    return t->isAfter(start) && t->isBefore(end);
}

std::vector<LocalDateTime> DateHelper::normalizesDates(const std::vector<LocalDateTime> &dates)
{
    std::vector<LocalDateTime> out;
    out.reserve(dates.size());
    for (const auto &d : dates)
        out.push_back(toNormal(d));
    return out;
}

std::vector<LocalDateTime> DateHelper::toDates(const std::vector<Timestamp> &timestamps)
{
    std::vector<LocalDateTime> out;
    out.reserve(timestamps.size());
    for (const auto &t : timestamps)
        out.push_back(toNormal(t.toLocal()));
    return out;
}

std::vector<LocalDateTime> DateHelper::blankDates(const LocalDateTime &start)
{
    const LocalDateTime s = toNormal(start);
    // Counted in calendar days: a span over a 23-hour day is still a whole day.
    const std::int64_t n = dayNumber(toNormal(Clock::now())) - dayNumber(s) + 1;
    std::vector<LocalDateTime> out;
    if (n <= 0)
        return out;
    out.reserve(static_cast<size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        out.push_back(addAppDays(s, static_cast<int>(i)));
    return out;
}

int DateHelper::calculateStreak(const std::vector<LocalDateTime> &dates, const QStringList &weekdays)
{
    const std::int64_t today = appDayNumber(Clock::now());
    DaySet set = appDaySet(dates);
    // Days after today can never be reached by the walk back from today.
    std::erase_if(set, [&](std::int64_t d) { return d > today; });
    const int k = static_cast<int>(set.size());
    bool scheduled[8] = {};
    bool anyScheduled = false;
    for (int wd = 1; wd <= 7; ++wd)
        anyScheduled |= scheduled[wd] = weekdays.contains(englishDayName(wd));
    // Without a scheduled day nothing stops the walk: every date counts.
    if (!anyScheduled)
        return k;
    int count = 0;
    for (std::int64_t probe = today; count < k; --probe) {
        if (set.contains(probe))
            ++count;
        else if (scheduled[weekdayOf(probe)])
            break;
    }
    return count;
}

int DateHelper::calculateCheckInStreak(const std::vector<LocalDateTime> &dates)
{
    if (dates.empty())
        return 1;
    const std::int64_t today = appDayNumber(Clock::now());
    const DaySet set = appDaySet(dates);
    const int k = static_cast<int>(set.size());
    const int past = static_cast<int>(std::count_if(set.cbegin(), set.cend(), [&](std::int64_t d) { return d < today; }));
    const QStringList &names = weekdays();
    int count = 1;
    int found = 0;
    // Once every earlier check-in has been found the next day is missing anyway;
    // stopping there also ends the walk when the day names are translated.
    for (std::int64_t probe = today - 1; count <= k && found < past; --probe) {
        if (set.contains(probe)) {
            ++count;
            ++found;
        } else if (names.contains(englishDayName(weekdayOf(probe)))) {
            break;
        }
    }
    return count;
}

QString DateHelper::getShortenedDayString(const LocalDateTime &t)
{
    static const QStringList shortNames {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                         QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                         QStringLiteral("Sun")};
    return shortNames.at(t.weekday() - 1);
}

QString DateHelper::formatMinutes(std::int64_t minutes)
{
    const std::int64_t h = minutes / 60;
    const std::int64_t r = ((minutes % 60) + 60) % 60;
    const auto part = [](std::int64_t v) {
        return (v < 10 ? QStringLiteral("0") : QString()) + QString::number(v);
    };
    return part(h) + QLatin1Char(':') + part(r);
}

QString DateHelper::formatSeconds(std::int64_t seconds) { return QString::number(seconds / 60); }

bool DateHelper::isSantaDate()
{
    const LocalDateTime now = Clock::now();
    return LocalDateTime::fromFields(2024, 1, 7) == LocalDateTime::fromFields(now.year(), now.month(), now.day());
}

} // namespace dayloom
