// NotificationService::addLoginTime: declared with the streak reminders, kept
// here because it writes the account through Database (this library links the
// reminders library, not the reverse).
#include "Database.h"

#include "core/Clock.h"
#include "reminders/NotificationService.h"

namespace dayloom {

QCoro::Task<void> NotificationService::addLoginTime()
{
    ValueMap data {{QStringLiteral("logins"), FieldValue::arrayUnion({Value(NotificationService::roundToNearestFive(Clock::now()))})}};
    co_await Database::writeUserData(std::move(data));
}

} // namespace dayloom
