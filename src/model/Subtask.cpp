/*
 * Encodes subtasks to maps and decodes them back, with a fast reader for the completion text that
 * toMap writes. fromMap reads the id and name, then parses "completedAt" when present. It raises
 * DecodeError when that text cannot be read as a date-time.
 */
#include "Subtask.h"

#include "Decode.h"

namespace dayloom {

namespace {

// The form toIso() writes, "yyyy-MM-ddTHH:mm:ss.mmm" with three more digits
// for microseconds and "Z" for UTC, read without a regular expression; any
// other ISO-8601 text goes through LocalDateTime::parseIso.
std::optional<LocalDateTime> parseCompletedAt(const QString &text)
{
    const qsizetype n = text.size();
    // A trailing "Z" marks UTC and is left out of the shape check.
    const bool utc = n > 0 && text.back() == QLatin1Char('Z');
    const qsizetype body = utc ? n - 1 : n;
    // 23 characters is the millisecond form and 26 the microsecond form. Any other length skips
    // the fast path.
    if (body != 23 && body != 26)
        return LocalDateTime::parseIso(text);
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:dd.dddddd";
    int digits[20];
    int count = 0;
    for (qsizetype i = 0; i < body; ++i) {
        const char16_t c = text.at(i).unicode();
        if (kShape[i] == 'd') {
            if (c < u'0' || c > u'9')
                return LocalDateTime::parseIso(text);
            // Digits are collected in order: year, month, day, hour, minute, second, then the
            // fraction digits, at most 20 in all.
            digits[count++] = c - u'0';
        } else if (c != static_cast<char16_t>(kShape[i])) {
            return LocalDateTime::parseIso(text);
        }
    }
    const auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i)
            v = v * 10 + digits[i];
        return v;
    };
    const int month = num(4, 2), day = num(6, 2), hour = num(8, 2), minute = num(10, 2), second = num(12, 2);
    // Out-of-range fields give no value at all rather than falling back to parseIso, so fromMap
    // then raises DecodeError.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 59)
        return std::nullopt;
    // For ".123456" this is 123 × 1000 + 456 = 123456 µs. The 23-character form has no last three
    // digits and adds 0.
    const std::int64_t micro = std::int64_t(num(14, 3)) * 1000 + (body == 26 ? num(17, 3) : 0);
    return utc ? LocalDateTime::utcFromFields(num(0, 4), month, day, hour, minute, second, micro)
               : LocalDateTime::fromFields(num(0, 4), month, day, hour, minute, second, micro);
}

} // namespace

ValueMap Subtask::toMap() const
{
    return ValueMap {
        {QStringLiteral("name"), name},
        {QStringLiteral("id"), decode::orNull(id)},
        {QStringLiteral("completedAt"), completedAt ? Value(completedAt->toIso()) : Value()},
    };
}

Subtask Subtask::fromMap(const ValueMap &map)
{
    Subtask s;
    s.id = decode::optionalText(map, QStringLiteral("id"));
    s.name = decode::text(map, QStringLiteral("name"));
    // A missing "completedAt" leaves the subtask unticked.
    if (const auto iso = decode::optionalText(map, QStringLiteral("completedAt"))) {
        const auto parsed = parseCompletedAt(*iso);
        if (!parsed)
            throw DecodeError(QStringLiteral("\"completedAt\": invalid date format \"%1\"").arg(*iso));
        s.completedAt = parsed;
    }
    return s;
}

} // namespace dayloom
