#include "authoring/BreakdownScreenState.h"
#include "authoring/CreateRoutineScreenState.h"
#include "authoring/CreateStepScreenState.h"
#include "authoring/LibraryService.h"
#include "core/Clock.h"
#include "data/Database.h"
#include "model/Providers.h"
#include "platform/AuthBackend.h"
#include "runner/CompleteRoutineScreenState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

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
    auto *state = new CompleteRoutineScreenState({routine, {}, {}, {}, false});
    nav.push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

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
    const RoutineTemplate morning = LibraryService::popularRoutines()[0];
    Routine routine = morning.toRoutine();
    routine.steps = makeSteps(StepList(morning.steps->begin(), morning.steps->begin() + 5));
    SelectRoutineProvider::current().setRoutine(std::make_shared<Routine>(routine));
    return routine;
}

void pushEditor(Navigator &nav, bool editing)
{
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
    const AuthUser user = AuthBackend::instance().signInAnonymously();
    QCoro::waitFor(Database::createUser(user));
    Routine mine;
    mine.name = QStringLiteral("Plants");
    for (const QString &name : {QStringLiteral("Water the balcony plants"), QStringLiteral("Feed the fish")}) {
        RoutineStep s;
        s.name = name;
        s.minutes = 5;
        s.emoji = name.startsWith(QLatin1String("Feed")) ? QStringLiteral("🐟") : QStringLiteral("🪴");
        s.id = name;
        mine.steps->push_back(makeStep(s));
    }
    QCoro::waitFor(Database::createRoutine(mine, false));
}

const ShotList shots {
    {"routine-library", {}, [](Navigator &nav) {
         nav.push("Routine Library", "OldRoutineLib", {{"onboarding", false}}, Transition::None);
     }},
    {"suggested-steps", {}, [](Navigator &nav) {
         SelectRoutineProvider::current().setRoutine(
             std::make_shared<Routine>(LibraryService::popularRoutines()[0].toRoutine()));
         nav.push("Suggested steps", "OldSuggestedSteps", {{"onboarding", false}}, Transition::None);
     }},
    {"routine-editor-create", {}, [](Navigator &nav) { pushEditor(nav, false); }},
    {"routine-editor-edit", {}, [](Navigator &nav) { pushEditor(nav, true); }},
    {"pick-step", {}, [](Navigator &nav) {
         signInWithOwnSteps();
         pushEditor(nav, false);
         nav.showSheet("Pick Step", "PickStepScreen", {{"nextStep", 6}, {"routineName", "Morning Routine"}});
     }},
    {"old-pick-step", {}, [](Navigator &nav) {
         signInWithOwnSteps();
         pushEditor(nav, false);
         nav.showSheet("Pick Step", "OldPickStepScreen", {{"nextStep", 6}});
     }},
    {"step-editor-new", {}, [](Navigator &nav) { pushEditor(nav, {false, {}, {}, {}, 4, {}, true}); }},
    {"step-editor-edit", {}, [](Navigator &nav) {
         pushEditor(nav, {true, QStringLiteral("Take a shower"), 0, QStringLiteral("🚿"), 2,
                          makeSubtasks({subtask("Warm up the water"), subtask("Wash hair")}), false});
     }},
    {"emoji-picker", {}, [](Navigator &nav) {
         pushEditor(nav, {true, QStringLiteral("Take a shower"), 10, QStringLiteral("🚿"), 2, {}, false})
             ->openEmojiPicker();
     }},
    {"breakdown-form", {}, [](Navigator &nav) {
         pushRun(nav);
         SubtaskProvider::current().reset();
         nav.showSheet("Breakdown", "BreakdownScreen", {{"stepName", "Clean the kitchen"}});
     }},
    {"breakdown-list", {}, [](Navigator &nav) {
         pushRun(nav);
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
         auto *breakdown = new BreakdownScreenState(&nav);
         nav.showSheet("Subtask", "CreateSubtask",
                       {{"index", 3}, {"name", "Scrub the sink"}, {"receiver", QVariant::fromValue<QObject *>(breakdown)}});
     }},
};

} // namespace
} // namespace dayloom::test
