/*
 * Builds a sample routine and a list of named screenshot scenes. Each scene is a lambda that
 * pushes screens or sheets onto a Navigator. The sheet scenes first push a splash screen at "/" so
 * the sheet has a page beneath it.
 */
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "model/Routine.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

// The sample runs every weekday from 07:30. Its 25 minutes equal the sum of its steps: 5 + 10 +
// 10.
Routine sampleRoutine()
{
    Routine routine;
    routine.id = QStringLiteral("morning");
    routine.name = QStringLiteral("Morning routine");
    routine.weekdays = DateHelper::englishDayNames();
    routine.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 4, 7, 30));
    routine.minutes = 25;
    const QList<std::tuple<QString, QString, int>> steps {
        {"Drink a glass of water", "💧", 5}, {"Stretch", "🤸", 10}, {"Meditate", "🧘", 10}};
    for (const auto &[name, emoji, minutes] : steps) {
        RoutineStep step;
        step.name = name;
        step.emoji = emoji;
        step.minutes = minutes;
        // Each step is wrapped by makeStep before it goes into the routine's step list.
        routine.steps->push_back(makeStep(step));
    }
    return routine;
}

// Each entry holds a scene name, an empty second field, the lambda that sets up the screen, and
// for the card an optional size.
const ShotList shots {
    {"share-screen", {}, [](Navigator &nav) {
         nav.push("Share", "ShareScreen", {{"routine", QVariant::fromValue(sampleRoutine())}, {"streak", 5}},
                  Transition::None);
     }},
    {"accomplishment-card", {}, [](Navigator &nav) {
         nav.push("Card", "SharedAccomplishment", {{"text", "Morning routine"}, {"streak", 12}}, Transition::None);
     }, QSize(400, 400)},
    {"import-routine", {}, [](Navigator &nav) {
         // The base route comes first, so the import sheet opens over an existing page.
         nav.push("/", "SplashScreen", {}, Transition::None);
         nav.showSheet("Import Routine", "ImportRoutineScreen", {{"routine", QVariant::fromValue(sampleRoutine())}});
     }},
    {"link-problem", {}, [](Navigator &nav) {
         nav.push("/", "SplashScreen", {}, Transition::None);
         nav.showSheet("Link problem", "LinkProblemSheet", {{"message", "This link is unknown. Please ask for a new one."}});
     }},
};

} // namespace
} // namespace dayloom::test
