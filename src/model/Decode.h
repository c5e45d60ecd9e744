#pragma once

#include "core/DecodeError.h"
#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading typed values out of document maps. Every failure raises a
// DecodeError naming the key, the kind that was expected and what was found.
namespace dayloom::decode {

[[noreturn]] void fail(const QString &key, const QString &expected, const Value &found);
// "<kind> <rendering>" of a value, for error messages.
QString describe(const Value &v);

// Required values: a missing key or a null fails like a wrong kind.
QString text(const ValueMap &m, const QString &key);
std::int64_t integer(const ValueMap &m, const QString &key);
Timestamp timestamp(const ValueMap &m, const QString &key);
const ValueList &list(const ValueMap &m, const QString &key);

// Values with a default for a missing key or a null.
QString textOr(const ValueMap &m, const QString &key, const QString &fallback);
bool flagOr(const ValueMap &m, const QString &key, bool fallback);
std::int64_t integerOr(const ValueMap &m, const QString &key, std::int64_t fallback);

// Optional values: absent for a missing key or a null.
std::optional<QString> optionalText(const ValueMap &m, const QString &key);
std::optional<bool> optionalFlag(const ValueMap &m, const QString &key);
std::optional<std::int64_t> optionalInteger(const ValueMap &m, const QString &key);
std::optional<Timestamp> optionalTimestamp(const ValueMap &m, const QString &key);
std::optional<LocalDateTime> optionalDateTime(const ValueMap &m, const QString &key);
std::optional<ValueList> optionalList(const ValueMap &m, const QString &key);

// An element of a list that must be a map (with text keys, as every map is).
const ValueMap &mapElement(const Value &v, const QString &listKey, qsizetype index);

// Builders for the encoders.
template <class T>
Value orNull(const std::optional<T> &v)
{
    return v ? Value(*v) : Value();
}
Value textList(const QStringList &l);
template <class T>
Value valueList(const std::vector<T> &items)
{
    ValueList out;
    out.reserve(items.size());
    for (const auto &item : items)
        out.emplace_back(item);
    return out;
}

} // namespace dayloom::decode
