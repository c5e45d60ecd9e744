/*
 * Starts runs of stored routines and recognises run routes on the navigation stack. prepare
 * performs the setup in order and answers the run screen's state; open hands that state to a
 * pushed route. runOpen scans the navigator's rows to see whether a run is shown.
 */
#include "RunStart.h"

#include "ContinueRoutineScreenState.h"
#include "FinishedRoutineState.h"
#include "RunServices.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "data/Database.h"
#include "data/FeedbackService.h"
#include "data/StudyService.h"
#include "model/Providers.h"
#include "ui/Navigator.h"

namespace dayloom {

QCoro::Task<std::unique_ptr<CompleteRoutineScreenState>> RunStart::prepare(Routine routine, StepList steps,
                                                                          Account account, Options options)
{
    // The first step's notification is awaited before anything else, so a failure here throws
    // before analytics or any database write.
    co_await RunServices::instance().createNextStepNotification(0, false, routine.name, steps, account.taskAlarm, 0);
    Analytics::capture(options.analyticsEvent, options.analyticsProperties);
    co_await Database::setStepIds(routine, account.routineAlarm);
    const Timestamp start = Timestamp::fromLocal(Clock::now());
    co_await Database::writeStartTime(routine, start);
    // Applied after the start time is written but before the copy, so the run screen sees the
    // chosen reminders.
    if (options.voiceReminders)
        routine.voiceReminders = *options.voiceReminders;
    Routine copy = routine.copy();
    FeedbackService::usedCoreFeature(account); // not awaited
    Database::incrementRoutineStarts();
    // The study-event task is not awaited in either branch; with study data the study service is
    // called directly instead of through the run services.
    if (options.studyData.isEmpty())
        RunServices::instance().studyEvent(QStringLiteral("start_routine"), routine.id, routine.name);
    else
        StudyService::event(QStringLiteral("start_routine"), routine.id, routine.name, options.studyData);
    CompleteRoutineScreenState::Inputs inputs {std::move(copy), std::move(steps), start, std::nullopt,
                                               account.showCompleteRoutineGuide};
    co_return std::make_unique<CompleteRoutineScreenState>(std::move(inputs));
}

QCoro::Task<QVariant> RunStart::open(Navigator &nav, std::unique_ptr<CompleteRoutineScreenState> run)
{
    QVariantMap props;
    // release() gives up the unique_ptr's ownership, so the state is not deleted when run goes out
    // of scope.
    props.insert(QStringLiteral("state"), QVariant::fromValue<QObject *>(run.release())); // the route owns it
    return nav.push(CompleteRoutineScreenState::kRouteName, QStringLiteral("CompleteRoutineScreen"), props);
}

bool RunStart::isRunRoute(const QString &routeName)
{
    return routeName == CompleteRoutineScreenState::kRouteName || routeName == FinishedRoutineState::kRouteName
        || routeName == ContinueRoutineScreenState::kRouteName;
}

bool RunStart::runOpen(const Navigator &nav, const std::optional<QString> &routineId)
{
    for (int row = 0; row < nav.rowCount(); ++row) {
        const QModelIndex index = nav.index(row);
        if (nav.data(index, Navigator::LeavingRole).toBool()
            || !isRunRoute(nav.data(index, Navigator::NameRole).toString()))
            continue;
        if (!routineId)
            return true;
        QObject *state = nav.data(index, Navigator::PropertiesRole).toMap().value(QStringLiteral("state")).value<QObject *>();
        std::optional<QString> running;
        // The routine id comes from the run screen's or the finish screen's state; any other
        // state, such as the continue offer's, falls back to the routine the selection provider
        // holds.
        if (auto *run = qobject_cast<CompleteRoutineScreenState *>(state))
            running = run->routine().id;
        else if (auto *finished = qobject_cast<FinishedRoutineState *>(state))
            running = finished->routine().id;
        else if (const auto &held = SelectRoutineProvider::current().routine) // the continue offer's
            running = held->id;
        // A run whose routine cannot be told counts as a match. For example, looking for "a" past
        // a finish screen of "b" goes on to the next row.
        if (!running || running == routineId)
            return true;
    }
    return false;
}

} // namespace dayloom
