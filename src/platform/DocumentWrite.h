#pragma once

#include "core/Value.h"

namespace dayloom {

// How a write folds its fields into a stored document. Shared by every store
// that keeps documents (the embedded file, the local cache of the cloud store
// and the cloud server), so all of them agree to the field.
enum class WriteMode { Set, Merge, Update };

// Folds data into target as the mode says: Set starts from an empty document
// (the caller passes one), Merge folds nested maps key by key and creates what
// is missing, Update replaces top-level keys. Transforms are resolved against
// target (increment, array union, delete, server time); local date-times become
// timestamps. Raises StoreError "invalid-argument" for a value no store keeps.
void applyWrite(ValueMap &target, const ValueMap &data, WriteMode mode);

} // namespace dayloom
