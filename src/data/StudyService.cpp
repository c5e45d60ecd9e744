#include "StudyService.h"

#include "Auth.h"

#include "core/Singleton.h"

namespace dayloom {

std::optional<QString> StudyService::currentUserId()
{
    const auto user = Auth::getUser();
    return user ? std::optional<QString>(user->uid) : std::nullopt;
}

QCoro::Task<bool> StudyService::event(QString eventType, std::optional<QString> routineId,
                                       std::optional<QString> routineName, std::optional<ValueMap> additionalData)
{
    if (!currentUserId())
        co_return false;
    if (!Singleton::instance().studyConsentGivenAt)
        co_return false;
    // Consenting users: the study backend client is not part of this build yet,
    // so nothing is written and the answer stays false.
    co_return false;
}

} // namespace dayloom
