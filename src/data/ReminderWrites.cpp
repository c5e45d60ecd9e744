/*
 * Installs the reminder hook's routine save, which reads the account and then edits the routine.
 */
#include "ReminderWrites.h"

#include "Database.h"

#include "reminders/ReminderHooks.h"

namespace dayloom::ReminderWrites {

void install()
{
    ReminderHooks::instance().saveRoutine = [](Routine routine) -> QCoro::Task<void> {
        const std::optional<Account> account = co_await Database::getAccount();
        // A null account counts as routineAlarm being off.
        co_await Database::editRoutine(std::move(routine), account && account->routineAlarm);
    };
}

} // namespace dayloom::ReminderWrites
