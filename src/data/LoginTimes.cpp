#include "LoginTimes.h"

#include "Database.h"

#include "core/Clock.h"
#include "reminders/NotificationService.h"

namespace dayloom {

QCoro::Task<void> LoginTimes::addLoginTime()
{
    ValueMap data {{QStringLiteral("logins"), FieldValue::arrayUnion({Value(NotificationService::roundToNearestFive(Clock::now()))})}};
    co_await Database::writeUserData(std::move(data));
}

} // namespace dayloom
