#pragma once

#include "model/Routine.h"
#include "model/RoutineTemplate.h"

#include <QMap>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace dayloom {

using TemplateList = std::vector<RoutineTemplate>;

// The built-in routine templates in six groups. Every call builds fresh
// objects: library steps get a new random id each time they are read.
class LibraryService {
public:
    static const QString kCustomName; // "Custom"

    static TemplateList popularRoutines();
    static TemplateList selfCareRoutines();
    static TemplateList commonChores();
    static TemplateList healthRoutines();
    static TemplateList relationshipRoutines();
    static TemplateList petRoutines();
    // The six groups in that order.
    static std::vector<TemplateList> libraryRoutineTypes();
    // All 26 templates, flattened in group order.
    static TemplateList libraryRoutines();
    // Every step of every template, in template order.
    static StepList librarySteps();
    // Steps of the user's routines whose name is no library step's name, in
    // routine and step order; of several with the same name only the first.
    static StepList getCustomSteps(const std::vector<Routine> &userRoutines);
    // libraryRoutines, with the "Custom" entry in front when the user's routines
    // yield at least one custom step.
    static TemplateList allRoutines(const std::optional<std::vector<Routine>> &userRoutines = std::nullopt);
    // The "Custom" entry holding the given steps.
    static RoutineTemplate customTemplate(StepList steps);
    static QMap<QString, QString> routineNamesToEmojis();
};

// The older step library: five step lists named after the popular templates.
class OldLibService {
public:
    using Group = std::pair<QString, StepList>;
    using Entry = std::pair<QString, RoutineStepPtr>; // group name, step

    // The five groups in their fixed order (names and steps translated).
    static std::vector<Group> steps();
    // The steps of one group; empty for an unknown name.
    static StepList stepsOf(const QString &groupName);
    // Every group step in group order, then each step of the user's routines
    // whose name is no group step's name, under "Custom" (not merged).
    static std::vector<Entry> allSteps(const std::vector<Routine> &userRoutines);
};

} // namespace dayloom
