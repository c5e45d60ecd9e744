#pragma once

#include "core/LocalDateTime.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The newsletter: adds an address to a group of the mailing service at the
// address of the setting "newsletterUrl", with the secret "newsletterApiKey".
class NewsletterService {
public:
    // POST <host>/api/v2/groups/<groupId>/subscribers with the address and the
    // last-login time. True only for status 200; anything else prints one line
    // and answers false.
    static QCoro::Task<bool> addSubscriber(QString email, std::int64_t groupId, LocalDateTime lastLogin);
    // The group of the setting "newsletterGroupId"; null unless it is a whole number.
    static std::optional<std::int64_t> configuredGroupId();
    // yyyy-MM-dd HH:mm:ss.SSSSSS in local time.
    static QString formatLastLogin(const LocalDateTime &t);
};

} // namespace dayloom
