#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class QDateTime;

namespace dayloom {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr std::int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
constexpr std::int64_t kMicrosPerDay = 24 * kMicrosPerHour;

// A moment with microsecond precision, read in the device's time zone (the C
// library's TZ rules) unless it is marked as UTC. Comparison and equality look at
// the moment only.
class LocalDateTime {
public:
    constexpr LocalDateTime() = default;
    static constexpr LocalDateTime fromMicros(std::int64_t micros, bool utc = false)
    {
        LocalDateTime t;
        t.micros_ = micros;
        t.utc_ = utc;
        return t;
    }
    // Builds a local time from calendar fields; out-of-range fields carry over
    // (month 13 is January of the next year, day 0 the last day of the previous
    // month, and so on).
    static LocalDateTime fromFields(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                                    int second = 0, std::int64_t micro = 0);
    static LocalDateTime utcFromFields(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                                       int second = 0, std::int64_t micro = 0);
    // Parses ISO-8601 text: a date, optionally 'T' or ' ' and a time with 0-6
    // fraction digits, optionally "Z" or a +hh:mm offset (which make a UTC value).
    static std::optional<LocalDateTime> parseIso(const QString &text);
    static LocalDateTime fromQDateTime(const QDateTime &dt);

    constexpr std::int64_t micros() const { return micros_; }
    std::int64_t millis() const;
    constexpr bool isUtc() const { return utc_; }
    LocalDateTime toLocal() const { return fromMicros(micros_, false); }
    LocalDateTime toUtc() const { return fromMicros(micros_, true); }

    // Every calendar field from one zone look-up (cheaper than the accessors one by one).
    struct Fields {
        int year, month, day, hour, minute, second, weekday, offset;
    };
    Fields fields() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;
    int weekday() const; // ISO: 1 = Monday ... 7 = Sunday
    // Offset from UTC in seconds at this moment (0 for UTC values).
    int utcOffsetSeconds() const;

    LocalDateTime addMicros(std::int64_t d) const { return fromMicros(micros_ + d, utc_); }
    LocalDateTime addSeconds(std::int64_t s) const { return addMicros(s * kMicrosPerSecond); }
    LocalDateTime addMinutes(std::int64_t m) const { return addMicros(m * kMicrosPerMinute); }
    // Exact durations of 24 hours, as elapsed time (not calendar days).
    LocalDateTime addDays(std::int64_t d) const { return addMicros(d * kMicrosPerDay); }
    std::int64_t microsSince(const LocalDateTime &o) const { return micros_ - o.micros_; }
    bool isBefore(const LocalDateTime &o) const { return micros_ < o.micros_; }
    bool isAfter(const LocalDateTime &o) const { return micros_ > o.micros_; }

    // yyyy-MM-ddTHH:mm:ss.mmm, three more digits when the microseconds are not
    // zero, and "Z" for UTC values.
    QString toIso() const;
    QDateTime toQDateTime() const;

    constexpr auto operator<=>(const LocalDateTime &o) const { return micros_ <=> o.micros_; }
    constexpr bool operator==(const LocalDateTime &o) const { return micros_ == o.micros_; }

private:
    std::int64_t micros_ = 0;
    bool utc_ = false;
};

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace dayloom
