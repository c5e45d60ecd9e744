/*
 * Checks how times move between Timestamp, which is seconds plus nanoseconds, and LocalDateTime,
 * which holds a count of microseconds. It covers the ISO text the code writes and reads, and
 * calendar fields in the local zone. The daylight-saving case expects that zone to switch on 31
 * March 2024. Conversions to microseconds truncate the sub-microsecond part. Conversions back
 * floor the seconds, so the nanoseconds stay non-negative.
 */
#include "core/LocalDateTime.h"
#include "core/Timestamp.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class LocalDateTimeTest : public test::AppTest {};

struct Conversion {
    const char *name;
    std::int64_t seconds;
    std::int32_t nanos;
    std::int64_t micros;
};

// seconds * 10^6 + nanos / 1000, with integer division towards zero.
const Conversion kConversions[] = {
    {"epoch", 0, 0, 0},
    {"wholeSecond", 1704621600, 0, 1704621600000000},
    {"subMicroNanosDropped", 1, 999, 1000000},
    {"microsKept", 1, 123456789, 1123456},
    {"negativeSeconds", -1, 500000000, -500000},
    {"negativeSubMicro", -2, 1, -2000000},
    {"farPast", -62135596800, 999999999, -62135596800000000 + 999999},
};

TEST_F(LocalDateTimeTest, TimestampToLocalTruncatesNanoseconds)
{
    for (const auto &c : kConversions) {
        SCOPED_TRACE(c.name);
        // For example, microsKept is 1 s plus 123456789 ns, giving 1000000 + 123456 = 1123456. For
        // negativeSeconds, −1 s + 0.5 s gives −500000.
        EXPECT_EQ(Timestamp({c.seconds, c.nanos}).toLocal().micros(), c.micros);
    }
}

TEST_F(LocalDateTimeTest, LocalToTimestampFloorsSeconds)
{
    struct Case {
        std::int64_t micros;
        Timestamp expected;
    } cases[] = {
        {0, {0, 0}},
        {1, {0, 1000}},
        {-1, {-1, 999999000}},
        {-1000000, {-1, 0}},
        {-1500000, {-2, 500000000}},
        {1704621600123456, {1704621600, 123456000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.micros);
        // For example, −1 µs becomes −1 s plus 999999000 ns, and −1500000 µs becomes −2 s plus
        // 500000000 ns.
        const Timestamp t = Timestamp::fromLocal(LocalDateTime::fromMicros(c.micros));
        EXPECT_EQ(t, c.expected);
        // and back without loss, since the micros carry no sub-microsecond part
        EXPECT_EQ(t.toLocal().micros(), c.micros);
    }
}

TEST_F(LocalDateTimeTest, IsoTextHasThreeOrSixFractionDigits)
{
    // Fractions that are whole milliseconds print three digits: 120000 µs gives ".120". Any other
    // fraction prints six digits, and UTC times end in "Z".
    EXPECT_EQ(LocalDateTime::fromFields(2024, 1, 7, 10, 0).toIso(), "2024-01-07T10:00:00.000");
    EXPECT_EQ(LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 120000).toIso(), "2024-03-05T07:30:00.120");
    EXPECT_EQ(LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 123456).toIso(), "2024-03-05T07:30:00.123456");
    EXPECT_EQ(LocalDateTime::fromFields(2024, 3, 5, 7, 30, 0, 1).toIso(), "2024-03-05T07:30:00.000001");
    EXPECT_EQ(LocalDateTime::utcFromFields(2024, 3, 5, 7, 30).toIso(), "2024-03-05T07:30:00.000Z");
    // Before the epoch the fraction still counts forward within the second.
    EXPECT_EQ(LocalDateTime::utcFromFields(1969, 12, 31, 23, 59, 59, 500000).toIso(), "1969-12-31T23:59:59.500Z");
}

TEST_F(LocalDateTimeTest, IsoParsingRoundTripsAndRejectsGarbage)
{
    for (const auto &t : {LocalDateTime::fromFields(2024, 1, 7, 10, 0), LocalDateTime::fromFields(2023, 10, 29, 2, 30, 5, 7),
                          LocalDateTime::utcFromFields(2024, 6, 1, 23, 59, 59, 999999)}) {
        const auto back = LocalDateTime::parseIso(t.toIso());
        ASSERT_TRUE(back.has_value()) << t.toIso().toStdString();
        EXPECT_EQ(*back, t);
        EXPECT_EQ(back->isUtc(), t.isUtc());
    }
    // A space in place of the 'T' is accepted, but the result has microsecond 0.
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05 07:30:00.123")->microsecond(), 0);
    // An offset is applied when parsing: 07:30 at +02:00 is 05:30 UTC.
    EXPECT_EQ(LocalDateTime::parseIso("2024-03-05T07:30:00+02:00")->micros(),
              LocalDateTime::utcFromFields(2024, 3, 5, 5, 30).micros());
    // Rejected inputs are empty text, words, month 13, hour 25 and unpadded fields.
    for (const char *bad : {"", "yesterday", "2024-13-01", "2024-01-01T25:00", "2024-1-1"})
        EXPECT_FALSE(LocalDateTime::parseIso(bad).has_value()) << bad;
}

TEST_F(LocalDateTimeTest, CalendarFieldsFollowTheZoneAcrossDaylightSaving)
{
    // Berlin leaves winter time at 02:00 on 31 March 2024: 01:59 + 2 min is 03:01.
    const LocalDateTime before = LocalDateTime::fromFields(2024, 3, 31, 1, 59);
    const LocalDateTime after = before.addMinutes(2);
    EXPECT_EQ(after.hour(), 3);
    EXPECT_EQ(after.minute(), 1);
    EXPECT_EQ(before.utcOffsetSeconds(), 3600);
    EXPECT_EQ(after.utcOffsetSeconds(), 7200);
    // A whole day of elapsed time across the change lands an hour later on the clock.
    EXPECT_EQ(LocalDateTime::fromFields(2024, 3, 30, 4, 0).addDays(1).hour(), 5);
    // Fields carry over like the calendar does.
    const LocalDateTime carried = LocalDateTime::fromFields(2024, 13, 0, 4);
    EXPECT_EQ(carried.year(), 2024);
    EXPECT_EQ(carried.month(), 12);
    EXPECT_EQ(carried.day(), 31);
    EXPECT_EQ(carried.weekday(), 2); // a Tuesday
    // Weekdays count Monday as 1 and Sunday as 7. 1 January 2024 was a Monday and 7 January 2024 a
    // Sunday.
    EXPECT_EQ(LocalDateTime::fromFields(2024, 1, 1).weekday(), 1);
    EXPECT_EQ(LocalDateTime::fromFields(2024, 1, 7).weekday(), 7);
}

} // namespace
