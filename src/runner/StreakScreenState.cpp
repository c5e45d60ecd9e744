/*
 * Drives the streak screen from the stored account: the account stream feeds setAccount, which
 * refreshes the weekly row and the derived texts. The count uses only stored check-ins, while the
 * weekly row also shows this moment. Adding yesterday writes one check-in through the run
 * services. A shared flag, seen through a weak pointer, keeps the coroutine from touching a
 * destroyed object.
 */
#include "StreakScreenState.h"

#include "HomeRoute.h"
#include "RunHelpers.h"
#include "RunServices.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Text.h"
#include "data/Database.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"

namespace dayloom {

using namespace run_detail;

const QString StreakScreenState::kRouteName = QStringLiteral("Streak");
const QString StreakScreenState::kScreen = QStringLiteral("StreakScreen");

namespace {

// Yesterday's app day by the calendar, so that a 23- or 25-hour day does not
// shift it.
LocalDateTime yesterday() { return DateHelper::addAppDays(DateHelper::toNormal(Clock::now()), -1); }

} // namespace

// The weekly row starts from the empty account's check-ins plus now, before any account has
// arrived.
StreakScreenState::StreakScreenState(QObject *parent)
    : QObject(parent), weekly_(new WeeklyStreakWidgetState(shownCheckIns(), this))
{
    accountFeed_ = Database::accountStream([this](const Account &a) { setAccount(a); },
                                           [](const QString &error) { Log::print(error); });
}

void StreakScreenState::setOnboarding(bool onboarding)
{
    if (onboarding_ == onboarding)
        return;
    onboarding_ = onboarding;
    emit changed();
}

void StreakScreenState::setAccount(const Account &account)
{
    account_ = account;
    hasAccount_ = true;
    weekly_->setCheckIns(shownCheckIns());
    emit changed();
}

int StreakScreenState::streak() const { return DateHelper::calculateCheckInStreak(account_.checkIns); }

QString StreakScreenState::streakText() const { return QString::number(streak()) + tr(" Day-Streak"); }

std::vector<LocalDateTime> StreakScreenState::shownCheckIns() const
{
    std::vector<LocalDateTime> list = account_.checkIns;
    list.push_back(Clock::now());
    return list;
}

bool StreakScreenState::didCheckInYesterday(const std::vector<LocalDateTime> &checkIns)
{
    const LocalDateTime day = yesterday();
    // Each check-in is normalised to its app day before it is compared with yesterday's.
    return std::any_of(checkIns.begin(), checkIns.end(),
                       [&day](const LocalDateTime &t) { return DateHelper::toNormal(t) == day; });
}

bool StreakScreenState::showCompleteYesterday() const
{
    // Hidden during onboarding and until the first account arrives.
    return !onboarding_ && hasAccount_ && !didCheckInYesterday(account_.checkIns);
}

void StreakScreenState::completeYesterday() { addYesterday(); }

QCoro::Task<void> StreakScreenState::addYesterday()
{
    if (busy_)
        co_return;
    std::weak_ptr<bool> alive = alive_;
    busy_ = true;
    emit changed();
    const LocalDateTime y = yesterday();
    // The change is sent as an array union holding the single timestamp for yesterday.
    ValueMap change {{QStringLiteral("checkIns"), FieldValue::arrayUnion({Value(Timestamp::fromLocal(y))})}};
    auto write = logged(RunServices::instance().writeUserData(std::move(change)));
    co_await write;
    Log::print(QStringLiteral("yesterday == ") + y.toIso());
    // A failed write has already been logged by logged(), so the flag is cleared either way unless
    // the object is gone.
    if (alive.expired())
        co_return;
    busy_ = false;
    emit changed();
}

void StreakScreenState::done()
{
    // Outside onboarding this simply pops the top route; during onboarding it records the event
    // and opens home with the account.
    if (!onboarding_) {
        if (Navigator *nav = Navigator::current())
            nav->pop();
        return;
    }
    Analytics::capture(QStringLiteral("streak_onboarding_done"));
    HomeRoute::go(account_);
}

} // namespace dayloom
