/*
 * Applies one write to a stored document. applyWrite takes two switches from the mode: whether
 * nested maps merge key by key, and whether field deletions are allowed. fold then walks the
 * incoming fields. It resolves transforms through checkTransform and resolve against the value
 * already at that key, and puts plain values into stored form with normalize. normalize and fold
 * call each other for maps, so the same rules hold at every depth. A refusal is a StoreError
 * "invalid-argument" raised partway through, and any keys already folded stay in target.
 */
#include "DocumentWrite.h"

#include "DocumentStore.h"

#include "core/Clock.h"

#include <algorithm>
#include <cmath>

namespace dayloom {

namespace {

[[noreturn]] void invalid(const QString &message) { throw StoreError(QStringLiteral("invalid-argument"), message); }

// Stored form of a value: local date-times become timestamps; transforms are
// resolved by the caller and refused anywhere else (inside lists).
Value normalize(const Value &v, bool inList);

Value resolve(const FieldValue &f, const Value *existing)
{
    switch (f.kind) {
    case FieldValue::Kind::Increment: {
        const Value &n = *f.operand;
        // With nothing numeric stored (missing field, text, list…), the operand itself becomes the
        // value: incrementing a missing field by 3 stores 3.
        if (!existing || !existing->isNumber())
            return n;
        // Two integers add in unsigned 64-bit arithmetic, so the sum wraps around: the largest
        // int64 plus 1 gives the smallest.
        if (existing->isInt() && n.isInt())
            return Value(static_cast<std::int64_t>(static_cast<std::uint64_t>(existing->toInt())
                                                   + static_cast<std::uint64_t>(n.toInt())));
        // A real on either side makes a real (5 plus 2.5 gives 7.5); a sum beyond double's range
        // is refused rather than stored as infinity.
        const double sum = existing->toDouble() + n.toDouble();
        if (!std::isfinite(sum))
            invalid(QStringLiteral("the increment makes the number %1 overflow").arg(sum));
        return Value(sum);
    }
    case FieldValue::Kind::ArrayUnion: {
        // Appends each operand element equal to none already present, duplicates within the
        // operand included: [1, 2] united with [2, 3, 3] gives [1, 2, 3]. Elements are normalized
        // as list members, so a transform among them is refused.
        ValueList out = existing && existing->isList() ? existing->toList() : ValueList {};
        for (const Value &e : f.operand->toList()) {
            Value element = normalize(e, true);
            if (std::find(out.begin(), out.end(), element) == out.end())
                out.push_back(std::move(element));
        }
        return Value(std::move(out));
    }
    case FieldValue::Kind::ServerTimestamp: return Value(Timestamp::fromLocal(Clock::now()));
    case FieldValue::Kind::Delete: break;
    }
    // Only Delete falls through to here; fold removes deleted fields itself, so a deletion
    // arriving any other way is refused.
    invalid(QStringLiteral("a field deletion is only allowed in merge and update"));
}

void checkTransform(const FieldValue &f)
{
    // Ensures the operand that resolve dereferences exists and has the right type.
    if (f.kind == FieldValue::Kind::Increment && (!f.operand || !f.operand->isNumber()))
        invalid(QStringLiteral("increment needs a number"));
    if (f.kind == FieldValue::Kind::ArrayUnion && (!f.operand || !f.operand->isList()))
        invalid(QStringLiteral("arrayUnion needs a list"));
}

// Folds incoming into target. deep: nested non-empty maps merge key by key.
void fold(ValueMap &target, const ValueMap &incoming, bool deep, bool allowDelete)
{
    for (const auto &[key, v] : incoming) {
        if (key.isEmpty())
            invalid(QStringLiteral("a field name is empty"));
        // Nested transforms see the stored nested value only in deep mode; under update the nested
        // map starts empty, so an increment there stores its operand.
        if (v.isTransform()) {
            const FieldValue &f = v.toTransform();
            if (f.kind == FieldValue::Kind::Delete) {
                if (!allowDelete)
                    invalid(QStringLiteral("a field deletion is only allowed in merge and update"));
                target.remove(key);
                continue;
            }
            checkTransform(f);
            target.insert(key, resolve(f, target.find(key)));
        } else if (v.isMap() && (deep ? !v.toMap().isEmpty() : true)) {
            // Deep mode merges a non-empty map into the map stored at the key (anything else
            // counts as empty), e.g. merge {a:{y:3}} onto {a:{x:1,y:2}} gives {a:{x:1,y:3}}, while
            // update gives {a:{y:3}}. An empty map in deep mode takes the last branch and is
            // stored as a value.
            const Value *current = deep ? target.find(key) : nullptr;
            ValueMap base = current && current->isMap() ? current->toMap() : ValueMap {};
            fold(base, v.toMap(), deep, deep && allowDelete);
            target.insert(key, Value(std::move(base)));
        } else {
            target.insert(key, normalize(v, false));
        }
    }
}

Value normalize(const Value &v, bool inList)
{
    switch (v.type()) {
    case Value::Type::DateTime: return Value(Timestamp::fromLocal(v.toDateTime()));
    case Value::Type::Transform:
        if (inList)
            invalid(QStringLiteral("a store transform cannot stand inside a list"));
        return resolve(v.toTransform(), nullptr);
    case Value::Type::List: {
        ValueList out;
        out.reserve(v.toList().size());
        for (const Value &e : v.toList())
            out.push_back(normalize(e, true));
        return Value(std::move(out));
    }
    case Value::Type::Map: {
        ValueMap out;
        // A map value goes through a shallow fold with deletions refused, so its keys get the same
        // empty-name check and transform handling.
        fold(out, v.toMap(), false, false);
        return Value(std::move(out));
    }
    default: return v;
    }
}

} // namespace

void applyWrite(ValueMap &target, const ValueMap &data, WriteMode mode)
{
    // Set: deep, no deletions (the caller passes an empty target); Merge: deep with deletions;
    // Update: top-level keys replaced whole, deletions allowed.
    fold(target, data, mode != WriteMode::Update, mode != WriteMode::Set);
}

} // namespace dayloom
