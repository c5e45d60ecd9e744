#pragma once

#include <vector>

// The library's content as plain seeds; LibraryService and OldLibService build
// fresh records from them on every call.
namespace dayloom::library {

enum class Group { popularRoutines, selfCareRoutines, commonChores, healthRoutines, relationshipRoutines, petRoutines };

struct StepSeed {
    const char *emoji;
    const char *name;
    int minutes;
};

struct TemplateSeed {
    int number;
    const char *name;
    const char *emoji;
    const char *description;
    Group group;
    std::vector<StepSeed> steps;
};

struct GroupSeed {
    const char *name;
    std::vector<StepSeed> steps;
};

// The 26 templates in number order (which is also group order).
const std::vector<TemplateSeed> &templateSeeds();
// "Morning Routine", "Evening Routine", "Study Routine", "Selfcare Routine",
// "Ready for Work", in that order.
const std::vector<GroupSeed> &oldGroupSeeds();

} // namespace dayloom::library
