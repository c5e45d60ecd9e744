/*
 * Builds the production set of run operations, each a lambda forwarding to Database,
 * NotificationService or StudyService. One shared instance is kept, and tests may overwrite it
 * field by field.
 */
#include "RunServices.h"

#include "Feedback.h"

#include "data/Database.h"
#include "data/StudyService.h"
#include "reminders/NotificationService.h"

namespace dayloom {

RunServices RunServices::standard()
{
    RunServices s;
    s.getAccount = [] { return Database::getAccount(); };
    s.writeUserData = [](ValueMap map) { return Database::writeUserData(std::move(map)); };
    // The routine is passed by reference straight through to the database, so the caller's object
    // is the one that changes.
    s.editStep = [](Routine &routine, bool alarm, RoutineStepPtr step) {
        return Database::editStep(routine, alarm, std::move(step));
    };
    s.writeCompletionStats = [](Routine routine, CompletionStats stats) {
        return Database::writeCompletionStats(std::move(routine), std::move(stats));
    };
    s.writeEndTime = [](Routine &routine) { return Database::writeEndTime(routine); };
    s.createNextStepNotification = [](int index, bool paused, QString name, StepList steps, bool taskAlarm,
                                      std::int64_t seconds) {
        return NotificationService::createNextStepNotification(index, paused, std::move(name), std::move(steps),
                                                               taskAlarm, seconds, [] { SoundService::playFlute(); });
    };
    s.pauseTimerNotifications = [] { return NotificationService::pauseTimerNotifications(); };
    s.cancelProgressNotif = [] { return NotificationService::cancelProgressNotif(); };
    s.studyEvent = [](QString event, std::optional<QString> id, QString name) {
        return StudyService::event(std::move(event), std::move(id), std::move(name));
    };
    return s;
}

RunServices &RunServices::instance()
{
    // Built on the first call; later calls and test overrides all work on this same object.
    static RunServices s = standard();
    return s;
}

// Overwrites every field, so any operation a test replaced goes back to the standard one.
void RunServices::reset() { instance() = standard(); }

} // namespace dayloom
