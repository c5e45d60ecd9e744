#pragma once

#include "model/Account.h"

#include <qcoro/qcorotask.h>

namespace dayloom {

class RemoteConfig;

// The remote-configuration service as the launch prepares it.
class FirebaseRemoteConfigService {
public:
    static constexpr std::chrono::minutes kFetchTimeout {1};
    static constexpr std::chrono::hours kMinimumFetchInterval {10};
    // Fetch time-out 1 minute, at most one fetch in 10 hours, fetch and activate
    // (a failure is printed), then the in-app default "showAutomation" = "false".
    static QCoro::Task<RemoteConfig *> setupFirebaseRemoteConfig();
};

// Reads the remote value and the feature flags of this launch into Singleton,
// in the fixed order: the remote value; the variant flags "step-creation-library",
// "context-prompt", "show-prereminder", then "streak-feature" and
// "play-kaching-after-step" only when the account takes part in their test; then
// the enabled flags. A flag without an answer is off, except the streak feature,
// which is on for every account outside its test.
struct LaunchConfig {
    static void readFlags(const Account &account);
};

} // namespace dayloom
