/*
 * Builds the screen states behind the runner's screenshots. Each ShotList entry gives a shot name,
 * an optional screen name and an optional setup function. Most setups build a sample routine in
 * memory from Clock::now(), wrap a new state object as a QObject under the "state" property, and
 * push it with no transition. The streak shots instead sign in and write check-ins through the
 * database first, and then push the screen by name. The subtask shots push a run and open a sheet
 * over it.
 */
#include "core/Clock.h"
#include "data/Database.h"
#include "model/DateHelper.h"
#include "platform/AuthBackend.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/ContinueRoutineScreenState.h"
#include "runner/FinishedRoutineState.h"
#include "runner/SubtaskButtonState.h"
#include "runner/WriteNoteScreenState.h"
#include "support/Shots.h"

#include <qcoro/qcorotask.h>

namespace dayloom::test {
namespace {

// A morning routine of `count` steps, run from step `index` with `seconds` on it.
void pushRun(Navigator &nav, int count, int index, std::int64_t seconds, bool guide = false)
{
    // Names and emojis cycle by index modulo five, so in the twenty-step shot the sixth step is
    // "Drink a glass of water" again.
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
        // Step 1 is the untimed one (zero minutes), which the untimed-step shot runs from. Step 2
        // is the only step that has notes, which the notes shot opens.
        step.minutes = i == 1 ? 0 : 5;
        if (i == 2)
            step.notes = QStringLiteral("Sit by the window, breathe in for four, out for six.");
        routine.steps->push_back(makeStep(step));
    }
    CompletionInfo info;
    // The current step is chosen by id and already has `seconds` on it, closed at now. For
    // example, run-overtime sits on step 2 with 331 s against its 300 s plan.
    info.stepId = QStringLiteral("s%1").arg(index);
    info.closedTime = Clock::now();
    info.stepTime = seconds;
    auto *state = new CompleteRoutineScreenState({routine, {}, {}, info, guide});
    nav.push(CompleteRoutineScreenState::kRouteName, "CompleteRoutineScreen",
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

// Reads the state of the top navigator entry back out of its properties. qobject_cast yields null
// if that entry's state is not a CompleteRoutineScreenState.
CompleteRoutineScreenState *topRun(Navigator &nav)
{
    return qobject_cast<CompleteRoutineScreenState *>(
        nav.data(nav.index(nav.rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
}

// The sample routine with the run's record: the first step took 3:59 of its 10
// minutes, the second 7:10 of 5, the third was skipped; completed 3 days running.
void pushFinished(Navigator &nav)
{
    Routine routine;
    routine.id = QStringLiteral("morning");
    routine.name = QStringLiteral("Morning routine");
    routine.weekdays = DateHelper::englishDayNames();
    const QList<std::tuple<QString, QString, int>> steps {
        {"Drink a glass of water", "💧", 10}, {"Stretch", "🤸", 5}, {"Meditate", "🧘", 5}};
    for (int i = 0; i < steps.size(); ++i) {
        RoutineStep step;
        step.id = QStringLiteral("s%1").arg(i);
        std::tie(step.name, step.emoji, step.minutes) = steps[i];
        routine.steps->push_back(makeStep(step));
    }
    // With d running 2, 1, 0, this adds three completions, each 200 minutes after the value
    // DateHelper gives for that app day, ending today. That gives the three days running.
    for (int d = 2; d >= 0; --d)
        routine.completions.push_back(
            Timestamp::fromLocal(DateHelper::addAppDays(DateHelper::toNormal(Clock::now()), -d).addMinutes(200)));
    CompletionStats stats;
    // Step s0 took 239 s (3:59) of its 10 minutes, and s1 took 430 s (7:10) of its 5. Step s2 is
    // only marked as skipped.
    stats.stepTimes.insert("s0", 239);
    stats.stepTimes.insert("s1", 430);
    stats.skippedSteps.insert("s2", 1);
    auto *state = new FinishedRoutineState({routine, stats, Account::empty()});
    state->choose(1, 8);
    nav.push(FinishedRoutineState::kRouteName, FinishedRoutineState::kScreen,
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

// The resume offer for the sample routine, left off at step 3 with the first
// step done today.
void pushContinue(Navigator &nav, bool withRoutine)
{
    // The provider is static and shared by both continue shots, so it is reset first. Otherwise a
    // routine set by "continue-routine" would still be there for the loading shot, which never
    // sets one.
    static SelectRoutineProvider provider;
    provider.reset();
    if (withRoutine) {
        auto routine = std::make_shared<Routine>();
        routine->id = QStringLiteral("morning");
        routine->name = QStringLiteral("Morning routine");
        const QList<std::tuple<QString, QString, int>> steps {
            {"Drink a glass of water", "💧", 2}, {"Stretch", "🤸", 5}, {"Meditate", "🧘", 10}, {"Journal", "📓", 5}};
        for (int i = 0; i < steps.size(); ++i) {
            RoutineStep step;
            step.id = QStringLiteral("s%1").arg(i);
            std::tie(step.name, step.emoji, step.minutes) = steps[i];
            // Only the first two steps are marked done, 40 and 35 minutes ago.
            if (i < 2)
                step.completedAt = Clock::now().addMinutes(-40 + i * 5);
            routine->steps->push_back(makeStep(step));
        }
        provider.setRoutine(routine);
    }
    CompletionInfo info;
    // The run resumes at the third step, whose scheduled end was 26 minutes ago.
    info.stepId = QStringLiteral("s2");
    info.scheduledEndTime = Clock::now().addMinutes(-26);
    auto *state = new ContinueRoutineScreenState(info, &provider);
    nav.push(ContinueRoutineScreenState::kRouteName, ContinueRoutineScreenState::kScreen,
             {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

// A signed-in user whose account has check-ins `days` app days back.
void signInWithCheckIns(std::initializer_list<int> days)
{
    // Signing out first gives each streak shot a fresh anonymous user. waitFor blocks until the
    // user and check-ins are written, so the screen pushed afterwards can read them.
    AuthBackend::instance().signOut();
    const AuthUser user = AuthBackend::instance().signInAnonymously();
    QCoro::waitFor(Database::createUser(user));
    ValueList checkIns;
    // Each entry becomes a check-in 120 minutes into the app day `d` days back. {2, 3, 4}
    // therefore leaves yesterday and today without a check-in.
    for (int d : days)
        checkIns.push_back(
            Timestamp::fromLocal(DateHelper::addAppDays(DateHelper::toNormal(Clock::now()), -d).addMinutes(120)));
    QCoro::waitFor(Database::writeUserData({{"checkIns", checkIns}}));
}

// A step's checklist row in a sheet over the run, ticked or not.
void pushSubtaskRow(Navigator &nav, bool done)
{
    // The run is pushed first so that the sheet appears over it.
    pushRun(nav, 3, 0, 20);
    static SubtaskProvider subtasks;
    auto item = std::make_shared<Subtask>();
    item->name = QStringLiteral("Fill the kettle and put it on");
    if (done)
        item->completedAt = Clock::now();
    // A blank subtask fills position 0, so `item` sits at position 1, the index passed to
    // SubtaskButtonState. The static provider's list is replaced on every call.
    subtasks.setSubtasks(makeSubtasks({std::make_shared<Subtask>(), item}));
    auto *row = new SubtaskButtonState(1, item, done, &subtasks, {});
    SheetOptions options;
    options.height = 56;
    nav.showSheet(QStringLiteral("Subtask"), "SubtaskButton", {{"state", QVariant::fromValue<QObject *>(row)}},
                  options);
}

// Shot name, screen name, setup. "great-job" gives only a screen name and no setup function.
const ShotList shots {
    {"run-step", {}, [](Navigator &nav) { pushRun(nav, 5, 0, 127); }},
    {"run-overtime", {}, [](Navigator &nav) { pushRun(nav, 5, 2, 331); }},
    {"run-untimed-step", {}, [](Navigator &nav) { pushRun(nav, 5, 1, 12); }},
    {"run-last-step", {}, [](Navigator &nav) { pushRun(nav, 5, 4, 45); }},
    {"run-guide", {}, [](Navigator &nav) { pushRun(nav, 3, 0, 5, true); }},
    {"run-many-steps", {}, [](Navigator &nav) { pushRun(nav, 20, 6, 70); }},
    {"run-reorder", {}, [](Navigator &nav) {
         pushRun(nav, 5, 2, 40);
         // This reads the top entry's state in the same way topRun does.
         auto *run = qobject_cast<CompleteRoutineScreenState *>(
             nav.data(nav.index(nav.rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
         run->openReorderSheet();
     }},
    {"run-finished", {}, pushFinished},
    {"run-notes", {}, [](Navigator &nav) {
         pushRun(nav, 5, 2, 40);
         CompleteRoutineScreenState *run = topRun(nav);
         // This opens the notes screen for step index 2, the sample step that has notes.
         WriteNoteScreenState::open(run->routine(), (*run->steps())[2], false);
     }},
    {"continue-routine", {}, [](Navigator &nav) { pushContinue(nav, true); }},
    {"continue-routine-loading", {}, [](Navigator &nav) { pushContinue(nav, false); }},
    {"streak", {}, [](Navigator &nav) {
         // Check-ins two to four days back, with no onboarding flag.
         signInWithCheckIns({2, 3, 4});
         nav.push("Streak", "StreakScreen", {{"onboarding", false}}, Transition::None);
     }},
    {"streak-onboarding", {}, [](Navigator &nav) {
         // A single check-in yesterday, shown in onboarding mode.
         signInWithCheckIns({1});
         nav.push("Streak", "StreakScreen", {{"onboarding", true}}, Transition::None);
     }},
    {"great-job", "GreatJobScreen", {}},
    {"subtask-row-done", {}, [](Navigator &nav) { pushSubtaskRow(nav, true); }},
    {"subtask-row", {}, [](Navigator &nav) { pushSubtaskRow(nav, false); }},
};

} // namespace
} // namespace dayloom::test
