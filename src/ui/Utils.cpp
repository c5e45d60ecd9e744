/*
 * Thin wrappers over the current Navigator that replace the whole stack, push a screen only when
 * this build has it, or show a confirmation panel and await it. Both panel functions go through
 * showPanel, and the positive flag alone picks which route name and screen are shown.
 */
#include "Utils.h"

#include "Navigator.h"
#include "SheetState.h"

namespace dayloom::Utils {

namespace {

// Makes the panel's state, hands it to the route, and resolves with whatever the navigator's
// showSheet yields when the sheet closes. For example, positive=false gives route "Confirm" on
// screen "ConfirmSheet".
QCoro::Task<QVariant> showPanel(std::function<void()> action, const QString &buttonText, bool positive)
{
    Navigator *nav = Navigator::current();
    auto *state = new ConfirmSheetState(std::move(action), buttonText, positive); // the route owns it
    // (Texts are built outside the co_await expression: GCC 12 rejects string
    // literal macros inside it.)
    const QString routeName = positive ? QString::fromLatin1("Positive Popup") : QString::fromLatin1("Confirm");
    const QString screen = positive ? QString::fromLatin1("PositivePopup") : QString::fromLatin1("ConfirmSheet");
    QVariantMap props;
    // The screen receives its state as a QObject pointer under the "state" property.
    props.insert(QString::fromLatin1("state"), QVariant::fromValue<QObject *>(state));
    const QVariant result =
        co_await nav->showSheet(routeName, screen, props, SheetOptions {true, true, 220});
    co_return result;
}

} // namespace

void navigate(const QString &screen, const QString &routeName, const QVariantMap &props)
{
    // The arguments arrive as (screen, routeName) but replaceAll takes them as (routeName,
    // screen).
    Navigator::current()->replaceAll(routeName, screen, props);
}

bool openIfPresent(const QString &routeName, const QString &screen, const QVariantMap &props)
{
    Navigator *nav = Navigator::current();
    // The navigator is tested first, so a missing navigator returns false before the screen lookup
    // and before any push.
    if (!nav || !Navigator::hasScreen(screen))
        return false;
    nav->open(routeName, screen, props);
    return true;
}

QCoro::Task<QVariant> showConfirmSheet(std::function<void()> confirmAction, const QString &buttonText)
{
    return showPanel(std::move(confirmAction), buttonText, false);
}

QCoro::Task<QVariant> showPositivePopup(std::function<void()> confirmAction, const QString &buttonText)
{
    return showPanel(std::move(confirmAction), buttonText, true);
}

} // namespace dayloom::Utils
