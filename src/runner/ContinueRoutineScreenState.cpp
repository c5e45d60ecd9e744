/*
 * Backs the screen offered for an interrupted run. It reads the account once at construction,
 * shows the provider's routine as a title, an overdue message and step rows, and lets the user
 * tick steps, resume the run or decline it. Every property reads the provider live, so each
 * provider change is forwarded as changed. Each coroutine keeps a weak reference to alive_ before
 * it waits and stops if the object was destroyed meanwhile. busy_ blocks ticking and continuing
 * while a write or notification is pending.
 */
#include "ContinueRoutineScreenState.h"

#include "CompleteRoutineScreenState.h"
#include "RunHelpers.h"
#include "RunServices.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Text.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"

namespace dayloom {

using namespace run_detail;

const QString ContinueRoutineScreenState::kRouteName = QStringLiteral("Continue Routine");
const QString ContinueRoutineScreenState::kScreen = QStringLiteral("ContinueRoutineScreen");

ContinueRoutineScreenState::ContinueRoutineScreenState(CompletionInfo completionInfo, SelectRoutineProvider *provider,
                                                       QObject *parent)
    : QObject(parent), completionInfo_(std::move(completionInfo)), provider_(provider)
{
    // Without a provider the screen stays in loading and no change is forwarded.
    if (provider_)
        connect(provider_, &SelectRoutineProvider::changed, this, &ContinueRoutineScreenState::changed);
    // The constructor does not wait for this; account_ stays Account::empty() until the read
    // completes.
    start();
}

QCoro::Task<void> ContinueRoutineScreenState::start()
{
    std::weak_ptr<bool> alive = alive_;
    auto read = readAccount();
    std::optional<Account> account = co_await read;
    if (alive.expired())
        co_return;
    // A read that yields no account keeps the empty one, and started_ is set either way.
    if (account)
        account_ = *account;
    started_ = true;
    emit startedChanged();
}

bool ContinueRoutineScreenState::loading() const { return !provider_ || !provider_->routine; }

QString ContinueRoutineScreenState::title() const
{
    return loading() ? QString() : tr("Continue with ") + provider_->routine->name;
}

QString ContinueRoutineScreenState::overdueText() const
{
    if (loading())
        return {};
    // The 1-based position of the saved stepId, so the third step gives 3. It stays 0 when that
    // step is no longer in the routine.
    int step = 0;
    const StepList &list = *provider_->routine->steps;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id == completionInfo_.stepId) {
            step = int(i) + 1;
            break;
        }
    }
    // Whole minutes past the scheduled end, truncated and clamped at 0. For example, 150 s past
    // gives 2, and an end still ahead gives 0.
    const std::int64_t minutes =
        std::max<std::int64_t>(0, Clock::now().microsSince(completionInfo_.scheduledEndTime) / kMicrosPerMinute);
    return fillPlaceholders(tr("You left off at step {} and are {} minutes overdue on your routine."),
                            {QString::number(step), QString::number(minutes)});
}

QVariantList ContinueRoutineScreenState::steps() const
{
    QVariantList rows;
    if (loading())
        return rows;
    for (const RoutineStepPtr &step : *provider_->routine->steps) {
        rows << QVariantMap {
            {QStringLiteral("name"), step->name},
            {QStringLiteral("emoji"), step->emoji},
            {QStringLiteral("minutesText"), fillPlaceholders(tr("{} min"), {QString::number(step->minutes)})},
            {QStringLiteral("highlighted"), step->id.has_value() && *step->id == completionInfo_.stepId},
            {QStringLiteral("done"), DateHelper::isToday(step->completedAt)},
        };
    }
    return rows;
}

void ContinueRoutineScreenState::toggleStep(int index, bool done) { setStepDone(index, done); }

QCoro::Task<void> ContinueRoutineScreenState::setStepDone(int index, bool done)
{
    // Ignored while loading, while an earlier write is pending, or for an index outside the step
    // list.
    if (loading() || busy_ || index < 0 || std::size_t(index) >= provider_->routine->steps->size())
        co_return;
    std::weak_ptr<bool> alive = alive_;
    // The provider may drop the routine meanwhile; the write keeps it alive.
    std::shared_ptr<Routine> routine = provider_->routine;
    RoutineStepPtr step = (*routine->steps)[index];
    if (done)
        step->completedAt = Clock::now();
    else
        step->completedAt.reset();
    // busy_ stays true until the write completes, so neither a second tick nor Continue can
    // overlap it.
    busy_ = true;
    emit changed();
    auto write = logged(RunServices::instance().editStep(*routine, account_.routineAlarm, step));
    co_await write;
    if (alive.expired())
        co_return;
    busy_ = false;
    emit changed();
}

void ContinueRoutineScreenState::continueRoutine() { continueRun(); }

QCoro::Task<void> ContinueRoutineScreenState::continueRun()
{
    if (loading() || busy_)
        co_return;
    std::weak_ptr<bool> alive = alive_;
    busy_ = true;
    emit changed();
    Analytics::capture(QStringLiteral("continue_routine"));
    // Only steps not completed today are run, so a step ticked on this screen is left out of the
    // new run.
    std::shared_ptr<Routine> routine = provider_->routine;
    StepList toRun;
    for (const RoutineStepPtr &step : *routine->steps)
        if (!DateHelper::isToday(step->completedAt))
            toRun.push_back(step);
    // The run's start is the timestamp the routine keeps under "0" in startToEnd when present,
    // otherwise now.
    const Timestamp start = routine->startToEnd.contains(QStringLiteral("0"))
                                ? routine->startToEnd.value(QStringLiteral("0"))
                                : Timestamp::fromLocal(Clock::now());
    // A failed notification is only logged, and the run still starts.
    try {
        auto notify = RunServices::instance().createNextStepNotification(0, false, routine->name, toRun,
                                                                        account_.taskAlarm, 0);
        co_await notify;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
    if (alive.expired())
        co_return;
    busy_ = false;
    emit changed();
    // Without a current navigator no run object is made, though busy_ has already been cleared.
    Navigator *nav = Navigator::current();
    if (!nav)
        co_return;
    // The run takes this screen's place: leaving the run leads where this screen would.
    auto *run = new CompleteRoutineScreenState({*routine, toRun, start, completionInfo_, false});
    nav->replaceTop(CompleteRoutineScreenState::kRouteName, QStringLiteral("CompleteRoutineScreen"),
                    {{QStringLiteral("state"), QVariant::fromValue<QObject *>(run)}});
}

void ContinueRoutineScreenState::goBack()
{
    try {
        // Declining drops the saved run. A failure to clear it is logged, and the remaining steps
        // still happen.
        ActiveRunStore::clearRun();
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
    // The carried-over record is written only when there is one and the routine has loaded.
    // Neither this write nor the notification cancel is awaited before the screen pops.
    if (completionInfo_.completionStats && !loading())
        unawaited(RunServices::instance().writeCompletionStats(*provider_->routine, *completionInfo_.completionStats));
    unawaited(RunServices::instance().cancelProgressNotif());
    Analytics::capture(QStringLiteral("continue_routine_declined"));
    if (Navigator *nav = Navigator::current())
        nav->pop();
}

} // namespace dayloom
