#pragma once

#include "core/LocalDateTime.h"
#include "core/Timestamp.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dayloom {

// The shared date rules. An app day runs from 04:00 local time to 04:00 of the
// next calendar day and is represented by its normal date, the local date-time
// 04:00:00.000000 of the calendar date on which it starts. Day steps are
// calendar days, so the rules hold on 23- and 25-hour days.
class DateHelper {
public:
    // "Monday" ... "Sunday" through the translation lookup, built on first use.
    static const QStringList &weekdays();
    // The untranslated names "Monday" ... "Sunday".
    static const QStringList &englishDayNames();
    // "Monday" ... "Sunday" for 1 ... 7, "undefined" for any other number.
    static QString englishDayName(int weekday);

    static LocalDateTime toNormal(const LocalDateTime &t);
    // Whether t lies in the current app day, excluding its first instant.
    static bool isToday(const std::optional<LocalDateTime> &t);
    static std::vector<LocalDateTime> normalizesDates(const std::vector<LocalDateTime> &dates);
    static std::vector<LocalDateTime> toDates(const std::vector<Timestamp> &timestamps);
    // Normal dates from the argument's app day up to today's, oldest first.
    static std::vector<LocalDateTime> blankDates(const LocalDateTime &start);
    // Completed scheduled days in a row ending today; unscheduled days are
    // skipped, a scheduled day without completion ends the run. Dates after
    // today are not counted.
    static int calculateStreak(const std::vector<LocalDateTime> &dates, const QStringList &weekdays);
    // Today counts as one; each consecutive earlier day with a check-in adds one.
    static int calculateCheckInStreak(const std::vector<LocalDateTime> &dates);
    static QString getShortenedDayString(const LocalDateTime &t);
    static QString formatMinutes(std::int64_t minutes);
    static QString formatSeconds(std::int64_t seconds);
    static bool isSantaDate();

    // The normal date `days` calendar days after (or before) a normal date.
    static LocalDateTime addAppDays(const LocalDateTime &normal, int days);
};

} // namespace dayloom
