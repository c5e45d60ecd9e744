/*
 * Builds screenshot scenes for the authoring screens. Each entry in shots pairs a name with a
 * lambda that sets up data and pushes pages or sheets onto the given Navigator. The helpers put a
 * three-step morning run under the sheets, open the routine or step editor, and fill the routine
 * holder from the first library routine. Others sign in an anonymous user with custom steps, or
 * store a morning routine at a fixed clock. They write to shared holders, the database and the
 * clock, so the order of calls inside each lambda decides what the scene shows.
 */
#include "app/SampleRoutines.h"
#include "authoring/BreakdownScreenState.h"
#include "authoring/CreateRoutineScreenState.h"
#include "authoring/CreateStepScreenState.h"
#include "authoring/LibraryService.h"
#include "authoring/TriggerStates.h"
#include "core/Clock.h"
#include "data/Database.h"
#include "model/Providers.h"
#include "platform/AuthBackend.h"
#include "runner/CompleteRoutineScreenState.h"
#include "support/ShotData.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

// A done subtask is stamped with Clock::now(), so it carries whatever fixed time was set before
// the call.
SubtaskPtr subtask(const QString &name, bool done = false)
{
    auto s = std::make_shared<Subtask>();
    s->name = name;
    if (done)
        s->completedAt = Clock::now();
    return s;
}

// A morning run as the page under the sheets.
void pushRun(Navigator &nav)
{
    // The run has three 10-minute steps with ids s0, s1 and s2. Every sheet scene below uses it as
    // the page underneath.
    Routine routine;
    routine.id = QStringLiteral("morning");
    routine.name = QStringLiteral("Morning routine");
    const QStringList names {"Clean the kitchen", "Stretch", "Take a shower"};
    const QStringList emojis {"🧽", "🤸", "🚿"};
    for (int i = 0; i < names.size(); ++i) {
        RoutineStep step;
        step.id = QStringLiteral("s%1").arg(i);
        step.name = names[i];
        step.emoji = emojis[i];
        step.minutes = 10;
        routine.steps->push_back(makeStep(step));
    }
    // The state is created with new and reaches the page only as a QObject property.
    // Transition::None puts the page up without animation.
    auto *state = new CompleteRoutineScreenState({routine, {}, {}, {}, false});
    nav.push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

// The run goes underneath first, then the step editor opens as a sheet. The state is returned so a
// caller can act on it, as the emoji-picker scene does.
CreateStepScreenState *pushEditor(Navigator &nav, CreateStepScreenState::Inputs in)
{
    pushRun(nav);
    auto *state = new CreateStepScreenState(std::move(in));
    nav.showSheet(CreateStepScreenState::kRouteName, "CreateStepScreen",
                  {{"state", QVariant::fromValue<QObject *>(state)}});
    return state;
}

// A morning routine from the library with five of its steps, in the holder.
Routine heldMorning()
{
    // Only the first five library steps are kept, so the first popular routine must have at least
    // five. The holder is filled so the editor and pickers read these steps.
    const RoutineTemplate morning = LibraryService::popularRoutines()[0];
    Routine routine = morning.toRoutine();
    routine.steps = makeSteps(StepList(morning.steps->begin(), morning.steps->begin() + 5));
    SelectRoutineProvider::current().setRoutine(std::make_shared<Routine>(routine));
    return routine;
}

void pushEditor(Navigator &nav, bool editing)
{
    // In create mode the routine keeps the library values. Edit mode adds an id, a trigger, a
    // 06:30 start and Monday to Friday, so the edit-only rows have something to show.
    Routine routine = heldMorning();
    if (editing) {
        routine.id = QStringLiteral("morning");
        routine.trigger = QStringLiteral("Waking up");
        routine.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2022, 1, 1, 6, 30));
        routine.weekdays = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                            QStringLiteral("Thursday"), QStringLiteral("Friday")};
    }
    nav.push(CreateRoutineScreenState::kRouteName, CreateRoutineScreenState::kScreen,
             CreateRoutineScreenState::routeProperties(editing, routine, false), Transition::None);
}

// A signed-in user with a routine of their own, so the pickers show custom steps.
void signInWithOwnSteps()
{
    // Each waitFor blocks until its call finishes, so the user exists before the routine is stored
    // under them, and both exist before the picker loads.
    const AuthUser user = AuthBackend::instance().signInAnonymously();
    QCoro::waitFor(Database::createUser(user));
    Routine mine;
    mine.name = QStringLiteral("Plants");
    for (const QString &name : {QStringLiteral("Water the balcony plants"), QStringLiteral("Feed the fish")}) {
        RoutineStep s;
        s.name = name;
        s.minutes = 5;
        // The name decides the emoji: "Feed the fish" gets the fish and the other step gets the
        // plant. The name is also used as the id.
        s.emoji = name.startsWith(QLatin1String("Feed")) ? QStringLiteral("🐟") : QStringLiteral("🪴");
        s.id = name;
        mine.steps->push_back(makeStep(s));
    }
    QCoro::waitFor(Database::createRoutine(mine, false));
}

// A stored morning routine: two of five steps done today, a trigger, the
// halftime reminder and three of the last seven days completed.
Routine storedMorning(int doneSteps = 2, bool withSteps = true)
{
    // The clock is fixed at 2024-03-14 07:45 before the routine is built, so "today" for the done
    // steps and the completion days below all count from that date.
    Clock::setFixed(LocalDateTime::fromFields(2024, 3, 14, 7, 45));
    Routine r = sampleRoutine(QStringLiteral("sample"), QStringLiteral("Morning routine"), 7, 0,
                              withSteps ? QStringList {"🛏️ Make the bed", "🚿 Take a shower", "🦷 Brush teeth",
                                                       "🥣 Eat breakfast", "📓 Plan the day"}
                                        : QStringList {},
                              doneSteps);
    r.id.reset();
    r.trigger = QStringLiteral("Waking up");
    r.voiceReminders = {QStringLiteral("half")};
    // The days become 13, 11 and 10 March at 08:00 (14 minus 1, 3 and 4). That is three of the
    // seven days before the fixed date.
    for (int daysAgo : {1, 3, 4})
        r.completions.push_back(Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 14 - daysAgo, 8, 0)));
    return storedForShot(r);
}

void pushRoutineScreen(Navigator &nav, const Routine &r)
{
    // r.id is dereferenced, so the routine must hold an id by now. storedMorning cleared it before
    // storing, so it relies on the value storedForShot returns.
    nav.push(QStringLiteral("Routine"), QStringLiteral("RoutineScreen"), {{"routineId", *r.id}}, Transition::None);
}

// Each entry is a scene name, an empty second field, and the setup that builds the scene.
const ShotList shots {
    {"routine-library", {}, [](Navigator &nav) {
         nav.push("Routine Library", "OldRoutineLib", {{"onboarding", false}}, Transition::None);
     }},
    {"suggested-steps", {}, [](Navigator &nav) {
         // Unlike heldMorning, this holds the whole first library routine, not just five of its
         // steps.
         SelectRoutineProvider::current().setRoutine(
             std::make_shared<Routine>(LibraryService::popularRoutines()[0].toRoutine()));
         nav.push("Suggested steps", "OldSuggestedSteps", {{"onboarding", false}}, Transition::None);
     }},
    {"routine-editor-create", {}, [](Navigator &nav) { pushEditor(nav, false); }},
    {"routine-editor-edit", {}, [](Navigator &nav) { pushEditor(nav, true); }},
    {"pick-step", {}, [](Navigator &nav) {
         // Sign-in comes before the editor so the picker can list the user's own steps. nextStep 6
         // follows the five steps that heldMorning holds.
         signInWithOwnSteps();
         pushEditor(nav, false);
         nav.showSheet("Pick Step", "PickStepScreen", {{"nextStep", 6}, {"routineName", "Morning Routine"}});
     }},
    {"old-pick-step", {}, [](Navigator &nav) {
         signInWithOwnSteps();
         pushEditor(nav, false);
         nav.showSheet("Pick Step", "OldPickStepScreen", {{"nextStep", 6}});
     }},
    {"routine-screen", {}, [](Navigator &nav) { pushRoutineScreen(nav, storedMorning()); }},
    {"routine-screen-all-done", {}, [](Navigator &nav) { pushRoutineScreen(nav, storedMorning(5)); }},
    {"routine-screen-no-steps", {}, [](Navigator &nav) { pushRoutineScreen(nav, storedMorning(0, false)); }},
    {"trigger-prompt", {}, [](Navigator &nav) {
         const Routine r = storedMorning();
         pushRoutineScreen(nav, r);
         // A trigger is picked before the sheet is shown, so it opens with a selection. The height
         // is fixed and the sheet cannot be dragged.
         auto *state = new TriggerPromptState(r);
         state->pick(QStringLiteral("Brushing teeth"));
         SheetOptions options;
         options.height = TriggerPromptState::kSheetHeight;
         options.draggable = false;
         nav.showSheet(TriggerPromptState::kRouteName, "TriggerPrompt",
                       {{"state", QVariant::fromValue<QObject *>(state)}}, options);
     }},
    {"add-context", {}, [](Navigator &nav) {
         pushRoutineScreen(nav, storedMorning());
         // The sheet opens itself, and its answer goes to an empty callback, so whatever it
         // returns is dropped.
         AddContextScreenState::open(QStringLiteral("Waking up"), [](std::optional<QString>) {});
     }},
    {"step-editor-new", {}, [](Navigator &nav) { pushEditor(nav, {false, {}, {}, {}, 4, {}, true}); }},
    {"step-editor-edit", {}, [](Navigator &nav) {
         // The step is edited with two unticked subtasks, so the editor shows a subtask list.
         pushEditor(nav, {true, QStringLiteral("Take a shower"), 0, QStringLiteral("🚿"), 2,
                          makeSubtasks({subtask("Warm up the water"), subtask("Wash hair")}), false});
     }},
    {"emoji-picker", {}, [](Navigator &nav) {
         // The picker is opened on the returned editor state after its sheet is already shown.
         pushEditor(nav, {true, QStringLiteral("Take a shower"), 10, QStringLiteral("🚿"), 2, {}, false})
             ->openEmojiPicker();
     }},
    {"breakdown-form", {}, [](Navigator &nav) {
         pushRun(nav);
         // An empty holder makes the breakdown sheet open on its form; with subtasks it would open
         // straight on the list.
         SubtaskProvider::current().reset();
         nav.showSheet("Breakdown", "BreakdownScreen", {{"stepName", "Clean the kitchen"}});
     }},
    {"breakdown-list", {}, [](Navigator &nav) {
         pushRun(nav);
         // Two of the five subtasks are ticked, so the list shows a mix of done and open rows.
         SubtaskProvider::current().setSubtasks(makeSubtasks(
             {subtask("Clear the counters", true), subtask("Load the dishwasher", true), subtask("Wipe the stove"),
              subtask("Scrub the sink"), subtask("Sweep the floor")}));
         nav.showSheet("Breakdown", "BreakdownScreen", {{"stepName", "Clean the kitchen"}});
     }},
    {"disclaimer", {}, [](Navigator &nav) {
         pushRun(nav);
         nav.showSheet("Disclaimer", "DisclaimerScreen", {});
     }},
    {"create-subtask", {}, [](Navigator &nav) {
         pushRun(nav);
         // A breakdown state is made directly to act as the subtask sheet's receiver. The sheet
         // itself opens on index 3 with a name already filled in.
         auto *breakdown = new BreakdownScreenState(&nav);
         nav.showSheet("Subtask", "CreateSubtask",
                       {{"index", 3}, {"name", "Scrub the sink"}, {"receiver", QVariant::fromValue<QObject *>(breakdown)}});
     }},
};

} // namespace
} // namespace dayloom::test
