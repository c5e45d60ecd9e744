/*
 * Converts Value trees to and from JSON in two forms: a tagged form that keeps every value kind
 * for the app's own files, and a plain form for outside readers. toTaggedJson and fromTaggedJsonAt
 * recurse over lists, maps and transforms. Kinds that JSON lacks become one-key objects keyed
 * "$ts", "$dt", "$fv" or "$map", and the decoder reads such an object as a tag only when that key
 * is its only key and the inner part has the expected shape. unstorableReason walks the same tree
 * beforehand to find values the encoder could not write exactly. Both that check and the decoder
 * stop past kMaxValueDepth, counting a top-level list or map as depth 1.
 */
#include "ValueJson.h"

#include <QStringDecoder>
#include <cmath>

namespace dayloom {

namespace {

// Strings cross into JSON as UTF-8, and qstr decodes them back with fromUtf8Exact, so a leading
// U+FEFF in stored text survives a round trip.
std::string utf8(const QString &s) { return s.toStdString(); }
QString qstr(const std::string &s) { return fromUtf8Exact(s); }

// Text quoted inside a reason is cut to its first 40 UTF-16 units and HTML-escaped.
QString describe(const QString &text) { return text.left(40).toHtmlEscaped(); }

// Forward declaration, because map and value checks call each other recursively.
QString unstorableAt(const Value &v, int depth);

// Tests the map's own depth first, so an empty map nested too deep is still refused. It then
// checks each key and each value in order and returns the first reason it finds.
QString unstorableMap(const ValueMap &m, int depth)
{
    if (depth > kMaxValueDepth)
        return QStringLiteral("the value is nested deeper than %1 levels").arg(kMaxValueDepth);
    for (const auto &[key, e] : m) {
        if (!key.isValidUtf16())
            return QStringLiteral("the key \"%1\" is not valid Unicode").arg(describe(key));
        // A map's values sit one level deeper than the map itself: a top-level map at depth 1
        // checks its entries at depth 2.
        if (QString why = unstorableAt(e, depth + 1); !why.isEmpty())
            return why;
    }
    return {};
}

// Walks depth first and returns the first reason found. Kinds other than Double, String, List, Map
// and Transform always pass.
QString unstorableAt(const Value &v, int depth)
{
    switch (v.type()) {
    case Value::Type::Double:
        if (!std::isfinite(v.toDouble()))
            return QStringLiteral("the number %1 is not finite").arg(v.toDouble());
        return {};
    case Value::Type::String:
        if (!v.toString().isValidUtf16())
            return QStringLiteral("the text \"%1\" is not valid Unicode").arg(describe(v.toString()));
        return {};
    case Value::Type::List:
        // Only lists and maps count against the limit: a list at depth 100 passes, and one at
        // depth 101 is refused.
        if (depth > kMaxValueDepth)
            return QStringLiteral("the value is nested deeper than %1 levels").arg(kMaxValueDepth);
        for (const Value &e : v.toList())
            if (QString why = unstorableAt(e, depth + 1); !why.isEmpty())
                return why;
        return {};
    case Value::Type::Map: return unstorableMap(v.toMap(), depth);
    case Value::Type::Transform: {
        const FieldValue &f = v.toTransform();
        // The operand is checked at the transform's own depth because a transform adds no list or
        // map level; a transform without an operand passes.
        return f.operand ? unstorableAt(*f.operand, depth) : QString();
    }
    default: return {};
    }
}

Value fromTaggedJsonAt(const OrderedJson &j, int depth);

// Throws rather than returning a reason, so one over-deep branch aborts the whole decode. The
// error is already a std::runtime_error, so it leaves decodeTagged unchanged.
void checkDecodeDepth(int depth)
{
    if (depth > kMaxValueDepth)
        throw std::runtime_error("the value is nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
}

// A map whose single key starts with '$' would be read back as a tag, for example {"$ts": [1, 2]}
// as a timestamp. The encoder therefore wraps such maps in "$map". Maps with two or more keys
// never decode as tags, because the decoder requires exactly one key.
bool looksTagged(const ValueMap &m)
{
    return m.size() == 1 && m.entries().front().first.startsWith(QLatin1Char('$'));
}

} // namespace

OrderedJson toTaggedJson(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return v.toBool();
    case Value::Type::Int: return v.toInt();
    case Value::Type::Double: return v.toDouble();
    case Value::Type::String: return utf8(v.toString());
    case Value::Type::Timestamp: {
        const Timestamp t = v.toTimestamp();
        // Written as {"$ts": [seconds, nanoseconds]}; the decoder reads the second element as a
        // 32-bit integer.
        return OrderedJson {{"$ts", OrderedJson::array({t.seconds, t.nanoseconds})}};
    }
    case Value::Type::DateTime: {
        const LocalDateTime t = v.toDateTime();
        // Written as {"$dt": [microseconds, isUtc]} and rebuilt with LocalDateTime::fromMicros.
        return OrderedJson {{"$dt", OrderedJson::array({t.micros(), t.isUtc()})}};
    }
    case Value::Type::List: {
        OrderedJson arr = OrderedJson::array();
        for (const auto &e : v.toList())
            arr.push_back(toTaggedJson(e));
        return arr;
    }
    case Value::Type::Map: {
        OrderedJson obj = OrderedJson::object();
        // OrderedJson keeps insertion order, so the keys come out in the map's own iteration
        // order.
        for (const auto &[k, e] : v.toMap())
            obj[utf8(k)] = toTaggedJson(e);
        // Only this level is wrapped, after its entries are encoded. The test looks at this map's
        // keys alone; nested maps get their own test in their own call.
        if (looksTagged(v.toMap()))
            return OrderedJson {{"$map", obj}};
        return obj;
    }
    case Value::Type::Transform: {
        const FieldValue &f = v.toTransform();
        OrderedJson operand = f.operand ? toTaggedJson(*f.operand) : OrderedJson(nullptr);
        // The kind is stored as its integer value and a missing operand as null, for example
        // {"$fv": [kind, null]}.
        return OrderedJson {{"$fv", OrderedJson::array({static_cast<int>(f.kind), operand})}};
    }
    }
    return nullptr;
}

// Both entry points start at depth 1, the same count fromTaggedJson starts from.
QString unstorableReason(const Value &v) { return unstorableAt(v, 1); }
QString unstorableReason(const ValueMap &m) { return unstorableMap(m, 1); }

QString fromUtf8Exact(QByteArrayView bytes)
{
    // ConvertInitialBom makes the decoder return a leading byte-order mark as U+FEFF instead of
    // dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

Value fromTaggedJson(const OrderedJson &j) { return fromTaggedJsonAt(j, 1); }

namespace {

// Mirrors toTaggedJson. JSON scalars map straight to values, and each array or object takes one
// level of depth. An object is read as a tag only when it has a single key and its inner part has
// the shape the encoder writes. Any other object, such as {"$ts": 5} or a two-key object, becomes
// an ordinary map.
Value fromTaggedJsonAt(const OrderedJson &j, int depth)
{
    switch (j.type()) {
    case OrderedJson::value_t::null: return Value();
    case OrderedJson::value_t::boolean: return Value(j.get<bool>());
    case OrderedJson::value_t::number_integer: return Value(j.get<std::int64_t>());
    case OrderedJson::value_t::number_unsigned: return Value(static_cast<std::int64_t>(j.get<std::uint64_t>()));
    case OrderedJson::value_t::number_float: return Value(j.get<double>());
    case OrderedJson::value_t::string: return Value(qstr(j.get<std::string>()));
    case OrderedJson::value_t::array: {
        checkDecodeDepth(depth);
        ValueList out;
        out.reserve(j.size());
        for (const auto &e : j)
            out.push_back(fromTaggedJsonAt(e, depth + 1));
        return Value(std::move(out));
    }
    case OrderedJson::value_t::object: {
        checkDecodeDepth(depth);
        if (j.size() == 1) {
            const auto first = j.begin();
            const std::string &key = first.key();
            const OrderedJson &inner = first.value();
            if (key == "$ts" && inner.is_array() && inner.size() == 2)
                return Value(Timestamp {inner[0].get<std::int64_t>(), inner[1].get<std::int32_t>()});
            if (key == "$dt" && inner.is_array() && inner.size() == 2)
                return Value(LocalDateTime::fromMicros(inner[0].get<std::int64_t>(), inner[1].get<bool>()));
            if (key == "$fv" && inner.is_array() && inner.size() == 2) {
                FieldValue f;
                f.kind = static_cast<FieldValue::Kind>(inner[0].get<int>());
                if (!inner[1].is_null())
                    f.operand = std::make_shared<const Value>(fromTaggedJsonAt(inner[1], depth));
                return Value(std::move(f));
            }
            if (key == "$map" && inner.is_object()) {
                ValueMap m;
                // The "$map" wrapper adds no level: its entries decode at depth + 1, exactly as
                // they would without the wrapper.
                for (const auto &[k, e] : inner.items())
                    m.insert(qstr(k), fromTaggedJsonAt(e, depth + 1));
                return Value(std::move(m));
            }
        }
        ValueMap m;
        for (const auto &[k, e] : j.items())
            m.insert(qstr(k), fromTaggedJsonAt(e, depth + 1));
        return Value(std::move(m));
    }
    // Any other JSON type nlohmann can report, such as binary or discarded, decodes as null.
    default: return Value();
    }
}

} // namespace

QByteArray encodeTagged(const Value &v)
{
    // dump() with no arguments writes compact JSON without indentation.
    return QByteArray::fromStdString(toTaggedJson(v).dump());
}

Value decodeTagged(const QByteArray &bytes)
{
    try {
        // Parse and type errors from nlohmann come out as std::runtime_error carrying the
        // library's message.
        return fromTaggedJson(OrderedJson::parse(bytes.constBegin(), bytes.constEnd()));
    } catch (const nlohmann::json::exception &e) {
        throw std::runtime_error(e.what());
    }
}

// Timestamps and date-times become ISO text and transforms become null. Lists and maps recurse
// here, so nothing nested gets a tag or a "$map" wrapper. Every other kind is written exactly as
// toTaggedJson writes it.
OrderedJson toPlainJson(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Timestamp:
    case Value::Type::DateTime: return utf8(v.toDateTime().toIso());
    case Value::Type::List: {
        OrderedJson arr = OrderedJson::array();
        for (const auto &e : v.toList())
            arr.push_back(toPlainJson(e));
        return arr;
    }
    case Value::Type::Map: {
        OrderedJson obj = OrderedJson::object();
        for (const auto &[k, e] : v.toMap())
            obj[utf8(k)] = toPlainJson(e);
        return obj;
    }
    case Value::Type::Transform: return nullptr;
    default: return toTaggedJson(v);
    }
}

// Arrays and objects are rebuilt here without tag recognition, so {"$ts": [1, 2]} stays a map.
// Only scalars go through fromTaggedJson, and ISO text from toPlainJson comes back as text, not as
// a date.
Value fromPlainJson(const OrderedJson &j)
{
    if (j.is_array()) {
        ValueList out;
        for (const auto &e : j)
            out.push_back(fromPlainJson(e));
        return Value(std::move(out));
    }
    if (j.is_object()) {
        ValueMap m;
        for (const auto &[k, e] : j.items())
            m.insert(qstr(k), fromPlainJson(e));
        return Value(std::move(m));
    }
    return fromTaggedJson(j);
}

} // namespace dayloom
