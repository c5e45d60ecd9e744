#pragma once

#include "CompleteRoutineScreenState.h"

#include "core/Value.h"
#include "model/Account.h"
#include "model/Routine.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class Navigator;

// A new run of a stored routine, the one way the routine screen, the home
// screen's quick start and automation start one: the first step's
// notification, step ids, the run's start in the routine's start-to-end map,
// the counts, the study event, then the run screen with a copy of the routine.
struct RunStart {
    struct Options {
        QString analyticsEvent;                    // recorded after the first step's notification
        ValueMap analyticsProperties;
        ValueMap studyData;                        // extra data of the study event "start_routine"
        std::optional<QStringList> voiceReminders; // set on the routine before it is copied
    };

    // Everything up to the run screen, whose state it answers (not yet shown).
    // `steps` are the steps to run (those not done today).
    static QCoro::Task<std::unique_ptr<CompleteRoutineScreenState>> prepare(Routine routine, StepList steps,
                                                                          Account account, Options options);
    // Pushes the run screen; the task ends when the run screen is left.
    static QCoro::Task<QVariant> open(Navigator &nav, std::unique_ptr<CompleteRoutineScreenState> run);

    // The routes that belong to a run: the run screen, its finish screen and
    // the offer to continue an interrupted one.
    static bool isRunRoute(const QString &routeName);
    // Whether `nav` shows a run; with `routineId`, a run of that routine.
    static bool runOpen(const Navigator &nav, const std::optional<QString> &routineId = std::nullopt);
};

} // namespace dayloom
