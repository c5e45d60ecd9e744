#include "authoring/BreakdownScreenState.h"
#include "authoring/CreateStepScreenState.h"
#include "core/Clock.h"
#include "model/Providers.h"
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

const ShotList shots {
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
