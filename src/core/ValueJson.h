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
Value decodeTagged(const QByteArray &bytes); // throws std::runtime_error on malformed text

// Plain JSON for outside readers: timestamps and date-times as ISO text.
OrderedJson toPlainJson(const Value &v);
Value fromPlainJson(const OrderedJson &j);

} // namespace dayloom
