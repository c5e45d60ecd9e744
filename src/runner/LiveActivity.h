#pragma once

#include "core/Value.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace dayloom {

namespace Utils {
// Start-up's device check: the operating-system version's part before the
// first "." as an integer, true from 16 on; true when it cannot be read.
QCoro::Task<bool> canRunLiveActivities();
// The same rule for a given version text.
bool liveActivitiesAllowedFor(const QString &version);
} // namespace Utils

// The live-activity calls of a run. Every call does nothing while
// Singleton.liveActivitiesSupported is false; failures raise, and the run
// screen logs and drops them.
class LiveActivity {
public:
    static constexpr const char *kAppGroup = "group.app.dayloom";
    // Start-up: wires the channel to the app group.
    static void setUp();
    // Answers the platform id.
    static QString create(const QString &localId, const ValueMap &payload);
    static void update(const QString &id, const ValueMap &payload);
    static QCoro::Task<void> endAll();
    // The same, at once.
    static void endAllNow();
};

} // namespace dayloom
