/*
 * Builds, splits, formats and parses LocalDateTime, a microsecond count since the epoch with a
 * flag for UTC or local time. Field values are turned into epoch seconds, and out-of-range fields
 * carry over instead of being rejected: UTC goes through day arithmetic, local time through
 * mktime. Reading fields back uses gmtime_r or localtime_r. parseIso accepts ISO 8601 text; text
 * with a zone becomes a UTC value shifted by the offset, and text without one is taken as local
 * time. The file also converts to QDateTime and to Timestamp.
 */
#include "LocalDateTime.h"
#include "Timestamp.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <ctime>

namespace dayloom {

namespace {

// Worked example for 1970-01-01: y becomes 1969, era is 4, yoe is 369, doy is 306 and doe is
// 135080. Then 4*146097 + 135080 - 719468 gives 0.
std::int64_t civilToDays(std::int64_t y, int m, int d)
{
    // Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t normalisedEpochSeconds(int year, int month, int day, int hour, int minute, int second,
                                    bool utc)
{
    if (utc) {
        // Carry months into years, then let day/hour/minute/second overflow linearly.
        std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
        // Month 13 gives m0 = 12, so the year goes up one and m = 1. Month 0 gives m0 = -1, so the
        // year goes down one and m = 12.
        std::int64_t y = year + floorDiv(m0, 12);
        int m = static_cast<int>(m0 - floorDiv(m0, 12) * 12) + 1;
        std::int64_t days = civilToDays(y, m, 1) + (day - 1);
        return days * 86400 + static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    }
    // mktime normalises out-of-range fields on its own, and tm_isdst = -1 lets it decide whether
    // daylight saving applies.
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

LocalDateTime build(int year, int month, int day, int hour, int minute, int second, std::int64_t micro,
                    bool utc)
{
    // Floor division keeps restMicros in [0, 999999]. For example, micro = -1 gives extraSeconds =
    // -1 and restMicros = 999999.
    std::int64_t extraSeconds = floorDiv(micro, kMicrosPerSecond);
    std::int64_t restMicros = micro - extraSeconds * kMicrosPerSecond;
    std::int64_t secs = normalisedEpochSeconds(year, month, day, hour, minute, second, utc);
    return LocalDateTime::fromMicros((secs + extraSeconds) * kMicrosPerSecond + restMicros, utc);
}

} // namespace

LocalDateTime LocalDateTime::fromFields(int year, int month, int day, int hour, int minute, int second,
                                        std::int64_t micro)
{
    return build(year, month, day, hour, minute, second, micro, false);
}

LocalDateTime LocalDateTime::utcFromFields(int year, int month, int day, int hour, int minute, int second,
                                           std::int64_t micro)
{
    return build(year, month, day, hour, minute, second, micro, true);
}

LocalDateTime::Fields LocalDateTime::fields() const
{
    const std::int64_t secs = floorDiv(micros_, kMicrosPerSecond);
    std::time_t tt = static_cast<std::time_t>(secs);
    std::tm tm {};
    if (utc_)
        gmtime_r(&tt, &tm);
    else
        localtime_r(&tt, &tm);
    // Weekdays run from Monday = 1 to Sunday = 7, so the tm value 0 for Sunday becomes 7.
    const int wd = tm.tm_wday == 0 ? 7 : tm.tm_wday;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, wd,
            utc_ ? 0 : static_cast<int>(tm.tm_gmtoff)};
}

std::int64_t LocalDateTime::millis() const { return floorDiv(micros_, 1000); }
int LocalDateTime::year() const { return fields().year; }
int LocalDateTime::month() const { return fields().month; }
int LocalDateTime::day() const { return fields().day; }
int LocalDateTime::hour() const { return fields().hour; }
int LocalDateTime::minute() const { return fields().minute; }
int LocalDateTime::second() const { return fields().second; }
int LocalDateTime::weekday() const { return fields().weekday; }
int LocalDateTime::utcOffsetSeconds() const { return fields().offset; }

int LocalDateTime::millisecond() const
{
    // Floor division keeps times before the epoch positive within the second: micros_ = -1 gives
    // millisecond 999 and microsecond 999.
    return static_cast<int>((micros_ - floorDiv(micros_, kMicrosPerSecond) * kMicrosPerSecond) / 1000);
}

int LocalDateTime::microsecond() const
{
    return static_cast<int>((micros_ - floorDiv(micros_, kMicrosPerSecond) * kMicrosPerSecond) % 1000);
}

QString LocalDateTime::toIso() const
{
    const Fields f = fields();
    const std::int64_t frac = micros_ - floorDiv(micros_, kMicrosPerSecond) * kMicrosPerSecond;
    QString year;
    // Years outside 0 to 9999 get a sign and six digits, for example +010000 or -000001.
    if (f.year >= 0 && f.year <= 9999)
        year = QStringLiteral("%1").arg(f.year, 4, 10, QLatin1Char('0'));
    else
        year = (f.year < 0 ? QStringLiteral("-") : QStringLiteral("+"))
            + QStringLiteral("%1").arg(std::abs(f.year), 6, 10, QLatin1Char('0'));
    QString out = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                      .arg(year)
                      .arg(f.month, 2, 10, QLatin1Char('0'))
                      .arg(f.day, 2, 10, QLatin1Char('0'))
                      .arg(f.hour, 2, 10, QLatin1Char('0'))
                      .arg(f.minute, 2, 10, QLatin1Char('0'))
                      .arg(f.second, 2, 10, QLatin1Char('0'))
                      .arg(static_cast<int>(frac / 1000), 3, 10, QLatin1Char('0'));
    // Microseconds are printed only when nonzero: 123456 gives ".123456", but 123000 gives ".123".
    if (frac % 1000 != 0)
        out += QStringLiteral("%1").arg(static_cast<int>(frac % 1000), 3, 10, QLatin1Char('0'));
    if (utc_)
        out += QLatin1Char('Z');
    return out;
}

std::optional<LocalDateTime> LocalDateTime::parseIso(const QString &text)
{
    // The fraction capture takes at most six digits, and any further digits are matched and
    // dropped. The zone may be Z, ±hh, ±hhmm or ±hh:mm.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,6})\d*)?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Hour 24 is accepted and carries into the next day through field normalisation. A day such as
    // 31 in a short month carries the same way.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 59)
        return std::nullopt;
    QString fraction = m.captured(7);
    std::int64_t micro = 0;
    if (!fraction.isEmpty())
        micro = fraction.leftJustified(6, QLatin1Char('0')).toLongLong();
    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return fromFields(year, month, day, hour, minute, second, micro);
    LocalDateTime t = utcFromFields(year, month, day, hour, minute, second, micro);
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hh = digits.left(2).toInt();
        const int mm = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        // Fields are read as UTC and then shifted back by the offset: 12:00+05:30 gives -330
        // minutes, which is 06:30Z.
        t = t.addMinutes(-sign * (hh * 60 + mm));
    }
    return t;
}

QDateTime LocalDateTime::toQDateTime() const
{
    // Sub-millisecond digits are dropped because QDateTime keeps milliseconds.
    return QDateTime::fromMSecsSinceEpoch(millis(), utc_ ? QTimeZone::utc() : QTimeZone::systemTimeZone());
}

LocalDateTime LocalDateTime::fromQDateTime(const QDateTime &dt)
{
    // Only a UTC timeSpec keeps the UTC flag; any other spec becomes a local value at the same
    // instant.
    return fromMicros(dt.toMSecsSinceEpoch() * 1000, dt.timeSpec() == Qt::UTC);
}

Timestamp Timestamp::fromLocal(const LocalDateTime &t)
{
    const std::int64_t secs = floorDiv(t.micros(), kMicrosPerSecond);
    // The seconds are floored, so nanoseconds stay in [0, 999999000] even before the epoch.
    return Timestamp {secs, static_cast<std::int32_t>((t.micros() - secs * kMicrosPerSecond) * 1000)};
}

LocalDateTime Timestamp::toLocal() const
{
    // Nanoseconds below a whole microsecond are truncated.
    return LocalDateTime::fromMicros(seconds * kMicrosPerSecond + nanoseconds / 1000);
}

} // namespace dayloom
