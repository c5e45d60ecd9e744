/*
 * Implements typed reads of document values. Each reader looks up a key, checks the Value's kind,
 * and either returns the converted value or throws through fail. The message from fail combines
 * the key, the expected kind and a shortened rendering made by describe. Required readers fail on
 * any other kind. Optional readers go through optionalOf, which turns a null into nullopt before
 * checking the kind. The "Or" readers only add a fallback on top of the optional ones, so a
 * present value of the wrong kind still throws instead of falling back.
 */
#include "Decode.h"

namespace dayloom::decode {

// A null is reported as just "null", with no kind name. Longer renderings are cut before quoting:
// a 100-character string keeps its first 77 characters plus "...", making 80, and then gets
// wrapped in quotes.
QString describe(const Value &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    QString rendering = v.debugString();
    if (rendering.size() > 80)
        rendering = rendering.left(77) + QStringLiteral("...");
    if (v.isString())
        rendering = QLatin1Char('"') + rendering + QLatin1Char('"');
    return v.typeName() + QLatin1Char(' ') + rendering;
}

// The thrown text has the shape "key": expected Kind, found followed by the describe output.
// Callers pass indexed paths as the key for list elements and map entries.
void fail(const QString &key, const QString &expected, const Value &found)
{
    throw DecodeError(QStringLiteral("\"%1\": expected %2, found %3").arg(key, expected, describe(found)));
}

namespace {
const Value &at(const ValueMap &m, const QString &key) { return m.value(key); }
} // namespace

QString text(const ValueMap &m, const QString &key)
{
    const Value &v = at(m, key);
    if (!v.isString())
        fail(key, QStringLiteral("String"), v);
    return v.toString();
}

std::int64_t integer(const ValueMap &m, const QString &key)
{
    const Value &v = at(m, key);
    if (!v.isInt())
        fail(key, QStringLiteral("int"), v);
    return v.toInt();
}

Timestamp timestamp(const ValueMap &m, const QString &key)
{
    const Value &v = at(m, key);
    if (!v.isTimestamp())
        fail(key, QStringLiteral("Timestamp"), v);
    return v.toTimestamp();
}

const ValueList &list(const ValueMap &m, const QString &key)
{
    const Value &v = at(m, key);
    if (!v.isList())
        fail(key, QStringLiteral("List"), v);
    return v.toList();
}

// The fallback applies only to a missing key or a null. A value of another kind throws inside
// optionalText.
QString textOr(const ValueMap &m, const QString &key, const QString &fallback)
{
    return optionalText(m, key).value_or(fallback);
}

bool flagOr(const ValueMap &m, const QString &key, bool fallback)
{
    return optionalFlag(m, key).value_or(fallback);
}

std::int64_t integerOr(const ValueMap &m, const QString &key, std::int64_t fallback)
{
    return optionalInteger(m, key).value_or(fallback);
}

namespace {

// A value of one kind, absent for a missing key or a null.
template <class T, class Get>
std::optional<T> optionalOf(const ValueMap &m, const QString &key, Value::Type type, const char *expected, Get get)
{
    // The null test comes before the kind test, so a null never fails. The kind must match exactly
    // through type().
    const Value &v = at(m, key);
    if (v.isNull())
        return std::nullopt;
    // The expected texts carry a "?" so messages show that the value was optional.
    if (v.type() != type)
        fail(key, QString::fromLatin1(expected), v);
    return get(v);
}

} // namespace

std::optional<QString> optionalText(const ValueMap &m, const QString &key)
{
    return optionalOf<QString>(m, key, Value::Type::String, "String?", [](const Value &v) { return v.toString(); });
}

std::optional<bool> optionalFlag(const ValueMap &m, const QString &key)
{
    return optionalOf<bool>(m, key, Value::Type::Bool, "bool?", [](const Value &v) { return v.toBool(); });
}

std::optional<std::int64_t> optionalInteger(const ValueMap &m, const QString &key)
{
    return optionalOf<std::int64_t>(m, key, Value::Type::Int, "int?", [](const Value &v) { return v.toInt(); });
}

std::optional<Timestamp> optionalTimestamp(const ValueMap &m, const QString &key)
{
    return optionalOf<Timestamp>(m, key, Value::Type::Timestamp, "Timestamp?",
                                 [](const Value &v) { return v.toTimestamp(); });
}

std::optional<LocalDateTime> optionalDateTime(const ValueMap &m, const QString &key)
{
    return optionalOf<LocalDateTime>(m, key, Value::Type::DateTime, "DateTime?",
                                     [](const Value &v) { return v.toDateTime(); });
}

std::optional<ValueList> optionalList(const ValueMap &m, const QString &key)
{
    return optionalOf<ValueList>(m, key, Value::Type::List, "List?", [](const Value &v) { return v.toList(); });
}

// The failing path is built as listKey[index]; for example, a non-map at position 2 of "steps" is
// reported as steps[2].
const ValueMap &mapElement(const Value &v, const QString &listKey, qsizetype index)
{
    if (!v.isMap())
        fail(QStringLiteral("%1[%2]").arg(listKey).arg(index), QStringLiteral("Map<String, dynamic>"), v);
    return v.toMap();
}

Value textList(const QStringList &l) { return Value::fromStringList(l); }

} // namespace dayloom::decode
