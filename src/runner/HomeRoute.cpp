/*
 * Opens the home shell through the opener the app installed, or, when there is none, by navigating
 * to the home route with plain properties.
 */
#include "HomeRoute.h"

#include "ui/Utils.h"

#include <QVariantMap>

namespace dayloom {

const QString HomeRoute::kRouteName = QStringLiteral("Home");
const QString HomeRoute::kScreen = QStringLiteral("BottomNav");

namespace {
// A function-local static, so the opener exists before any caller and stays empty until setOpener
// runs.
HomeRoute::Opener &installedOpener()
{
    static HomeRoute::Opener opener;
    return opener;
}
} // namespace

void HomeRoute::setOpener(Opener opener) { installedOpener() = std::move(opener); }

void HomeRoute::go(const std::optional<Account> &account, bool askForRating)
{
    if (const Opener &opener = installedOpener()) {
        opener(account, askForRating);
        return;
    }
    QVariantMap props;
    if (account)
        props.insert(QStringLiteral("account"), QVariant::fromValue(*account));
    if (askForRating)
        props.insert(QStringLiteral("askForRating"), true);
    Utils::navigate(kScreen, kRouteName, props);
}

} // namespace dayloom
