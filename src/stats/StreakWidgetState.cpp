#include "StreakWidgetState.h"

#include "StatsDisplay.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "reminders/NotificationService.h"
#include "ui/Navigator.h"

namespace dayloom {

namespace {

// Kept out of the coroutine below: GCC 12 cannot compile QStringLiteral inside one.
void printFailure(const std::exception &e)
{
    Log::print(QStringLiteral("error while creating the streak reminders ") + QString::fromUtf8(e.what()));
}

// The reminder plan is replaced without waiting; a failure is only printed.
QCoro::Task<void> replanStreakReminders(std::vector<LocalDateTime> checkIns, bool enabled,
                                        std::vector<LocalDateTime> logins)
{
    try {
        co_await NotificationService::createReminderSchedule(std::move(checkIns), enabled, std::move(logins));
    } catch (const std::exception &e) {
        printFailure(e);
    }
}

} // namespace

const QString StreakWidgetState::kEvent = QStringLiteral("streak_widget_tapped");
const QString StreakWidgetState::kStreakRoute = QStringLiteral("Streak");
const QString StreakWidgetState::kStreakScreen = QStringLiteral("StreakScreen");

StreakWidgetState::StreakWidgetState(Account *account, QObject *parent) : QObject(parent), account_(account) {}

void StreakWidgetState::open()
{
    Analytics::capture(kEvent);
    if (account_) {
        account_->checkIns.push_back(Clock::now());
        replanStreakReminders(account_->checkIns, account_->showAccountabilityStreak, account_->logins);
    }
    Navigator *nav = Navigator::current();
    // The streak screen belongs to the run endings; until it is built the tap
    // stops after the check-in.
    if (nav && Navigator::hasScreen(kStreakScreen))
        nav->open(kStreakRoute, kStreakScreen, {{QStringLiteral("onboarding"), false}});
}

WeeklyStreakWidgetState::WeeklyStreakWidgetState(std::vector<LocalDateTime> checkIns, QObject *parent)
    : QObject(parent)
{
    setCheckIns(std::move(checkIns));
}

void WeeklyStreakWidgetState::setCheckIns(std::vector<LocalDateTime> checkIns)
{
    days_.clear();
    for (const StreakDay &d : weeklyStreakDays(checkIns))
        days_.push_back(QVariantMap {{"label", d.label}, {"checked", d.checked}});
    emit daysChanged();
}

} // namespace dayloom
