#pragma once

#include "Value.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace dayloom {

using OrderedJson = nlohmann::ordered_json;

// Lossless encoding for our own files: every value kind survives a round trip,
// including integers vs reals, store timestamps and local date-times. Plain
// values map to plain JSON; the others become one-key objects tagged "$ts",
// "$dt", "$map" (a map whose keys could be mistaken for a tag) or "$fv".
OrderedJson toTaggedJson(const Value &v);
Value fromTaggedJson(const OrderedJson &j);
QByteArray encodeTagged(const Value &v);
// Throws std::runtime_error on malformed text and on nesting deeper than kMaxValueDepth.
Value decodeTagged(const QByteArray &bytes);

// The deepest nesting of lists and maps our files hold: a top-level map is
// depth 1. Far above any Dayloom document (a routine is 5 deep); it keeps
// every recursive walk over a value well inside the stack.
constexpr int kMaxValueDepth = 100;

// Why v cannot be stored exactly, or an empty text when it can: nested deeper
// than kMaxValueDepth, a real that is not finite (JSON has no NaN or infinity),
// or text or a key that is not valid Unicode (a lone surrogate has no UTF-8
// form). Store transforms are checked with their operands.
QString unstorableReason(const Value &v);
QString unstorableReason(const ValueMap &m); // a map as a top-level value, without copying it

// UTF-8 decoded exactly: unlike QString::fromUtf8, a leading U+FEFF is kept.
QString fromUtf8Exact(QByteArrayView bytes);

// Plain JSON for outside readers: timestamps and date-times as ISO text.
OrderedJson toPlainJson(const Value &v);
Value fromPlainJson(const OrderedJson &j);

} // namespace dayloom
