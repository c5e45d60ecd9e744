/*
 * Turns a library template into a new routine: it keeps the name and emoji, uses every weekday,
 * takes its creation moment from Clock, and resets flags and counters.
 */
#include "RoutineTemplate.h"

#include "DateHelper.h"

#include "core/Clock.h"

namespace dayloom {

Routine RoutineTemplate::toRoutine() const
{
    Routine r;
    r.name = name;
    r.emoji = emoji;
    r.weekdays = DateHelper::englishDayNames();
    r.notificationId = -1;
    r.creationDate = Timestamp::fromLocal(Clock::now());
    r.taskAlarm = false;
    r.confirmStepDone = false;
    r.isVacation = false;
    r.overallCompletions = 0;
    return r;
}

} // namespace dayloom
