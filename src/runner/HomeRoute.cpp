#include "HomeRoute.h"

#include "ui/Utils.h"

#include <QVariantMap>

namespace dayloom {

const QString HomeRoute::kRouteName = QStringLiteral("Home");
const QString HomeRoute::kScreen = QStringLiteral("BottomNav");

void HomeRoute::go(const std::optional<Account> &account, bool askForRating)
{
    QVariantMap props;
    if (account)
        props.insert(QStringLiteral("account"), QVariant::fromValue(*account));
    if (askForRating)
        props.insert(QStringLiteral("askForRating"), true);
    Utils::navigate(kScreen, kRouteName, props);
}

} // namespace dayloom
