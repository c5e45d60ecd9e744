/*
 * Converts steps between objects and document maps, and copies them. Encoding writes each
 * subtask's own map under "subtasks". Decoding builds a new subtask list, then fills the step's
 * fields. One routine decodes both the document store and the local box; the two differ only in
 * how "completedAt" is stored. Copies share the subtask list object with the original.
 */
#include "RoutineStep.h"

#include "Decode.h"

#include "core/Uuid.h"

namespace dayloom {

ValueMap RoutineStep::toMap() const
{
    // A step without a subtask list is written with an empty list, so a null list does not survive
    // a round trip through fromMap.
    ValueList subtaskMaps;
    if (subtasks) {
        subtaskMaps.reserve(subtasks->size());
        for (const auto &s : *subtasks)
            subtaskMaps.emplace_back(s->toMap());
    }
    return ValueMap {
        {QStringLiteral("subtasks"), std::move(subtaskMaps)},
        {QStringLiteral("name"), name},
        {QStringLiteral("minutes"), minutes},
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("id"), decode::orNull(id)},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("completedAt"), decode::orNull(completedAt)},
    };
}

namespace {

RoutineStep decodeStep(const ValueMap &map, bool fromBox)
{
    static const QString kSubtasks = QStringLiteral("subtasks");
    RoutineStep step;
    SubtaskList items;
    if (const auto list = decode::optionalList(map, kSubtasks)) {
        items.reserve(list->size());
        for (qsizetype i = 0; i < static_cast<qsizetype>(list->size()); ++i)
            items.push_back(std::make_shared<Subtask>(Subtask::fromMap(decode::mapElement((*list)[i], kSubtasks, i))));
    }
    // The step always gets a list object, which is empty when the map has no "subtasks".
    step.subtasks = makeSubtasks(std::move(items));
    step.notes = decode::textOr(map, QStringLiteral("notes"), QString());
    step.id = decode::optionalText(map, QStringLiteral("id"));
    // The name is the only field here that is read without a fallback value.
    step.name = decode::text(map, QStringLiteral("name"));
    step.minutes = decode::integerOr(map, QStringLiteral("minutes"), 0);
    step.emoji = decode::textOr(map, QStringLiteral("emoji"), QString());
    // The box keeps a local date-time as it is, while a store timestamp is converted to local time
    // first.
    if (fromBox) {
        step.completedAt = decode::optionalDateTime(map, QStringLiteral("completedAt"));
    } else if (const auto ts = decode::optionalTimestamp(map, QStringLiteral("completedAt"))) {
        step.completedAt = ts->toLocal();
    }
    return step;
}

} // namespace

RoutineStep RoutineStep::fromMap(const ValueMap &map) { return decodeStep(map, false); }
RoutineStep RoutineStep::fromHive(const ValueMap &map) { return decodeStep(map, true); }

RoutineStep RoutineStep::copy() const { return *this; }

RoutineStep RoutineStep::copyWithRandomId() const
{
    RoutineStep s = *this;
    s.id = Uuid::v4();
    return s;
}

} // namespace dayloom
