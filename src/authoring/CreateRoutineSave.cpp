// The routine editor's writes: creating, saving changes and deleting.
#include "CreateRoutineScreenState.h"

#include "RatingPromptHook.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "data/FeedbackService.h"
#include "data/StudyService.h"
#include "model/DateHelper.h"
#include "reminders/NotificationService.h"
#include "runner/GreatJobScreenState.h"
#include "runner/HomeRoute.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QCoreApplication>

namespace dayloom {

namespace {
const QString kReminderPromptRoute = QStringLiteral("Reminder Prompt");
const QString kReminderPromptScreen = QStringLiteral("ReminderPrompt");
const QString kTriggerPromptRoute = QStringLiteral("Trigger Prompt");
const QString kTriggerPromptScreen = QStringLiteral("TriggerPrompt");
const QString kConfirmRoute = QStringLiteral("Confirm");

} // namespace

// What both saves take from the form: name, steps, days, time, trigger and
// task alarm; no emoji, notes or tags, not on vacation.
Routine CreateRoutineScreenState::fromForm() const
{
    Routine r;
    r.name = name_;
    // With no step list in the holder, the routine gets one from makeSteps instead of sharing
    // none.
    r.steps = holder().steps ? holder().steps : makeSteps();
    // A flexible routine is stored with an empty weekday list; there is no separate flexible field
    // in the routine.
    r.weekdays = flexible_ ? QStringList() : weekdays_;
    r.startTime = startTime_ ? std::optional(Timestamp::fromLocal(*startTime_)) : std::nullopt;
    // The duration is the sum of the step minutes at save time, not a value typed into the form.
    r.minutes = totalMinutes();
    r.trigger = trigger_;
    r.taskAlarm = taskAlarm_;
    r.emoji = QString();
    r.notes = QString();
    r.tags = ValueList {};
    r.isVacation = false;
    return r;
}

Routine CreateRoutineScreenState::buildNew(const std::vector<Routine> &accountRoutines) const
{
    Routine r = fromForm();
    std::vector<std::int64_t> ids;
    // An account with no routines gives an empty list, and calculateId chooses from that.
    for (const Routine &existing : accountRoutines)
        ids.push_back(existing.notificationId);
    r.notificationId = NotificationService::calculateId(ids);
    r.creationDate = Timestamp::fromLocal(Clock::now());
    r.overallCompletions = 0;
    // A new routine starts with zero completions and with the confirm-step flag switched on.
    r.confirmStepDone = true;
    return r;
}

Routine CreateRoutineScreenState::buildEdited() const
{
    // If editing has no routine, a default Routine stands in, so id and counters come out
    // default-constructed.
    const Routine &old = inputs_.routine ? *inputs_.routine : Routine();
    Routine r = fromForm();
    // Identity, completion history and the flags the form cannot show are carried over from the
    // stored routine; everything fromForm sets is replaced.
    r.id = old.id;
    r.notificationId = old.notificationId;
    r.creationDate = old.creationDate;
    r.overallCompletions = old.overallCompletions;
    r.completions = old.completions;
    r.startToEnd = old.startToEnd;
    r.confirmStepDone = old.confirmStepDone;
    r.voiceReminders = old.voiceReminders;
    return r;
}

QmlPromise *CreateRoutineScreenState::save() { return QmlPromise::from(runSave()); }

QCoro::Task<void> CreateRoutineScreenState::runSave()
{
    // While a create, save or delete is running, further taps return at once.
    if (loading_)
        co_return;
    if (inputs_.editing)
        co_await saveChanges();
    else
        co_await create();
}

QCoro::Task<void> CreateRoutineScreenState::create()
{
    const QPointer<CreateRoutineScreenState> self(this);
    setLoading(true);
    // The existing routines are read before the write because buildNew needs their reminder ids.
    const std::vector<Routine> existing = co_await Database::getRoutines();
    const std::optional<Account> account = co_await Database::getAccount();
    if (!self)
        co_return;
    Routine routine = buildNew(existing);
    // Copied before the awaits, because after them this object may already be destroyed.
    const bool onboarding = inputs_.onboarding;
    // The account's routine alarm setting is passed with the routine; it counts as false when no
    // account exists.
    co_await Database::createRoutine(routine, account && account->routineAlarm);
    if (!self)
        co_return;
    holder().setRoutine(std::make_shared<Routine>(routine));

    Navigator *nav = Navigator::current();
    const QVariantMap props {{QStringLiteral("routine"), QVariant::fromValue(routine)}};
    // The prompts are awaited in turn, so the trigger prompt shows only after the reminder prompt
    // closes. The trigger prompt also needs contextPrompt to be on. Either prompt is skipped when
    // its screen is not registered.
    if (nav && Navigator::hasScreen(kReminderPromptScreen))
        co_await nav->showSheet(kReminderPromptRoute, kReminderPromptScreen, props, SheetOptions {false, false, -1});
    if (nav && Singleton::instance().contextPrompt && Navigator::hasScreen(kTriggerPromptScreen))
        co_await nav->showSheet(kTriggerPromptRoute, kTriggerPromptScreen, props,
                                SheetOptions {true, false, kTriggerPromptHeight});
    if (self)
        setLoading(false);

    // From here only locals are used, so navigation and analytics still run if the editor was
    // destroyed during the prompts.
    if (!onboarding) {
        Analytics::capture(QStringLiteral("routine_created"), {{QStringLiteral("steps"), std::int64_t(routine.steps->size())}});
        HomeRoute::go(account, true);
        co_return;
    }
    Analytics::capture(QStringLiteral("onboarding_routine_created"));
    Analytics::capture(QStringLiteral("onboarding_step_2"));
    // (The map is built outside the co_await expression: GCC 12 rejects string
    // literal macros inside it.)
    ValueMap step {{QStringLiteral("onboardingStep"), std::int64_t(2)}};
    // The onboarding progress is written before moving to the great-job screen.
    co_await Database::writeUserData(std::move(step));
    Utils::navigate(GreatJobScreenState::kScreen, GreatJobScreenState::kRouteName);
    // The rating prompt is requested only outside the Santa date and when its flag is on.
    if (!DateHelper::isSantaDate() && Singleton::instance().onboardingRatingPrompt)
        RatingPromptHook::request(QStringLiteral("Great job screen"));
}

QCoro::Task<void> CreateRoutineScreenState::saveChanges()
{
    const QPointer<CreateRoutineScreenState> self(this);
    setLoading(true);
    const std::optional<Account> account = co_await Database::getAccount();
    if (!self)
        co_return;
    const Routine routine = buildEdited();
    // The holder is updated and the events are sent before the database write is awaited.
    holder().setRoutine(std::make_shared<Routine>(routine));
    if (account)
        FeedbackService::usedCoreFeature(*account);
    StudyService::event(QStringLiteral("edit_routine"), routine.id, routine.name,
                        ValueMap {{QStringLiteral("stepNumber"), std::int64_t(routine.steps->size())}});
    Analytics::capture(QStringLiteral("routine_edited"));
    co_await Database::editRoutine(routine, account && account->routineAlarm);
    if (!self)
        co_return;
    setLoading(false);
    // Closes the editor only when it is still the top route.
    if (Navigator *nav = Navigator::current(); nav && nav->topName() == kRouteName)
        nav->pop();
}

void CreateRoutineScreenState::askDelete()
{
    if (!canDelete())
        return;
    const QPointer<CreateRoutineScreenState> self(this);
    // The callback holds a QPointer, so confirming after the editor is gone does nothing.
    Utils::showConfirmSheet([self] {
        if (self)
            self->runDelete();
    }, QCoreApplication::translate("CreateRoutineScreen", "Delete Routine"));
}

QCoro::Task<void> CreateRoutineScreenState::runDelete()
{
    if (!inputs_.routine || loading_)
        co_return;
    const QPointer<CreateRoutineScreenState> self(this);
    // Copied before the database call suspends, because inputs_ may change or vanish meanwhile.
    const Routine routine = *inputs_.routine;
    setLoading(true);
    Analytics::capture(QStringLiteral("routine_deleted"));
    StudyService::event(QStringLiteral("delete_routine"), routine.id, routine.name);
    co_await Database::deleteRoutine(routine);
    // The confirmation sheet, the editor and the detail screen underneath.
    if (Navigator *nav = Navigator::current()) {
        if (nav->topName() == kConfirmRoute)
            nav->pop();
        // The two pops happen only when the editor is on top after the confirm sheet is gone; if
        // any other route is on top, nothing more is popped.
        if (nav->topName() == kRouteName) {
            nav->pop();
            nav->pop();
        }
    }
    if (self)
        setLoading(false);
}

} // namespace dayloom
