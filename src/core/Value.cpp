/*
 * Implements the document value model. Value wraps a std::variant whose alternatives must stay in
 * the same order as the Type enum, because type() casts the variant index. ValueMap is a vector of
 * key/value pairs scanned linearly, which keeps insertion order. Const accessors asked for the
 * wrong kind hand back fallbacks or the shared empty objects below instead of throwing. The
 * destructor moves nested lists and maps onto an explicit stack instead of recursing.
 */
#include "Value.h"

#include <algorithm>

namespace dayloom {

namespace {
// These empties let toList, toMap, toTransform and ValueMap::value return a reference when nothing
// of that kind exists. They live for the whole program, so those references never dangle.
const Value kNull;
const ValueList kEmptyList;
const ValueMap kEmptyMap;
const FieldValue kNoTransform;
} // namespace

ValueMap::ValueMap(std::initializer_list<Entry> entries)
{
    // Goes through insert, so a repeated key keeps its first position and holds the last value
    // given.
    for (const auto &e : entries)
        insert(e.first, e.second);
}

const Value *ValueMap::find(const QString &key) const
{
    for (const auto &e : entries_)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

Value *ValueMap::find(const QString &key)
{
    for (auto &e : entries_)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

bool ValueMap::contains(const QString &key) const { return find(key) != nullptr; }

const Value &ValueMap::value(const QString &key) const
{
    const Value *v = find(key);
    return v ? *v : kNull;
}

void ValueMap::insert(const QString &key, Value v)
{
    if (Value *existing = find(key))
        *existing = std::move(v);
    else
        entries_.emplace_back(key, std::move(v));
}

bool ValueMap::remove(const QString &key)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.first == key; });
    if (it == entries_.end())
        return false;
    // erase shifts the later entries down, so the remaining order is unchanged.
    entries_.erase(it);
    return true;
}

Value &ValueMap::operator[](const QString &key)
{
    if (Value *existing = find(key))
        return *existing;
    // An absent key is appended holding null. The returned reference is invalidated by any later
    // append that makes the vector grow.
    entries_.emplace_back(key, Value());
    return entries_.back().second;
}

QStringList ValueMap::keys() const
{
    QStringList out;
    out.reserve(size());
    for (const auto &e : entries_)
        out << e.first;
    return out;
}

bool ValueMap::operator==(const ValueMap &o) const
{
    // Equal sizes, plus every key here found with an equal value, mean the same set of keys,
    // because insert never stores a key twice.
    if (size() != o.size())
        return false;
    for (const auto &e : entries_) {
        const Value *other = o.find(e.first);
        if (!other || !(*other == e.second))
            return false;
    }
    return true;
}

Value FieldValue::increment(std::int64_t n)
{
    // The operand is boxed in a shared_ptr to const, because Value is still incomplete where
    // FieldValue is declared. Copies of the transform share the operand.
    return Value(FieldValue {Kind::Increment, std::make_shared<const Value>(n)});
}

Value FieldValue::increment(double n)
{
    return Value(FieldValue {Kind::Increment, std::make_shared<const Value>(n)});
}

Value FieldValue::arrayUnion(ValueList elements)
{
    return Value(FieldValue {Kind::ArrayUnion, std::make_shared<const Value>(std::move(elements))});
}

Value FieldValue::deleteField() { return Value(FieldValue {Kind::Delete, nullptr}); }
Value FieldValue::serverTimestamp() { return Value(FieldValue {Kind::ServerTimestamp, nullptr}); }

bool FieldValue::operator==(const FieldValue &o) const
{
    if (kind != o.kind)
        return false;
    // Operands compare by content, not by pointer. A transform with an operand never equals one
    // without.
    if (!operand || !o.operand)
        return !operand && !o.operand;
    return *operand == *o.operand;
}

namespace {
bool holdsNested(const Value &v)
{
    // Scalars and empty containers count as flat, so destroying them cannot recurse.
    return (v.isList() && !v.toList().empty()) || (v.isMap() && !v.toMap().isEmpty());
}
} // namespace

void Value::moveNestedInto(std::vector<Value> &out)
{
    if (auto *list = std::get_if<ValueList>(&v_)) {
        for (Value &e : *list)
            if (holdsNested(e))
                out.push_back(std::move(e));
    } else if (auto *map = std::get_if<ValueMap>(&v_)) {
        for (auto &entry : map->entries_)
            if (holdsNested(entry.second))
                out.push_back(std::move(entry.second));
    }
}

Value::~Value()
{
    if (!holdsNested(*this))
        return;
    std::vector<Value> pending;
    moveNestedInto(pending);
    // Before each popped value is destroyed at the end of the iteration, its own nested children
    // are moved to pending. For [[[1]]], the outer list pushes [[1]], which pushes [1], whose
    // element is flat.
    while (!pending.empty()) {
        Value next = std::move(pending.back());
        pending.pop_back();
        next.moveNestedInto(pending);
    }
}

Value Value::fromStringList(const QStringList &l)
{
    ValueList out;
    out.reserve(l.size());
    for (const auto &s : l)
        out.emplace_back(s);
    return Value(std::move(out));
}

QString Value::typeName(Type t)
{
    switch (t) {
    case Type::Null: return QStringLiteral("null");
    case Type::Bool: return QStringLiteral("bool");
    case Type::Int: return QStringLiteral("int");
    case Type::Double: return QStringLiteral("double");
    case Type::String: return QStringLiteral("String");
    case Type::Timestamp: return QStringLiteral("Timestamp");
    case Type::DateTime: return QStringLiteral("DateTime");
    case Type::List: return QStringLiteral("List");
    case Type::Map: return QStringLiteral("Map");
    case Type::Transform: return QStringLiteral("FieldValue");
    }
    return QStringLiteral("unknown");
}

bool Value::toBool(bool fallback) const
{
    if (auto b = std::get_if<bool>(&v_))
        return *b;
    return fallback;
}

std::int64_t Value::toInt(std::int64_t fallback) const
{
    if (auto i = std::get_if<std::int64_t>(&v_))
        return *i;
    // Doubles are truncated toward zero: 2.9 gives 2, and -2.9 gives -2.
    if (auto d = std::get_if<double>(&v_))
        return static_cast<std::int64_t>(*d);
    return fallback;
}

double Value::toDouble(double fallback) const
{
    if (auto d = std::get_if<double>(&v_))
        return *d;
    if (auto i = std::get_if<std::int64_t>(&v_))
        return static_cast<double>(*i);
    return fallback;
}

QString Value::toString(const QString &fallback) const
{
    if (auto s = std::get_if<QString>(&v_))
        return *s;
    return fallback;
}

Timestamp Value::toTimestamp() const
{
    // A DateTime is converted. Any other kind gives a default Timestamp of zero seconds and zero
    // nanoseconds.
    if (auto t = std::get_if<Timestamp>(&v_))
        return *t;
    if (auto t = std::get_if<LocalDateTime>(&v_))
        return Timestamp::fromLocal(*t);
    return {};
}

LocalDateTime Value::toDateTime() const
{
    if (auto t = std::get_if<LocalDateTime>(&v_))
        return *t;
    if (auto t = std::get_if<Timestamp>(&v_))
        return t->toLocal();
    return {};
}

const ValueList &Value::toList() const
{
    if (auto l = std::get_if<ValueList>(&v_))
        return *l;
    return kEmptyList;
}

const ValueMap &Value::toMap() const
{
    if (auto m = std::get_if<ValueMap>(&v_))
        return *m;
    return kEmptyMap;
}

const FieldValue &Value::toTransform() const
{
    if (auto f = std::get_if<FieldValue>(&v_))
        return *f;
    return kNoTransform;
}

ValueList &Value::list()
{
    // A value of any other kind, even a non-empty map, is discarded and replaced by an empty list;
    // map() does the same for maps.
    if (!isList())
        v_ = ValueList {};
    return std::get<ValueList>(v_);
}

ValueMap &Value::map()
{
    if (!isMap())
        v_ = ValueMap {};
    return std::get<ValueMap>(v_);
}

QString Value::debugString() const
{
    switch (type()) {
    case Type::Null: return QStringLiteral("null");
    case Type::Bool: return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Int: return QString::number(toInt());
    case Type::Double: return QString::number(toDouble());
    case Type::String: return toString();
    case Type::Timestamp: {
        const Timestamp t = toTimestamp();
        return QStringLiteral("Timestamp(seconds=%1, nanoseconds=%2)").arg(t.seconds).arg(t.nanoseconds);
    }
    case Type::DateTime: return toDateTime().toIso();
    case Type::List: {
        QStringList parts;
        for (const auto &e : toList())
            parts << e.debugString();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Type::Map: {
        QStringList parts;
        // Maps print in insertion order and strings print unquoted, for example {a: 1, b: [x,
        // 2.5]}.
        for (const auto &[k, v] : toMap())
            parts << k + QStringLiteral(": ") + v.debugString();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Type::Transform: return QStringLiteral("FieldValue");
    }
    return {};
}

bool Value::operator==(const Value &o) const
{
    // Integers and reals compare by numeric value, as the document store does.
    if (isNumber() && o.isNumber() && type() != o.type())
        return toDouble() == o.toDouble();
    // Otherwise the variant compares only values of the same alternative, so an int never equals a
    // string. Maps use their order-blind equality, and date-times compare their moment only.
    return v_ == o.v_;
}

} // namespace dayloom
