#pragma once

namespace dayloom::ReminderWrites {

// Gives the reminder screens their routine write: Database.editRoutine with the
// signed-in account's routineAlarm (start-up and tests).
void install();

} // namespace dayloom::ReminderWrites
