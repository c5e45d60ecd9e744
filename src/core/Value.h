#pragma once

#include "LocalDateTime.h"
#include "Timestamp.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace dayloom {

class Value;
using ValueList = std::vector<Value>;

// A map that keeps its keys in insertion order, so encoders can write fixed key
// orders. Maps in documents are small; lookups scan.
class ValueMap {
public:
    using Entry = std::pair<QString, Value>;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);

    bool contains(const QString &key) const;
    // The value under key, or a null value when absent.
    const Value &value(const QString &key) const;
    const Value *find(const QString &key) const;
    Value *find(const QString &key);
    // Replaces the value in place when the key exists, appends it otherwise.
    void insert(const QString &key, Value v);
    bool remove(const QString &key);
    Value &operator[](const QString &key);

    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    QStringList keys() const;
    const std::vector<Entry> &entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Equal when the same keys hold equal values; key order does not matter.
    bool operator==(const ValueMap &o) const;

private:
    friend class Value;
    std::vector<Entry> entries_;
};

// A transform the document store applies to the stored value on write.
struct FieldValue {
    enum class Kind { Increment, ArrayUnion, Delete, ServerTimestamp };
    Kind kind = Kind::Increment;
    std::shared_ptr<const Value> operand; // number for Increment, list for ArrayUnion

    static Value increment(std::int64_t n);
    static Value increment(double n);
    static Value arrayUnion(ValueList elements);
    static Value deleteField();
    static Value serverTimestamp();

    bool operator==(const FieldValue &o) const;
};

// A document value: null, flag, integer, real, text, store timestamp, local
// date-time (boxes only), list, map or a store transform.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Timestamp, DateTime, List, Map, Transform };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : v_(i) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const char *s) : v_(QString::fromUtf8(s)) {}
    Value(const QString &s) : v_(s) {}
    Value(QString &&s) : v_(std::move(s)) {}
    Value(Timestamp t) : v_(t) {}
    Value(LocalDateTime t) : v_(t) {}
    Value(ValueList l) : v_(std::move(l)) {}
    Value(ValueMap m) : v_(std::move(m)) {}
    Value(FieldValue f) : v_(std::move(f)) {}
    // Takes nested lists and maps apart one level at a time, so that even a
    // value nested thousands deep is freed without deep recursion.
    ~Value();
    Value(const Value &) = default;
    Value(Value &&) noexcept = default;
    Value &operator=(const Value &) = default;
    Value &operator=(Value &&) noexcept = default;
    static Value fromStringList(const QStringList &l);

    Type type() const { return static_cast<Type>(v_.index()); }
    static QString typeName(Type t);
    QString typeName() const { return typeName(type()); }

    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isTimestamp() const { return type() == Type::Timestamp; }
    bool isDateTime() const { return type() == Type::DateTime; }
    bool isList() const { return type() == Type::List; }
    bool isMap() const { return type() == Type::Map; }
    bool isTransform() const { return type() == Type::Transform; }

    // Accessors answer the fallback when the value is of another kind.
    bool toBool(bool fallback = false) const;
    std::int64_t toInt(std::int64_t fallback = 0) const;   // doubles are truncated
    double toDouble(double fallback = 0.0) const;          // integers are widened
    QString toString(const QString &fallback = {}) const;
    Timestamp toTimestamp() const;
    LocalDateTime toDateTime() const;
    const ValueList &toList() const;
    const ValueMap &toMap() const;
    const FieldValue &toTransform() const;
    ValueList &list();
    ValueMap &map();

    // A short human-readable rendering for log lines and error messages.
    QString debugString() const;

    bool operator==(const Value &o) const;

private:
    // Moves the non-empty lists and maps directly inside this value to `out`.
    void moveNestedInto(std::vector<Value> &out);

    std::variant<std::monostate, bool, std::int64_t, double, QString, Timestamp, LocalDateTime, ValueList,
                 ValueMap, FieldValue>
        v_;
};

} // namespace dayloom
