#pragma once

#include "core/Value.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The research study. Only the consent gate of event recording lives here so
// far; the study backend client comes with the outreach screens.
class StudyService {
public:
    // The signed-in app user's id, or null.
    static std::optional<QString> currentUserId();
    // Records a routine event for a consenting user; answers whether a row was
    // written. Without a signed-in user or without consent nothing is sent.
    static QCoro::Task<bool> event(QString eventType, std::optional<QString> routineId = std::nullopt,
                                   std::optional<QString> routineName = std::nullopt,
                                   std::optional<ValueMap> additionalData = std::nullopt);
};

} // namespace dayloom
