// The routine editor: its limits, what creating and saving write to the store
// and the notification schedule, deleting, the onboarding path, and the page in
// a real scene opened with the properties its callers pass.
#include "AuthoringTest.h"

#include "support/QmlFixture.h"

#include "authoring/CreateRoutineScreenState.h"
#include "authoring/CreateStepScreenState.h"
#include "authoring/RatingPromptHook.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"

#include <QDateTime>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

using namespace dayloom;
using namespace dayloom::test;

namespace {

class CreateRoutineScreenTest : public AuthoringTest {
protected:
    void SetUp() override
    {
        AuthoringTest::SetUp();
        // The fixed clock pins the creation date and the default reminder time, which becomes
        // 07:45 when a time is first added.
        setNow(2024, 3, 5, 7, 45); // a Tuesday
        // Resetting here and in TearDown keeps flags set by one test, such as the rating or
        // library flag, out of the next.
        Singleton::reset();
        // A new routine asks for its reminder before the editor moves on; these
        // tests answer "not now", as "Don't remind me" does.
        QObject::connect(nav.get(), &QAbstractItemModel::rowsInserted, &answerer, [this] {
            // rowsInserted fires on every push, so only the Reminder Prompt route is answered.
            if (nav->topName() != QLatin1String("Reminder Prompt"))
                return;
            ++reminderPrompts;
            // The pop is queued with a zero-delay timer, so it runs after the push has finished
            // and not inside the model's insert signal.
            QTimer::singleShot(0, nav.get(), [this] { nav->pop(); });
        });
    }
    // The answerer is the connection's context object, so the connection ends when the fixture
    // does.
    QObject answerer;
    int reminderPrompts = 0;

    void TearDown() override
    {
        // The hook is cleared because tests install lambdas that capture their own locals, which
        // are gone once the test ends.
        RatingPromptHook::install(nullptr);
        Singleton::reset();
        AuthoringTest::TearDown();
    }
    static RoutineStepPtr step(const QString &name, int minutes)
    {
        RoutineStep s;
        s.name = name;
        s.minutes = minutes;
        s.emoji = QStringLiteral("🧘");
        // Ids are the name plus "-id", so two steps with different names never share an id.
        s.id = name + QStringLiteral("-id");
        return makeStep(s);
    }
    void holdSteps(int count)
    {
        StepList list;
        // The steps are named Step 1 to Step count, five minutes each.
        for (int i = 0; i < count; ++i)
            list.push_back(step(QStringLiteral("Step %1").arg(i + 1), 5));
        steps.setSteps(makeSteps(std::move(list)));
    }
    std::vector<Routine> storedRoutines() { return run(Database::getRoutines()); }
    // A routine stored for the user, as the detail screen would hand it over.
    Routine storedRoutine(const QString &name, QStringList weekdays, std::int64_t notificationId = 3)
    {
        // The routine has two steps, notification id 3 by default and a 07:00 start. Storing it
        // schedules its weekday reminders, as the tests below check.
        Routine r = routine(name, 2, std::move(weekdays));
        r.notificationId = notificationId;
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2022, 1, 1, 7, 0));
        run(Database::createRoutine(r, false));
        return r;
    }
    // The stack as the detail screen leaves it: [Home, Routine, Create routine].
    CreateRoutineScreenState *openEditor(const Routine &r)
    {
        // Placeholder pages stand in for the detail screen and the editor. shown() then loads the
        // routine into the state's form.
        nav->push("Routine", "ControlsGallery", {}, Transition::None);
        nav->push(CreateRoutineScreenState::kRouteName, "ControlsGallery", {}, Transition::None);
        // The brace values match routeProperties(true, r, false): the editor opens in edit mode on
        // this routine.
        auto *state = new CreateRoutineScreenState({true, r, false}, &steps, nav.get());
        state->shown();
        return state;
    }
    std::vector<std::int64_t> scheduledIds()
    {
        std::vector<std::int64_t> ids;
        // The ids of every pending notification, compared against reminderId values below.
        for (const ScheduledNotification &n : center().listScheduled())
            ids.push_back(n.content.id);
        return ids;
    }
};

TEST_F(CreateRoutineScreenTest, NameIsCutAtThirtyFiveCharacters)
{
    CreateRoutineScreenState state({}, &steps);
    // Thirty-six characters are cut to thirty-five.
    state.setName(QString(36, QChar('a')));
    EXPECT_EQ(state.name(), QString(35, QChar('a')));
    state.setName(QStringLiteral("Morning"));
    EXPECT_EQ(state.name(), "Morning");
}

TEST_F(CreateRoutineScreenTest, ThePlusButtonGoesAtFiftyTwoSteps)
{
    CreateRoutineScreenState state({}, &steps);
    holdSteps(51);
    EXPECT_TRUE(state.canAddStep());
    EXPECT_EQ(state.stepCountText(), "51 steps");
    holdSteps(52);
    // Fifty-one steps still allow adding. At fifty-two the button goes, and addStep() pushes
    // nothing.
    EXPECT_FALSE(state.canAddStep());
    state.addStep();
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ(state.stepModel()->count(), 52);
}

TEST_F(CreateRoutineScreenTest, HeaderTotalsTheHeldSteps)
{
    CreateRoutineScreenState state({}, &steps);
    steps.setSteps(makeSteps({step("Stretch", 50), step("Shower", 25)}));
    // The total is 50 + 25 = 75 minutes, shown as "01:15h" over "overall".
    EXPECT_EQ(state.durationText(), "01:15h\noverall");
    EXPECT_EQ(state.title(), "Create");
    EXPECT_EQ(state.saveText(), "CREATE ROUTINE");
    EXPECT_FALSE(state.canDelete());
}

// A blank routine saved with the days untouched, with and without Flexible.
class CreateBlankRoutine : public CreateRoutineScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CreateBlankRoutine, StoresTheNewRoutineAndGoesHome)
{
    const bool flexible = GetParam();
    // The stored routine uses notification id 3, so the new one is expected to take 4.
    storedRoutine("Evening", {"Monday"}, 3);
    CreateRoutineScreenState state({}, &steps);
    state.setName(QStringLiteral("Morning"));
    steps.setSteps(makeSteps({step("Stretch", 10), step("Shower", 15)}));
    state.setFlexible(flexible);
    run(state.runSave());

    const std::vector<Routine> all = storedRoutines();
    ASSERT_EQ(all.size(), 2u);
    // The store's order is not relied on, so the new routine is found by its name.
    const Routine &r = all[0].name == "Morning" ? all[0] : all[1];
    // Flexible stores an empty list. Otherwise, leaving the days untouched stores all seven
    // English day names.
    EXPECT_EQ(r.weekdays, flexible ? QStringList() : DateHelper::englishDayNames());
    // The minutes are 10 + 15 = 25 from the held steps.
    EXPECT_EQ(r.minutes, 25);
    ASSERT_EQ(r.steps->size(), 2u);
    EXPECT_EQ(r.steps->at(1)->name, "Shower");
    EXPECT_EQ(r.notificationId, 4);
    EXPECT_TRUE(r.confirmStepDone);
    EXPECT_FALSE(r.startTime.has_value());
    EXPECT_FALSE(r.trigger.has_value());
    EXPECT_EQ(r.overallCompletions, 0);
    EXPECT_EQ(r.creationDate, Timestamp::fromLocal(Clock::now()));
    EXPECT_FALSE(state.loading());
    // The answerer saw exactly one reminder prompt and popped it, so the save could go on to Home.
    EXPECT_EQ(reminderPrompts, 1);
    // Home for the account, with the rating wish.
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    // The Home route's properties carry the shell state, which is asked for the rating.
    const QObject *shell =
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->property("askForRating").toBool());
}

INSTANTIATE_TEST_SUITE_P(Days, CreateBlankRoutine, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Flexible" : "AllWeekdays"; });

TEST_F(CreateRoutineScreenTest, APrefilledRoutineKeepsItsTriggerAndTime)
{
    // The routine is prefilled and not editing. It has a trigger, an 18:30 time and only Friday.
    Routine imported = routine("Imported", 1, {"Friday"});
    imported.trigger = QStringLiteral("Coming home");
    imported.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2022, 1, 1, 18, 30));
    CreateRoutineScreenState state({false, imported, false}, &steps);
    state.shown();
    EXPECT_EQ(state.name(), "Imported");
    run(state.runSave());
    const std::vector<Routine> all = storedRoutines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].trigger, std::optional<QString>("Coming home"));
    ASSERT_TRUE(all[0].startTime.has_value());
    EXPECT_EQ(all[0].startTime->toLocal().hour(), 18);
    EXPECT_EQ(all[0].weekdays, QStringList {"Friday"});
    // Its weekly reminder is scheduled at once.
    EXPECT_TRUE(center().find(NotificationService::reminderId(all[0].notificationId, 5)).has_value());
}

// The first routine of onboarding: the account moves on, the great-job screen
// replaces the stack, and the rating prompt is asked for only under its flag.
class OnboardingCreate : public CreateRoutineScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OnboardingCreate, LeadsToGreatJob)
{
    Singleton::instance().onboardingRatingPrompt = GetParam();
    QStringList asked;
    // The hook records each location it is asked from, so the test can check whether and where the
    // prompt was requested.
    RatingPromptHook::install([&asked](const QString &location) { asked << location; });
    // The creation runs on the onboarding path with no routine handed over.
    CreateRoutineScreenState state({false, std::nullopt, true}, &steps);
    state.setName(QStringLiteral("First"));
    run(state.runSave());
    // Saving moves the account's onboarding step on to 2.
    EXPECT_EQ(run(Database::getAccount())->onboardingStep, 2);
    EXPECT_EQ(nav->routeNames(), QStringList {"Great Job"});
    EXPECT_EQ(asked, GetParam() ? QStringList {"Great job screen"} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(RatingFlag, OnboardingCreate, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "PromptOn" : "PromptOff"; });

TEST_F(CreateRoutineScreenTest, NoRatingPromptOnTheSantaDate)
{
    // Apart from this date the setup is the PromptOn case, yet no prompt is asked.
    setNow(2024, 1, 7, 9, 0);
    Singleton::instance().onboardingRatingPrompt = true;
    bool asked = false;
    RatingPromptHook::install([&asked](const QString &) { asked = true; });
    CreateRoutineScreenState state({false, std::nullopt, true}, &steps);
    run(state.runSave());
    EXPECT_EQ(nav->routeNames(), QStringList {"Great Job"});
    EXPECT_FALSE(asked);
}

TEST_F(CreateRoutineScreenTest, AFlexibleRoutineOpensWithNoDayAndKeepsItsEmptyList)
{
    // An empty weekday list is how a flexible routine is stored.
    Routine r = storedRoutine("Whenever", {});
    r.shareLink = QStringLiteral("https://example.test/abc");
    r.emoji = QStringLiteral("🌙");
    r.voiceReminders = {"half"};
    r.completions = {Timestamp {1700000000, 0}};
    run(Database::editRoutine(r, false));
    CreateRoutineScreenState *state = openEditor(r);
    // The state reports not flexible, yet the empty list survives the save instead of becoming all
    // seven days.
    EXPECT_FALSE(state->flexible());
    EXPECT_TRUE(state->weekdays().isEmpty());
    EXPECT_EQ(state->title(), "Edit");
    EXPECT_EQ(state->saveText(), "SAVE CHANGES");
    EXPECT_TRUE(state->canDelete());
    run(state->runSave());

    const std::vector<Routine> all = storedRoutines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].weekdays.isEmpty());
    EXPECT_EQ(all[0].id, r.id);
    EXPECT_EQ(all[0].notificationId, r.notificationId);
    EXPECT_EQ(all[0].voiceReminders, QStringList {"half"});
    EXPECT_EQ(all[0].completions.size(), 1u);
    EXPECT_FALSE(all[0].shareLink.has_value()); // the next share makes a new link
    // Saving also clears the emoji, leaving it as "".
    EXPECT_EQ(all[0].emoji, "");
    // In edit mode the editor pops back to the routine page instead of going Home.
    EXPECT_EQ(nav->routeNames(), (QStringList {"Home", "Routine"}));
}

TEST_F(CreateRoutineScreenTest, NoReminderClearsTheTimeAndTheSchedule)
{
    Routine r = storedRoutine("Morning", {"Tuesday", "Wednesday"});
    const std::int64_t tuesday = NotificationService::reminderId(r.notificationId, 2);
    ASSERT_TRUE(center().find(tuesday).has_value());
    CreateRoutineScreenState *state = openEditor(r);
    EXPECT_EQ(state->startTimeText(), "07:00");

    nav->showSheet("Set Reminder", "ControlsGallery");
    // Choosing a time updates the text but keeps the sheet open. An empty value clears the time
    // and closes the sheet.
    state->reminderChanged(QDateTime(QDate(2022, 1, 1), QTime(6, 15)));
    EXPECT_EQ(state->startTimeText(), "06:15");
    EXPECT_EQ(nav->topName(), "Set Reminder"); // a time keeps the sheet open
    state->reminderChanged(QVariant());
    EXPECT_FALSE(state->hasStartTime());
    EXPECT_EQ(state->startTimeText(), "Add time");
    EXPECT_EQ(nav->topName(), CreateRoutineScreenState::kRouteName);

    run(state->runSave());
    deliver();
    const std::vector<Routine> all = storedRoutines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FALSE(all[0].startTime.has_value());
    // Once the save is delivered, the Tuesday reminder is gone from the schedule.
    EXPECT_FALSE(center().find(tuesday).has_value());
}

TEST_F(CreateRoutineScreenTest, AddingATimeStartsAtNowAndSchedulesOnSave)
{
    Routine r = storedRoutine("Evening", {"Thursday"});
    // The time is removed from the store, so nothing is scheduled before the editor opens.
    r.startTime.reset();
    run(Database::editRoutine(r, false));
    deliver();
    ASSERT_TRUE(scheduledIds().empty());
    CreateRoutineScreenState *state = openEditor(r);
    EXPECT_EQ(state->startTimeText(), "Add time");
    // Opening the reminder with no time takes the fixed clock's 07:45 as the starting value.
    state->openReminder();
    EXPECT_EQ(state->startTimeText(), "07:45");
    state->reminderChanged(QDateTime(QDate(2022, 1, 1), QTime(21, 0)));
    run(state->runSave());
    deliver();
    // The Thursday reminder, day 4, exists only after the save with the new time.
    const auto thursday = center().find(NotificationService::reminderId(r.notificationId, 4));
    ASSERT_TRUE(thursday.has_value());
}

TEST_F(CreateRoutineScreenTest, TriggerIsSetAndRemovedThroughTheTriggerEditor)
{
    Routine r = storedRoutine("Morning", {"Monday"});
    CreateRoutineScreenState *state = openEditor(r);
    EXPECT_EQ(state->triggerText(), "Add trigger");
    nav->showSheet("Add Trigger", "ControlsGallery");
    state->triggerChosen(QStringLiteral("Waking up"));
    EXPECT_EQ(state->triggerText(), "Waking up");
    EXPECT_EQ(nav->topName(), CreateRoutineScreenState::kRouteName);
    run(state->runSave());
    EXPECT_EQ(storedRoutines()[0].trigger, std::optional<QString>("Waking up"));

    CreateRoutineScreenState *again = openEditor(storedRoutines()[0]);
    // An empty value removes the trigger, and the next save stores none.
    again->triggerChosen(QVariant());
    EXPECT_FALSE(again->hasTrigger());
    run(again->runSave());
    EXPECT_FALSE(storedRoutines()[0].trigger.has_value());
}

TEST_F(CreateRoutineScreenTest, DeletingLeavesNothingStoredOrScheduled)
{
    Routine keep = storedRoutine("Keep", {"Monday"}, 7);
    Routine r = storedRoutine("Morning", {"Monday", "Tuesday", "Sunday"});
    // The schedule holds four reminders: Keep's Monday (id 7) plus the three days of the routine
    // (id 3).
    ASSERT_EQ(scheduledIds().size(), 4u);
    CreateRoutineScreenState *state = openEditor(r);
    // askDelete only shows the Confirm sheet. The deletion itself runs in runDelete.
    state->askDelete();
    EXPECT_EQ(nav->topName(), "Confirm");
    run(state->runDelete());
    deliver();

    const std::vector<Routine> all = storedRoutines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "Keep");
    // Only Keep's Monday reminder is left, so the deletion cancelled all three of the deleted
    // routine's reminders.
    EXPECT_EQ(scheduledIds(), std::vector<std::int64_t> {NotificationService::reminderId(keep.notificationId, 1)});
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(CreateRoutineScreenTest, DroppingACardReordersTheHeldSteps)
{
    CreateRoutineScreenState state({}, &steps);
    steps.setSteps(makeSteps({step("A", 1), step("B", 2), step("C", 3)}));
    // The held steps reorder to B, C, A, and the card model follows the holder in the same order.
    state.moveStep(0, 2);
    QStringList order;
    for (const RoutineStepPtr &s : *steps.steps)
        order << s->name;
    EXPECT_EQ(order, (QStringList {"B", "C", "A"}));
    QStringList cards;
    for (int i = 0; i < state.stepModel()->count(); ++i)
        cards << state.stepModel()->card(i)->name();
    EXPECT_EQ(cards, order);
    // With three steps, index 3 is out of range, so nothing moves.
    state.moveStep(0, 3); // out of range: nothing
    EXPECT_EQ(steps.steps->front()->name, "B");
}

TEST_F(CreateRoutineScreenTest, TheStepPickerFollowsTheLibraryFlag)
{
    CreateRoutineScreenState state({}, &steps);
    state.setName(QStringLiteral("Study Routine"));
    holdSteps(2);
    // With the flag off, the old picker opens. nextStep is 3, one past the two held steps.
    state.addStep();
    EXPECT_EQ(nav->topName(), "Pick Step");
    auto props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    EXPECT_EQ(nav->data(nav->index(nav->rowCount() - 1), Navigator::SourceRole).toUrl().fileName(), "OldPickStepScreen.qml");
    EXPECT_EQ(props.value("nextStep").toInt(), 3);
    nav->pop();
    // With the library flag on, the new picker opens and also gets the routine name.
    Singleton::instance().stepCreationLibrary = true;
    state.addStep();
    props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    EXPECT_EQ(nav->data(nav->index(nav->rowCount() - 1), Navigator::SourceRole).toUrl().fileName(), "PickStepScreen.qml");
    EXPECT_EQ(props.value("routineName").toString(), "Study Routine");
}

// The page as the detail screen opens it: the routine handed over as a
// property reaches the form, and only editing shows trigger, reminder and trash.
TEST_F(CreateRoutineScreenTest, ThePageShowsTheRowsOfItsMode)
{
    Routine r = routine("Morning", 2, {"Monday", "Friday"});
    r.trigger = QStringLiteral("Waking up");
    QmlFixture fixture;
    // The route properties become the page's initial properties, as they are when a caller opens
    // the page.
    QQuickItem *page = fixture.load("CreateRoutineScreen", CreateRoutineScreenState::routeProperties(true, r, false));
    fixture.settle(20);
    auto *state = page->property("state").value<CreateRoutineScreenState *>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(fixture.find("routineNameField")->property("text").toString(), "Morning");
    EXPECT_EQ(fixture.text("routineEditorTitle"), "Edit");
    EXPECT_TRUE(fixture.find("triggerButton")->isVisible());
    EXPECT_TRUE(fixture.find("reminderButton")->isVisible());
    EXPECT_TRUE(fixture.find("deleteRoutineButton")->isVisible());
    EXPECT_EQ(fixture.find("daysSelect")->property("selection").toStringList(), (QStringList {"Monday", "Friday"}));
    EXPECT_EQ(fixture.findAll("stepArea").size(), 2);
    // Tapping the first day option toggles Monday off, leaving Friday.
    fixture.tap("multiOption0");
    EXPECT_EQ(state->weekdays(), (QStringList {"Friday"}));

    QmlFixture creating;
    // In create mode the trigger, reminder and delete rows are hidden.
    creating.load("CreateRoutineScreen", CreateRoutineScreenState::routeProperties(false, std::nullopt, false));
    EXPECT_FALSE(creating.find("triggerButton")->isVisible());
    EXPECT_FALSE(creating.find("reminderButton")->isVisible());
    EXPECT_FALSE(creating.find("deleteRoutineButton")->isVisible());
    EXPECT_EQ(creating.text("routineEditorTitle"), "Create");
}

// The gesture on the page: a card held past 400 ms follows the pointer and
// lands where it is dropped; a short tap opens the step editor instead.
TEST_F(CreateRoutineScreenTest, AHeldCardIsDraggedToANewPlace)
{
    steps.setSteps(makeSteps({step("A", 1), step("B", 2), step("C", 3)}));
    QmlFixture fixture;
    fixture.load("CreateRoutineScreen", CreateRoutineScreenState::routeProperties(false, std::nullopt, false));
    fixture.settle(50);
    QQuickItem *first = fixture.find("routineStep0");
    QQuickItem *third = fixture.find("routineStep2");
    ASSERT_TRUE(first && third);
    const QPoint from = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
    // The target is 10 px below the third card's centre, so the drop lands past its middle.
    const QPoint to = third->mapToScene(QPointF(third->width() / 2, third->height() / 2 + 10)).toPoint();
    QTest::mousePress(fixture.window(), Qt::LeftButton, Qt::NoModifier, from);
    // Waiting 500 ms keeps the press past the 400 ms hold before the pointer starts to move.
    fixture.settle(500);
    // Ten moves of 10 ms each carry the pointer from the first card to the target.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(fixture.window(), from + (to - from) * i / 10, 10);
    QTest::mouseRelease(fixture.window(), Qt::LeftButton, Qt::NoModifier, to, 10);
    fixture.settle(300);
    QStringList order;
    for (const RoutineStepPtr &s : *steps.steps)
        order << s->name;
    // A was dropped at the end, giving the same order as moveStep(0, 2).
    EXPECT_EQ(order, (QStringList {"B", "C", "A"}));

    // A short tap on the card now first, B, opens the step editor on B, titled "Step 1".
    fixture.tap("routineStep0");
    EXPECT_EQ(nav->topName(), CreateStepScreenState::kRouteName);
    auto *editor = qobject_cast<CreateStepScreenState *>(
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->name(), "B");
    EXPECT_EQ(editor->title(), "Step 1");
}

} // namespace
