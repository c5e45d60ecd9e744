#pragma once

#include "Routine.h"

namespace dayloom {

// A ready-made routine of the built-in library.
class RoutineTemplate {
public:
    Steps steps = makeSteps();
    QString name;
    QString emoji;
    QString description;
    std::int64_t number = 0; // 0 for the "Custom" entry

    // A new routine with the template's name and emoji, no steps (the library
    // offers the steps separately) and all seven weekdays, created now.
    Routine toRoutine() const;
};

} // namespace dayloom
