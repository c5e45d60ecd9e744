/*
 * Tests for the ordered ValueMap, the typed accessors of Value and what they return for a value of
 * another kind, and the two JSON encodings in ValueJson: a tagged form that must round-trip every
 * kind, and a plain form for export.
 */
#include "core/Value.h"
#include "core/ValueJson.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

TEST(ValueMapTest, KeepsInsertionOrderAndReplacesInPlace)
{
    ValueMap m {{"b", 1}, {"a", 2}};
    m.insert("c", 3);
    // Replacing an existing key keeps its first position, so "b" stays in front.
    m.insert("b", "again");
    EXPECT_EQ(m.keys(), QStringList({"b", "a", "c"}));
    EXPECT_EQ(m.value("b").toString(), "again");
    EXPECT_TRUE(m.value("missing").isNull());
    EXPECT_TRUE(m.remove("a"));
    // Removing a key that is absent returns false and changes nothing.
    EXPECT_FALSE(m.remove("a"));
    EXPECT_EQ(m.keys(), QStringList({"b", "c"}));
    // Equality ignores key order.
    EXPECT_EQ((ValueMap {{"x", 1}, {"y", 2}}), (ValueMap {{"y", 2}, {"x", 1}}));
    EXPECT_NE((ValueMap {{"x", 1}}), (ValueMap {{"x", 1}, {"y", 2}}));
}

TEST(ValueTest, AccessorsFallBackOnOtherKinds)
{
    // toInt takes a fallback that is returned when the value is not numeric. A double is
    // truncated, so 2.9 gives 2.
    EXPECT_EQ(Value("text").toInt(7), 7);
    EXPECT_EQ(Value(2.9).toInt(), 2);
    EXPECT_DOUBLE_EQ(Value(3).toDouble(), 3.0);
    // toBool does not turn numbers into booleans: an int gives false.
    EXPECT_FALSE(Value(1).toBool());
    EXPECT_TRUE(Value(1).toList().empty());
    // Ints and doubles compare by number, but text never equals a number, even "1" and 1.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    // 10 seconds plus 5000 nanoseconds is 10 × 1,000,000 + 5 = 10,000,005 microseconds.
    EXPECT_EQ(Value(Timestamp {10, 5000}).toDateTime().micros(), 10000005);
}

TEST(ValueJsonTest, TaggedEncodingKeepsEveryKind)
{
    // The document holds one of each kind, with edge values: an int of 2^53 + 1, which a double
    // cannot hold; a negative timestamp with the largest nanosecond count; local and UTC
    // date-times; a nested empty list; a map whose key looks like the timestamp tag; and two
    // field-value sentinels.
    const Value doc = ValueMap {
        {"null", nullptr},
        {"flag", true},
        {"int", std::int64_t(9007199254740993)},
        {"real", 2.0},
        {"text", "héllo 👋"},
        {"ts", Timestamp {-5, 999999999}},
        {"local", LocalDateTime::fromMicros(-1)},
        {"utc", LocalDateTime::fromMicros(42, true)},
        {"list", ValueList {1, "two", ValueList {}}},
        {"tagLike", ValueMap {{"$ts", "not a timestamp"}}},
        {"inc", FieldValue::increment(std::int64_t(3))},
        {"union", FieldValue::arrayUnion({1, 2})},
    };
    const Value back = decodeTagged(encodeTagged(doc));
    ASSERT_TRUE(back.isMap());
    EXPECT_EQ(back, doc);
    // Key order survives the round trip, not only the content.
    EXPECT_EQ(back.toMap().keys(), doc.toMap().keys());
    // 2.0 must come back as a double rather than being folded into an int.
    EXPECT_TRUE(back.toMap().value("real").isDouble());
    EXPECT_TRUE(back.toMap().value("int").isInt());
    EXPECT_TRUE(back.toMap().value("local").isDateTime());
    EXPECT_TRUE(back.toMap().value("utc").toDateTime().isUtc());
    // A user map with a "$ts" key is still read as a map, not as a timestamp.
    EXPECT_TRUE(back.toMap().value("tagLike").isMap());
    // Malformed JSON throws std::runtime_error.
    EXPECT_THROW(decodeTagged("{not json"), std::runtime_error);
}

TEST(ValueJsonTest, PlainJsonWritesMomentsAsIsoText)
{
    const Value v = ValueMap {{"b", 1}, {"a", LocalDateTime::utcFromFields(2024, 3, 5, 7, 30)}};
    // The plain form keeps insertion order and writes the moment as UTC ISO text with milliseconds
    // and a trailing Z.
    EXPECT_EQ(toPlainJson(v).dump(), R"({"b":1,"a":"2024-03-05T07:30:00.000Z"})");
}

} // namespace
