#pragma once

#include "core/DecodeError.h"
#include "core/Timestamp.h"
#include "core/Value.h"

#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace dayloom {

// The timing record of one run.
class CompletionStats {
public:
    Timestamp start;
    QMap<QString, std::int64_t> stepTimes;    // step id -> seconds when completed
    QMap<QString, std::int64_t> skippedSteps; // step id -> whole minutes when skipped
    std::optional<QString> quitStep;          // current step when the user cancelled
    bool wasCancelled = false;                // discarded by start-up

    // Cloud form: "wasCancelled", "start", "stepTimes", "skippedSteps", "quitStep".
    ValueMap toMap() const;
    // Local form: "start" (local date-time), "stepTimes", "skippedSteps",
    // "quitStep", "wasCancelled"; logs "hiveMap == " and the map.
    ValueMap toHive() const;
    // Unreadable step maps become empty maps after a log line and a missing or
    // wrong start becomes now; fails only for a mistyped "wasCancelled" or "quitStep".
    static CompletionStats fromMap(const ValueMap &map);
    static CompletionStats fromHive(const ValueMap &map);
};

// A routine's statistics document.
class RoutineStats {
public:
    QString routineId;
    std::vector<CompletionStats> completions;

    // "completions" is required and must hold maps; "routineId" is "-1" when missing.
    static RoutineStats fromMap(const ValueMap &map);
};

} // namespace dayloom
