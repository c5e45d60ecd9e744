#pragma once

#include "Subtask.h"

#include "core/LocalDateTime.h"
#include "core/Value.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dayloom {

// One step of a routine. Steps are shared objects matched by `id` everywhere;
// a routine's step list holds pointers, so a change to a step is seen by every
// list that holds it.
class RoutineStep {
public:
    QString name;
    std::int64_t minutes = 0;                 // 0: the step has no timer
    QString emoji;
    std::optional<QString> id;                // version-4 UUID text
    std::optional<LocalDateTime> completedAt; // last completion
    QString notes;
    Subtasks subtasks;                        // null: no list (library steps)

    // "subtasks", "name", "minutes", "emoji", "id", "notes", "completedAt" (a
    // local date-time or null; the document store keeps it as a timestamp).
    ValueMap toMap() const;
    // From a document: "completedAt" is a store timestamp.
    static RoutineStep fromMap(const ValueMap &map);
    // From the local box: "completedAt" is a local date-time.
    static RoutineStep fromHive(const ValueMap &map);

    // Field by field with the same id; the subtask list object is shared.
    RoutineStep copy() const;
    // The same with a fresh version-4 UUID as id.
    RoutineStep copyWithRandomId() const;
};

using RoutineStepPtr = std::shared_ptr<RoutineStep>;
using StepList = std::vector<RoutineStepPtr>;
// A list object that several holders can share (the selected-routine holder
// and a routine may hold the same list).
using Steps = std::shared_ptr<StepList>;

inline Steps makeSteps(StepList items = {}) { return std::make_shared<StepList>(std::move(items)); }
inline RoutineStepPtr makeStep(RoutineStep step) { return std::make_shared<RoutineStep>(std::move(step)); }

} // namespace dayloom
