#pragma once

#include "model/Account.h"

#include <QString>
#include <functional>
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

    // The home shell is built above this folder: the app installs how it is opened
    // (its state object and all). Without one, the route is opened with the plain
    // properties above.
    using Opener = std::function<void(std::optional<Account> account, bool askForRating)>;
    static void setOpener(Opener opener);
};

} // namespace dayloom
