// Auth::deleteData navigates, so it is built with the screens (the QML module)
// rather than with the rest of Auth.
#include "Auth.h"
#include "DataHooks.h"
#include "SignupScreenState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "ui/Navigator.h"

namespace dayloom {

namespace {

void showStart(Navigator *context) { context->navigate(QStringLiteral("Start"), QStringLiteral("StartScreen")); }

// The retry after the user has signed in again.
QCoro::Task<void> retryDeletion(QPointer<Navigator> context)
{
    try {
        co_await Auth::deleteUserAndData();
        if (context)
            showStart(context);
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<void> Auth::deleteData(Navigator *context)
{
    if (!getUser())
        co_return;
    QPointer<Navigator> nav(context);
    try {
        Analytics::reset();
        if (auto clear = DataHooks::instance().clearWidgetFeed)
            co_await clear();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    try {
        co_await deleteUserAndData();
        if (nav)
            showStart(nav);
    } catch (const AuthError &e) {
        if (e.code() == QLatin1String("requires-recent-login"))
            SignupScreenState::open(true, true, [nav] { retryDeletion(nav); }, nav);
    }
}

} // namespace dayloom
