#pragma once

#include "CompletionStats.h"
#include "RoutineStep.h"

#include "core/LocalDateTime.h"

#include <QString>
#include <optional>

namespace dayloom {

// The saved state of an interrupted run, handed by start-up to the runner and
// to the resume screen.
struct CompletionInfo {
    LocalDateTime scheduledEndTime; // the run's estimated end when it was saved
    QString stepId;                 // the step that was current
    LocalDateTime closedTime;       // when the application left the foreground
    std::int64_t stepTime = 0;      // seconds the current step had run then
    std::optional<CompletionStats> completionStats; // absent when its box was empty
};

// An interrupted run as read back at start-up.
struct SavedRun {
    QString routineId;        // "uid": the routine being run
    CompletionInfo info;
    // The saved steps in run order; absent when none were saved or they could
    // not be decoded (the routine's own steps are run instead).
    std::optional<Steps> steps;
};

// The local boxes "activeRoutine" and "completionStats", which keep one
// interrupted run across restarts. Both boxes must be open (start-up opens them).
class ActiveRunStore {
public:
    static const QString kActiveRoutineBox;  // "activeRoutine"
    static const QString kCompletionStatsBox; // "completionStats"

    // Writes the six run keys and the run record in one transaction.
    static void save(const QString &routineId, const QString &stepId, const StepList &steps,
                     const LocalDateTime &closedTime, std::int64_t stepTime,
                     const LocalDateTime &scheduledEndTime, const CompletionStats &stats);

    // Whether "activeRoutine" is open and holds at least one entry.
    static bool hasSavedRun();

    struct ReadResult {
        std::optional<SavedRun> run;
        QString error; // set when a value is missing or of the wrong kind
    };
    // Reads the saved run back; without an open, non-empty "completionStats" box
    // the record is absent. A missing or mistyped value gives an error for
    // the caller to log and no run; undecodable saved steps are logged as
    // "error while loading saved steps" and give no saved steps.
    static ReadResult read();

    static void clearRun();   // empties "activeRoutine"
    static void clearStats(); // empties "completionStats"
};

} // namespace dayloom
