#include "core/Clock.h"
#include "runner/CompleteRoutineScreenState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

// A morning routine of `count` steps, run from step `index` with `seconds` on it.
void pushRun(Navigator &nav, int count, int index, std::int64_t seconds, bool guide = false)
{
    static const QStringList names {"Drink a glass of water", "Stretch", "Meditate", "Journal", "Shower"};
    static const QStringList emojis {"💧", "🤸", "🧘", "📓", "🚿"};
    Routine routine;
    routine.id = QStringLiteral("morning");
    routine.name = QStringLiteral("Morning routine");
    for (int i = 0; i < count; ++i) {
        RoutineStep step;
        step.id = QStringLiteral("s%1").arg(i);
        step.name = names[i % names.size()];
        step.emoji = emojis[i % emojis.size()];
        step.minutes = i == 1 ? 0 : 5;
        if (i == 2)
            step.notes = QStringLiteral("Sit by the window, breathe in for four, out for six.");
        routine.steps->push_back(makeStep(step));
    }
    CompletionInfo info;
    info.stepId = QStringLiteral("s%1").arg(index);
    info.closedTime = Clock::now();
    info.stepTime = seconds;
    auto *state = new CompleteRoutineScreenState({routine, {}, {}, info, guide});
    nav.push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

const ShotList shots {
    {"run-step", {}, [](Navigator &nav) { pushRun(nav, 5, 0, 127); }},
    {"run-overtime", {}, [](Navigator &nav) { pushRun(nav, 5, 2, 331); }},
    {"run-untimed-step", {}, [](Navigator &nav) { pushRun(nav, 5, 1, 12); }},
    {"run-last-step", {}, [](Navigator &nav) { pushRun(nav, 5, 4, 45); }},
    {"run-guide", {}, [](Navigator &nav) { pushRun(nav, 3, 0, 5, true); }},
    {"run-many-steps", {}, [](Navigator &nav) { pushRun(nav, 20, 6, 70); }},
    {"run-reorder", {}, [](Navigator &nav) {
         pushRun(nav, 5, 2, 40);
         auto *run = qobject_cast<CompleteRoutineScreenState *>(
             nav.data(nav.index(nav.rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
         run->openReorderSheet();
     }},
};

} // namespace
} // namespace dayloom::test
