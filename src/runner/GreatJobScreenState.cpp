/*
 * Backs the onboarding praise screen: construction turns keep-awake off, and the button starts
 * finish. finish records two analytics events, stores onboarding step 2 and reads the account. It
 * then opens the streak screen when the streak feature is on, and home otherwise.
 */
#include "GreatJobScreenState.h"

#include "HomeRoute.h"
#include "RunHelpers.h"
#include "RunServices.h"
#include "StreakScreenState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "platform/KeepAwake.h"
#include "ui/Utils.h"

namespace dayloom {

using namespace run_detail;

const QString GreatJobScreenState::kRouteName = QStringLiteral("Great Job");
const QString GreatJobScreenState::kScreen = QStringLiteral("GreatJobScreen");

GreatJobScreenState::GreatJobScreenState(QObject *parent) : QObject(parent) { redraw(); }

void GreatJobScreenState::redraw() { KeepAwake::enable(false); }

void GreatJobScreenState::great() { finish(); }

QCoro::Task<void> GreatJobScreenState::finish()
{
    // Repeated taps while a pass is running return at once.
    if (busy_)
        co_return;
    // Copied before the first wait: if this object is destroyed meanwhile, alive_ dies and this
    // copy expires, so no navigation follows.
    std::weak_ptr<bool> alive = alive_;
    busy_ = true;
    emit changed();
    Analytics::capture(QStringLiteral("great_job_tapped"));
    Analytics::capture(QStringLiteral("onboarding_routine_created"));
    auto write = logged(RunServices::instance().writeUserData({{QStringLiteral("onboardingStep"), std::int64_t {2}}}));
    co_await write;
    auto read = readAccount();
    const std::optional<Account> account = co_await read;
    if (alive.expired())
        co_return;
    if (Singleton::instance().streakFeature)
        Utils::navigate(StreakScreenState::kScreen, StreakScreenState::kRouteName, {{QStringLiteral("onboarding"), true}});
    else
        HomeRoute::go(account);
}

} // namespace dayloom
