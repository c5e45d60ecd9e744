#pragma once

#include "model/Account.h"
#include "model/CompletionStats.h"
#include "model/Routine.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What a run asks of the data, notification and study subsystems. The app
// uses Database, NotificationService and StudyService (standard()); tests
// replace single operations, for example with one that fails.
struct RunServices {
    std::function<QCoro::Task<std::optional<Account>>()> getAccount;
    std::function<QCoro::Task<void>(ValueMap)> writeUserData;
    // The routine must outlive the task (it is changed before the first wait).
    std::function<QCoro::Task<void>(Routine &, bool routineAlarm, RoutineStepPtr)> editStep;
    std::function<QCoro::Task<void>(Routine, CompletionStats)> writeCompletionStats;
    std::function<QCoro::Task<void>(Routine &)> writeEndTime;
    // (index, isPaused, routineName, steps, taskAlarm, seconds); the step-end sound is
    // wired in here once, so no caller can leave it out.
    std::function<QCoro::Task<bool>(int, bool, QString, StepList, bool, std::int64_t)> createNextStepNotification;
    std::function<QCoro::Task<void>()> pauseTimerNotifications;
    std::function<QCoro::Task<void>()> cancelProgressNotif;
    // A research-study event with the routine's id and name.
    std::function<QCoro::Task<bool>(QString event, std::optional<QString> routineId, QString routineName)> studyEvent;

    static RunServices standard();
    // The services runs use; standard() until tests install others.
    static RunServices &instance();
    static void reset();
};

} // namespace dayloom
