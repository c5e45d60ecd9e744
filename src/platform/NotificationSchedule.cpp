// Schedules: when a calendar, single or interval notification falls due.
#include "NotificationCenter.h"

#include <QDateTime>
#include <QTimeZone>

namespace dayloom {

namespace {

// The moment at which the wall-clock time `wallSecs` (seconds of a local
// date-time counted as if it were UTC) happens in zone z: the earlier one when
// the time occurs twice, and for a time skipped by a forward change the moment
// the same distance past the change (02:30 on a spring-forward night is 03:30).
std::int64_t wallToEpochSeconds(const QTimeZone &z, std::int64_t wallSecs)
{
    const auto offsetAt = [&](std::int64_t epoch) {
        return static_cast<std::int64_t>(z.offsetFromUtc(QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC)));
    };
    const std::int64_t before = offsetAt(wallSecs - 86400);
    const std::int64_t after = offsetAt(wallSecs + 86400);
    std::optional<std::int64_t> best;
    for (const std::int64_t offset : {before, after}) {
        const std::int64_t candidate = wallSecs - offset;
        if (offsetAt(candidate) == offset && (!best || candidate < *best))
            best = candidate;
    }
    return best ? *best : wallSecs - before;
}

} // namespace

// ---- schedules ------------------------------------------------------------

NotificationSchedule NotificationSchedule::calendar(std::optional<int> weekday, int hour, int minute, int second,
                                                    QString timeZone, bool repeats)
{
    NotificationSchedule s;
    s.kind = Kind::Calendar;
    s.weekday = weekday;
    s.hour = hour;
    s.minute = minute;
    s.second = second;
    s.timeZone = std::move(timeZone);
    s.repeats = repeats;
    return s;
}

NotificationSchedule NotificationSchedule::oneShot(LocalDateTime at)
{
    NotificationSchedule s;
    s.kind = Kind::OneShot;
    s.at = at;
    return s;
}

NotificationSchedule NotificationSchedule::interval(std::int64_t seconds, QString timeZone, bool repeats)
{
    NotificationSchedule s;
    s.kind = Kind::Interval;
    s.intervalSeconds = seconds;
    s.timeZone = std::move(timeZone);
    s.repeats = repeats;
    return s;
}

ValueMap NotificationSchedule::toMap() const
{
    ValueMap m;
    switch (kind) {
    case Kind::Calendar:
        m.insert(QStringLiteral("timeZone"), timeZone);
        m.insert(QStringLiteral("weekday"), weekday ? Value(*weekday) : Value());
        m.insert(QStringLiteral("hour"), hour);
        m.insert(QStringLiteral("minute"), minute);
        m.insert(QStringLiteral("second"), second);
        break;
    case Kind::OneShot:
        m.insert(QStringLiteral("date"), at.toLocal());
        break;
    case Kind::Interval:
        m.insert(QStringLiteral("timeZone"), timeZone);
        m.insert(QStringLiteral("interval"), intervalSeconds);
        break;
    }
    m.insert(QStringLiteral("repeats"), repeats);
    m.insert(QStringLiteral("allowWhileIdle"), allowWhileIdle);
    m.insert(QStringLiteral("preciseAlarm"), preciseAlarm);
    return m;
}

QString NotificationCenter::localTimeZoneId()
{
    // TZ wins when it names a zone, as it does for the C library's rules.
    QByteArray tz = qgetenv("TZ");
    if (tz.startsWith(':'))
        tz.remove(0, 1);
    if (!tz.isEmpty() && QTimeZone::isTimeZoneIdAvailable(tz))
        return QString::fromUtf8(tz);
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

std::optional<LocalDateTime> NotificationCenter::nextFireAfter(const NotificationSchedule &s,
                                                               const LocalDateTime &after,
                                                               const LocalDateTime &postedAt)
{
    switch (s.kind) {
    case NotificationSchedule::Kind::OneShot:
        if (s.at > after)
            return s.at.toLocal();
        return std::nullopt;
    case NotificationSchedule::Kind::Interval: {
        const std::int64_t step = s.intervalSeconds * kMicrosPerSecond;
        const LocalDateTime first = postedAt.toLocal().addMicros(step);
        if (first > after)
            return first;
        if (!s.repeats || step <= 0)
            return std::nullopt;
        const std::int64_t periods = (after.micros() - first.micros()) / step + 1;
        return first.addMicros(periods * step);
    }
    case NotificationSchedule::Kind::Calendar: {
        const QTimeZone zone(s.timeZone.toUtf8());
        if (!zone.isValid())
            throw NotificationError(QStringLiteral("unknown time zone \"%1\"").arg(s.timeZone));
        if (s.hour < 0 || s.hour > 23 || s.minute < 0 || s.minute > 59 || s.second < 0 || s.second > 59
            || (s.weekday && (*s.weekday < 1 || *s.weekday > 7)))
            throw NotificationError(QStringLiteral("impossible calendar time %1").arg(Value(s.toMap()).debugString()));
        const std::int64_t afterSecs = floorDiv(after.micros(), kMicrosPerSecond);
        const QDate startDate = QDateTime::fromSecsSinceEpoch(afterSecs, zone).date();
        // One date of each weekday lies within eight days; one more covers a
        // time that lies before `after` on the first date.
        for (int d = 0; d <= 8; ++d) {
            const QDate date = startDate.addDays(d);
            if (s.weekday && date.dayOfWeek() != *s.weekday)
                continue;
            const std::int64_t wall = QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + s.hour * 3600
                + s.minute * 60 + s.second;
            const LocalDateTime at = LocalDateTime::fromMicros(wallToEpochSeconds(zone, wall) * kMicrosPerSecond);
            if (at > after)
                return at;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace dayloom
