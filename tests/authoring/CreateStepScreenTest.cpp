// The step editor: its step record, saving, deleting, closing, the emoji of a
// new step, AI support with the disclaimer, and the sheet in a real scene.
#include "AuthoringTest.h"

#include "support/QmlFixture.h"

#include "authoring/CreateStepScreenState.h"
#include "authoring/DisclaimerScreenState.h"
#include "authoring/EmojiPickerState.h"
#include "runner/AISupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Fixture that seeds the step list before each test, so every test edits or adds to the same two
// known steps.
class CreateStepScreenTest : public AuthoringTest {
protected:
    void SetUp() override
    {
        AuthoringTest::SetUp();
        // Two steps are seeded. Index 0 has ten minutes and index 1 has zero, so both timed and
        // untimed editing get covered. Both also carry an emoji, an id (id0 or id1), a note, a
        // completion time and one subtask, so tests can check which fields an edit keeps and which
        // it drops.
        for (int i = 0; i < 2; ++i) {
            RoutineStep s;
            s.name = QStringLiteral("Step %1").arg(i + 1);
            s.minutes = i == 1 ? 0 : 10;
            s.emoji = QStringLiteral("☕");
            s.id = QStringLiteral("id%1").arg(i);
            s.notes = QStringLiteral("a note");
            s.completedAt = Clock::now();
            auto sub = std::make_shared<Subtask>();
            sub->name = QStringLiteral("Grind the beans");
            s.subtasks = makeSubtasks({sub});
            steps.steps->push_back(makeStep(s));
        }
    }
    // The editor opened as a sheet over `under` (a step picker, or nothing).
    CreateStepScreenState *open(CreateStepScreenState::Inputs in, bool overPicker = false)
    {
        // Pushing a route under the sheet gives the editor a picker beneath it, so tests can check
        // whether saving or deleting closes that route as well.
        if (overPicker)
            nav->push("Pick Step", "ControlsGallery", {}, Transition::None);
        // The pointer is returned so the test drives the very state the shown sheet is bound to.
        auto *state = new CreateStepScreenState(std::move(in), &steps, &subtasks);
        nav->showSheet(CreateStepScreenState::kRouteName, "CreateStepScreen",
                       {{"state", QVariant::fromValue<QObject *>(state)}});
        return state;
    }
    CreateStepScreenState::Inputs editing(int position)
    {
        // The step number is one-based, so position 0 opens as "Step 1" and position 1 as "Step
        // 2".
        const RoutineStep &s = *(*steps.steps)[position];
        return {true, s.name, s.minutes, s.emoji, position + 1, s.subtasks, false};
    }
    CreateStepScreenState::Inputs creating(bool fromPicker = false)
    {
        CreateStepScreenState::Inputs in;
        // With the two seeded steps the new step is number 3. That is the title and name hint the
        // tests expect. Setting closePicker makes saving also close the picker route beneath the
        // editor.
        in.stepNumber = int(steps.steps->size()) + 1;
        in.closePicker = fromPicker;
        return in;
    }
};

TEST_F(CreateStepScreenTest, ANewStepStartsWithFifteenTimedMinutesAndNoEmoji)
{
    // Built directly rather than through open, so no sheet is shown and only the state's defaults
    // and clamping are checked.
    CreateStepScreenState state(creating(), &steps, &subtasks);
    EXPECT_EQ(state.step().minutes, 15);
    EXPECT_TRUE(state.explicitTime());
    EXPECT_EQ(state.step().emoji, "");
    EXPECT_EQ(state.step().name, "");
    EXPECT_EQ(state.title(), "Step 3");
    EXPECT_EQ(state.nameHint(), "Step 3");
    EXPECT_EQ(state.subtaskCount(), 0);
    // The setters clamp their input: a 60-character name is cut to 50, and 500 minutes is capped
    // at 120.
    state.setName(QString(60, QChar('x')));
    EXPECT_EQ(state.name().size(), 50);
    state.setMinutes(500);
    EXPECT_EQ(state.minutes(), 120);
}

TEST_F(CreateStepScreenTest, AZeroMinuteStepKeepsZeroWhateverTheWheelShows)
{
    // The step at index 1 was seeded with zero minutes, so it opens with no explicit time. Turning
    // the wheel to 30 is ignored and the saved step keeps 0. Saving also closes the sheet, leaving
    // only Home.
    auto *state = open(editing(1));
    EXPECT_TRUE(state->noExplicitTime());
    state->setMinutes(30);
    state->save();
    EXPECT_EQ((*steps.steps)[1]->minutes, 0);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(CreateStepScreenTest, SavingWithNoExplicitTimeStoresZeroMinutes)
{
    auto *state = open(editing(0));
    EXPECT_FALSE(state->noExplicitTime());
    // The ten-minute step is switched to no explicit time, and saving stores 0 whatever the wheel
    // holds.
    state->setNoExplicitTime(true);
    state->save();
    EXPECT_EQ((*steps.steps)[0]->minutes, 0);
}

TEST_F(CreateStepScreenTest, AnEditedStepIsANewRecordInPlace)
{
    // The old pointer is kept so its id can be compared with the record that replaces it.
    const RoutineStepPtr before = (*steps.steps)[0];
    QSignalSpy published(&steps, &SelectRoutineProvider::changed);
    auto *state = open(editing(0));
    state->setName("Espresso");
    state->setMinutes(3);
    state->setEmoji("🫖");
    state->save();

    ASSERT_EQ(steps.steps->size(), 2u);
    const RoutineStep &after = *(*steps.steps)[0];
    EXPECT_EQ(after.name, "Espresso");
    EXPECT_EQ(after.minutes, 3);
    EXPECT_EQ(after.emoji, "🫖");
    // Saving replaces the record. It gets a new non-empty id and loses its notes and completion
    // time, but keeps its subtask. The other step stays as it was, and the provider publishes
    // exactly once.
    EXPECT_TRUE(after.id && after.id != before->id);
    EXPECT_EQ(after.notes, "");
    EXPECT_FALSE(after.completedAt);
    ASSERT_TRUE(after.subtasks);
    EXPECT_EQ(after.subtasks->size(), 1u);
    EXPECT_EQ((*steps.steps)[1]->id, "id1");
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(functions->calls.isEmpty()); // only new steps ask for an emoji
}

TEST_F(CreateStepScreenTest, ANewStepIsAppendedAndGetsItsEmojiWhenTheAnswerArrives)
{
    // Holding keeps the scripted answer back until the gate opens, so the test can inspect the
    // step before its emoji arrives.
    functions->hold = true;
    functions->answer = [](const QString &, const ValueMap &) { return ScriptedFunctions::answerWith(R"({"emoji":"🧺"})"); };
    QSignalSpy published(&steps, &SelectRoutineProvider::changed);
    auto *state = open(creating(true), true);
    state->setName("Do the laundry");
    state->save();

    ASSERT_EQ(steps.steps->size(), 3u);
    const RoutineStepPtr added = steps.steps->back();
    EXPECT_EQ(added->name, "Do the laundry");
    EXPECT_EQ(added->emoji, "");
    EXPECT_EQ(published.count(), 1);
    ASSERT_EQ(functions->calls.size(), 1);
    EXPECT_EQ(functions->calls[0].request, (ValueMap {{"stepName", "Do the laundry"}}));
    // Saving from a picker closes the picker as well.
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});

    // Opening the gate releases the held answer. After events settle, the same appended step holds
    // the emoji and the provider has published a second time.
    emit functions->gate.opened();
    settleEvents();
    EXPECT_EQ(added->emoji, "🧺");
    EXPECT_EQ(published.count(), 2);
}

TEST_F(CreateStepScreenTest, AFailedEmojiRequestLeavesTheNewStepWithoutEmoji)
{
    // No answer is scripted in this test. The test expects the new step to stay appended with an
    // empty emoji.
    auto *state = open(creating());
    state->setName("Pack the bag");
    state->save();
    settleEvents();
    EXPECT_EQ(steps.steps->back()->emoji, "");
    EXPECT_EQ(steps.steps->size(), 3u);
}

TEST_F(CreateStepScreenTest, DeleteStepRemovesAnExistingStepAndClosesOnlyTheEditor)
{
    auto *state = open(editing(0), true);
    // Index 0 is removed, leaving the step with id1. Only the editor sheet closes, so the picker
    // beneath it stays.
    state->deleteStep();
    ASSERT_EQ(steps.steps->size(), 1u);
    EXPECT_EQ((*steps.steps)[0]->id, "id1");
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", "Pick Step"}));

    // A new step's position is past the end: nothing to remove.
    QSignalSpy published(&steps, &SelectRoutineProvider::changed);
    // With one step left, the new step is number 2, so its position is 1, which equals the list
    // size. Even with closePicker set, the picker route stays.
    open(creating(true))->deleteStep();
    EXPECT_EQ(steps.steps->size(), 1u);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", "Pick Step"}));
}

TEST_F(CreateStepScreenTest, AISupportAsksForTheDisclaimerFirstAndKeepsTheSubtasksForSaving)
{
    auto *state = open(editing(0));
    // The stored subtask list is kept to prove the editor changes a copy, not the stored list.
    const Subtasks original = (*steps.steps)[0]->subtasks;
    // No acceptance has been stored yet, so the test expects AI support to show the disclaimer
    // route first.
    state->runAISupport();
    settleEvents();
    EXPECT_EQ(nav->topName(), AISupport::kDisclaimerRoute);

    // A fresh DisclaimerScreenState accepts, which stores the acceptance and moves on to the
    // breakdown route.
    DisclaimerScreenState().accept();
    settleEvents();
    EXPECT_TRUE(acceptedDisclaimer());
    ASSERT_EQ(nav->topName(), AISupport::kBreakdownRoute);
    // The breakdown works on the editor's copy of the step's subtasks.
    ASSERT_EQ(subtasks.subtasks->size(), 1u);
    EXPECT_EQ((*subtasks.subtasks)[0]->name, "Grind the beans");
    (*subtasks.subtasks)[0]->name = "Weigh the beans";
    subtasks.subtasks->push_back(std::make_shared<Subtask>(Subtask {"Boil water", {}, {}}));
    // Popping the breakdown returns its list to the editor, which now counts two subtasks.
    nav->pop();
    settleEvents();

    EXPECT_EQ(state->subtaskCount(), 2);
    EXPECT_EQ((*original)[0]->name, "Grind the beans"); // nothing reaches the list before saving
    EXPECT_EQ(original->size(), 1u);
    // Only saving writes the edited copy back into the step.
    state->save();
    EXPECT_EQ((*steps.steps)[0]->subtasks->size(), 2u);
    EXPECT_EQ((*(*steps.steps)[0]->subtasks)[0]->name, "Weigh the beans");
}

TEST_F(CreateStepScreenTest, DeclinedDisclaimerOrDismissedEditorChangesNothing)
{
    auto *state = open(editing(0));
    state->runAISupport();
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kDisclaimerRoute);
    // Dismissing the disclaimer sheet counts as declining. Nothing is stored, the editor is back
    // on top, and its subtask count is unchanged.
    nav->dismissSheet();
    settleEvents();
    EXPECT_FALSE(acceptedDisclaimer());
    EXPECT_EQ(nav->topName(), CreateStepScreenState::kRouteName);
    EXPECT_EQ(state->subtaskCount(), 1);

    // With the disclaimer accepted the breakdown opens at once; dismissing the
    // editor afterwards discards the subtasks it produced.
    run(Database::writeUserData({{"acceptedDisclaimer", true}}));
    state->runAISupport();
    settleEvents();
    ASSERT_EQ(nav->topName(), AISupport::kBreakdownRoute);
    // Clearing the breakdown's list empties the editor's copy once the breakdown is popped.
    // Dismissing the editor then drops that copy, so the stored step keeps its one subtask and
    // only Home remains.
    subtasks.subtasks->clear();
    nav->pop();
    settleEvents();
    EXPECT_EQ(state->subtaskCount(), 0);
    nav->dismissSheet();
    settleEvents();
    EXPECT_EQ((*steps.steps)[0]->subtasks->size(), 1u);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(CreateStepScreenTest, PickingAnEmojiSetsItClosesThePickerAndRemembersIt)
{
    auto *editor = open(editing(0));
    editor->openEmojiPicker();
    // Opening the emoji picker pushes its own route above the editor.
    ASSERT_EQ(nav->topName(), CreateStepScreenState::kPickerRouteName);
    EmojiPickerState picker;
    // The receiver is the editor that gets the picked emoji.
    picker.setReceiver(editor);
    // With no recents, the empty text reads "No Recents". A query that matches nothing switches it
    // to "No results".
    EXPECT_EQ(picker.emptyText(), "No Recents");
    EXPECT_TRUE(picker.recentEmojis().isEmpty());

    picker.setQuery("shower");
    ASSERT_FALSE(picker.emojis().isEmpty());
    EXPECT_EQ(picker.emojis().first(), "🚿");
    picker.setQuery("zzzqx");
    EXPECT_EQ(picker.emptyText(), "No results");
    picker.setQuery("");
    // Setting a skin tone changes the variants in the list; the test checks one toned hand emoji.
    picker.setSkinTone(5);
    EXPECT_TRUE(picker.emojis().contains("👋🏿"));

    // Picking sets the editor's emoji and pops the picker route.
    picker.pick("🛁");
    EXPECT_EQ(editor->emoji(), "🛁");
    EXPECT_EQ(nav->topName(), CreateStepScreenState::kRouteName);
    // New picker instances see the pick as a recent, so the recents outlive a single picker. Once
    // recents exist, the empty text is blank.
    EXPECT_EQ(EmojiPickerState().recentEmojis(), QStringList {"🛁"});
    EXPECT_EQ(EmojiPickerState().emptyText(), "");
}

TEST_F(CreateStepScreenTest, TheSheetShowsTheStepAndForwardsTaps)
{
    // The state is bound to a standalone QML load rather than to the navigation, so only the
    // sheet's bindings and taps are tested.
    CreateStepScreenState state(editing(1), &steps, &subtasks);
    QmlFixture fixture;
    fixture.load("CreateStepScreen", {{"state", QVariant::fromValue<QObject *>(&state)}});
    // The step at index 1 is "Step 2" with zero minutes, so the title, the name and the hint all
    // read "Step 2" and the no-time switch starts checked.
    EXPECT_EQ(fixture.text("stepTitle"), "Step 2");
    EXPECT_EQ(fixture.find("stepNameField")->property("text").toString(), "Step 2");
    EXPECT_EQ(fixture.find("stepNameField")->property("placeholderText").toString(), "Step 2");
    EXPECT_TRUE(fixture.find("emojiTile")->isVisible());
    EXPECT_EQ(fixture.text("emojiTileEmoji"), "☕");
    EXPECT_TRUE(fixture.find("noExplicitTimeSwitch")->property("checked").toBool());
    // Tapping the switch reaches the state, which then has an explicit time, and the switch's
    // checked property follows.
    fixture.tap("noExplicitTimeSwitch");
    EXPECT_TRUE(state.explicitTime());
    EXPECT_FALSE(fixture.find("noExplicitTimeSwitch")->property("checked").toBool());

    // A new step has no emoji, so the emoji tile is hidden, and the wheel's index 15 matches the
    // default of 15 minutes.
    CreateStepScreenState fresh(creating(), &steps, &subtasks);
    QmlFixture other;
    other.load("CreateStepScreen", {{"state", QVariant::fromValue<QObject *>(&fresh)}});
    EXPECT_FALSE(other.find("emojiTile")->isVisible());
    EXPECT_EQ(other.find("stepNameField")->property("placeholderText").toString(), "Step 3");
    EXPECT_EQ(other.find("minuteWheel")->property("currentIndex").toInt(), 15);
}

// The editor from the keyboard alone: Tab into the name field and type, Tab
// to the minute wheel and turn it with the arrows, Tab to the save button and
// press Enter; Escape closes an editor without saving.
TEST_F(CreateStepScreenTest, AStepIsMadeWithTheKeyboardAlone)
{
    // Tabs until the focus is in the named item (a wheel hands it to its current value).
    auto tabTo = [](QQuickWindow *window, const QString &name) {
        // Up to 20 tabs are tried. Each round walks up from the focused item through its parents,
        // so focus held by a child of the named item also counts.
        for (int i = 0; i < 20; ++i) {
            for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem())
                if (item->objectName() == name)
                    return true;
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return false;
    };
    auto *state = open(creating());
    QmlFixture fixture;
    // Loading the RouteStack shows the live navigation, including the sheet opened just before.
    fixture.loadInline("RouteStack { anchors.fill: parent }");
    QQuickWindow *window = fixture.window();
    window->requestActivate();
    // Settling lets the window become active and the sheet appear before any keys are sent.
    fixture.settle(300);
    ASSERT_TRUE(tabTo(window, "stepNameField"));
    for (const char c : {'t', 'e', 'a'})
        QTest::keyClick(window, c);
    ASSERT_TRUE(tabTo(window, "minuteWheel"));
    // The wheel starts at the default 15; right, right, left leaves it at 16.
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Left);
    fixture.settle(20);
    EXPECT_EQ(state->minutes(), 16);
    ASSERT_TRUE(tabTo(window, "saveStepButton"));
    // Return on the save button appends "tea" with 16 minutes and closes the sheet.
    QTest::keyClick(window, Qt::Key_Return);
    fixture.settle(300);
    ASSERT_EQ(steps.steps->size(), 3u);
    EXPECT_EQ(steps.steps->back()->name, "tea");
    EXPECT_EQ(steps.steps->back()->minutes, 16);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});

    open(editing(0));
    fixture.settle(300);
    ASSERT_TRUE(tabTo(window, "stepNameField"));
    // The typed x is not saved: Escape closes the editor, and the stored name stays "Step 1".
    QTest::keyClick(window, 'x');
    QTest::keyClick(window, Qt::Key_Escape);
    fixture.settle(300);
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ((*steps.steps)[0]->name, "Step 1");
}

} // namespace
