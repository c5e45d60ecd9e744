#pragma once

#include "Routine.h"

#include "core/LocalDateTime.h"

#include <QString>

// Helpers that apply the app-day rules of DateHelper to routines and run times.
namespace dayloom::Utils {

// Whether the routine's last listed completion lies in today's app day.
bool completedToday(const Routine &routine);
// Whether some completion of the routine lies in the app day of t.
bool completedOn(const LocalDateTime &t, const Routine &routine);
// The routine's steps not completed in today's app day, in routine order.
StepList stepsNotDoneToday(const Routine &routine);
// Elapsed minutes and seconds, "mm:ss" with at least two digits each.
QString formatCountUp(std::int64_t seconds);

} // namespace dayloom::Utils
