#pragma once

#include "model/Account.h"

namespace dayloom {

// Counts the uses of the app's core features (creating, editing and starting
// routines) on the account, up to three.
class FeedbackService {
public:
    static constexpr std::int64_t kCountedUses = 3;
    // Below three uses: merge-writes "coreFeatureUsed" incremented by one.
    static void usedCoreFeature(const Account &account);
};

} // namespace dayloom
