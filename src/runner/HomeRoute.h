#pragma once

#include "model/Account.h"

#include <QString>
#include <optional>

namespace dayloom {

// The home shell, which the run endings and onboarding screens return to: it
// replaces the whole navigation stack under the route "Home". With an account
// it is handed over as "account" (a QVariant holding an Account), and
// askForRating lets the shell consider a store-rating prompt.
struct HomeRoute {
    static const QString kRouteName; // "Home"
    static const QString kScreen;    // "BottomNav"
    static void go(const std::optional<Account> &account = std::nullopt, bool askForRating = false);
};

} // namespace dayloom
