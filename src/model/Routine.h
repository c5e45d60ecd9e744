#pragma once

#include "RoutineStep.h"

#include "core/Timestamp.h"
#include "core/Value.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dayloom {

// A named, scheduled, ordered list of steps; one document in the user's routine
// collection. A plain mutable holder without equality of its own. Copying the C++
// object shares the step list object (as every holder of a routine does); use
// copy() for an independent list.
class Routine {
public:
    std::optional<QString> sharedBy;   // set only on shared copies
    std::optional<QString> shareLink;
    QString emoji;
    bool taskAlarm = false;
    std::optional<QString> id;         // document id; "-1" in the placeholder
    std::int64_t notificationId = 0;   // base of the reminder ids
    QString name;
    Steps steps = makeSteps();
    Timestamp creationDate;
    std::optional<Timestamp> startTime; // only the local hour and minute matter
    // Key "0": the start of the run in progress; any other key: the start of a
    // past run in decimal milliseconds, mapped to that run's end.
    QMap<QString, Timestamp> startToEnd;
    std::optional<std::int64_t> minutes;
    std::optional<ValueList> tags;
    std::int64_t overallCompletions = 0;
    QStringList weekdays;              // "Monday" ... "Sunday"
    std::vector<Timestamp> completions; // in the order they were added
    std::optional<bool> showOnWidget;
    bool confirmStepDone = false;
    std::optional<QString> trigger;
    bool isVacation = false;
    QString notes;
    QStringList voiceReminders;        // "half", "end"

    // The 21-key document map, in its fixed order, nulls included.
    ValueMap toMap() const;
    // Decodes a document map; raises DecodeError for a missing or mistyped
    // required key and for a step or completion of the wrong kind.
    static Routine fromMap(const ValueMap &map);
    // The 20-key object published to the home-screen widget, in its fixed order:
    // moments as local date-time texts (toIso), "startToEnd" always empty and
    // "starts" always 0; steps as "name", "minutes", "emoji", "id", "completedAt".
    ValueMap toWidgetMap() const;

    // For running, sharing and statistics: a new step list holding the same step
    // objects, new start-to-end, completions and voice-reminder lists;
    // overallCompletions 0 and isVacation false.
    Routine copy() const;
    // Only for the live-activity payload: the given steps and a subset of fields.
    Routine copyWith(Steps newSteps) const;
    // The live-activity payload for the step at index: "stepSecondsLeft" (never
    // below 0), "emoji", "stepAllSeconds", "timerMinutesStr", "stepName",
    // "routineName" ("Routine" when empty), "routineCurrentStep", "routineAllSteps"
    // (steps − 1 from two steps on, else 1), "isPaused", "startedSeconds", in this
    // order. Logs "toLiveMap result " and the map.
    ValueMap toLiveMap(int index, bool isPaused, std::int64_t stepAllSeconds, std::int64_t stepSecondsLeft,
                       std::int64_t startedSeconds, const QString &timerMinutesStr) const;
    // The placeholder answered where a routine is looked up and none is found.
    static Routine blank();
    // The shareable form: steps rebuilt without ids and notes, no completions,
    // no start-to-end entries, no share link, sharedBy set.
    static Routine templateOf(const Routine &routine, const QString &sharedBy);
};

} // namespace dayloom
