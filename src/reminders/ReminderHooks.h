#pragma once

#include "model/Routine.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What the reminder screens ask of the data subsystem, which builds on this one
// and installs the operation at start-up (ReminderWrites::install; tests do the
// same). A failing write raises, so the sheet that asked stays open.
struct ReminderHooks {
    // Database.editRoutine(routine, the signed-in account's routineAlarm):
    // writes the routine and (re)schedules or cancels its weekly reminders.
    std::function<QCoro::Task<void>(Routine)> saveRoutine;

    static ReminderHooks &instance();
    // Removes every installed operation (tests).
    static void reset();
};

} // namespace dayloom
