#pragma once

#include "core/DecodeError.h"
#include "core/LocalDateTime.h"
#include "core/Value.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace dayloom {

// One checklist item of a step. Records are shared objects: holders and lists
// keep pointers, and two subtasks are the same only if they are the same object.
class Subtask {
public:
    QString name;
    std::optional<QString> id;                 // set for subtasks from the AI breakdown
    std::optional<LocalDateTime> completedAt;  // when it was ticked off

    // "name", "id", "completedAt" (ISO-8601 text of the local date-time, or null).
    ValueMap toMap() const;
    static Subtask fromMap(const ValueMap &map);
};

using SubtaskPtr = std::shared_ptr<Subtask>;
using SubtaskList = std::vector<SubtaskPtr>;
// A list object that several holders can share.
using Subtasks = std::shared_ptr<SubtaskList>;

inline Subtasks makeSubtasks(SubtaskList items = {}) { return std::make_shared<SubtaskList>(std::move(items)); }

} // namespace dayloom
