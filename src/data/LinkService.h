#pragma once

#include "model/Routine.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// Routine and referral links on the link domain, shortened by the short-link service.
class LinkService {
public:
    // {link domain}/routine?id={id}
    static QString routineLongLink(const QString &id);
    // {link domain}/refer?code={uid}
    static QString referLongLink(const QString &uid);

    // Shares the routine, shortens its link and stores it in the routine's
    // "shareLink" (document and object); null when sharing failed.
    static QCoro::Task<std::optional<QString>> createRoutineLink(Routine &routine);
    // The user's short referral link; raises when it cannot be made.
    static QCoro::Task<QString> createReferLink(QString uid);
};

} // namespace dayloom
