// A routine made the way a user makes one: the home shell's plus button, a
// library template, two picked steps, "CREATE ROUTINE", and no reminder.
#include "HomeTest.h"

#include "model/DateHelper.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"
#include "runner/CompleteRoutineScreenState.h"

using namespace dayloom;
using namespace dayloom::test;

namespace {

TEST_F(HomeTest, ARoutineIsCreatedFromATemplateThroughThePlusButton)
{
    openHome();
    ui->tap("createButton");
    ui->settle(400);
    ASSERT_EQ(nav->topName(), "Routine Library");
    ui->tap("libraryCard0"); // "Morning Routine"
    ui->settle(400);
    ASSERT_EQ(nav->topName(), "Suggested steps");
    ui->tap("multiOption5"); // "Stretch"
    ui->tap("multiOption1"); // "Take a shower"
    ui->tap("continueButton");
    ui->settle(400);
    ASSERT_EQ(nav->topName(), "Create routine");
    EXPECT_EQ(ui->text("stepCount"), "2 steps");
    EXPECT_EQ(ui->find("routineNameField")->property("text").toString(), "Morning Routine");
    ui->tap("saveRoutineButton");
    settle(800);
    // A new routine asks for its reminder before the user is back home.
    ASSERT_EQ(nav->topName(), "Reminder Prompt");
    ui->tap("dontRemind");
    settle(800);

    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    ASSERT_EQ(app->routines()->size(), 1u);
    const Routine &made = app->routines()->front();
    EXPECT_EQ(made.name, "Morning Routine");
    ASSERT_EQ(made.steps->size(), 2u);
    EXPECT_EQ(made.steps->at(0)->name, "Stretch");
    EXPECT_EQ(made.steps->at(1)->name, "Take a shower");
    EXPECT_EQ(made.minutes, 25);
    EXPECT_EQ(made.weekdays, DateHelper::englishDayNames());
    EXPECT_TRUE(shell()->askForRating());
}

} // namespace

// One routine's whole life in the app: made from a template with a reminder,
// renamed from its routine screen, run from there, and deleted, after which
// neither the store nor the notification schedule holds anything of it.
TEST_F(HomeTest, ARoutineIsRemindedEditedRunAndDeletedWithoutTrace)
{
    const auto scheduledFor = [](std::int64_t notificationId) {
        QList<std::int64_t> ids;
        for (const ScheduledNotification &n : center().listScheduled())
            for (int day = 1; day <= 7; ++day)
                if (n.content.id == NotificationService::reminderId(notificationId, day))
                    ids << n.content.id;
        return ids;
    };
    // Waits, drawing the scene, until the route on top is `name` and the
    // screens it replaced have played their exit and gone.
    const auto reaches = [this](const QString &name) {
        for (int i = 0; i < 60 && nav->topName() != name; ++i)
            settle(25);
        settle(400);
        return nav->topName() == name;
    };
    openHome();
    ui->tap("createButton");
    ASSERT_TRUE(reaches("Routine Library"));
    ui->tap("libraryCard0"); // "Morning Routine"
    ASSERT_TRUE(reaches("Suggested steps"));
    ui->tap("multiOption5"); // "Stretch"
    ui->tap("continueButton");
    ASSERT_TRUE(reaches("Create routine"));
    ui->tap("saveRoutineButton");
    ASSERT_TRUE(reaches("Reminder Prompt"));
    ui->tap("setReminder"); // the wheel starts at the current time, 07:45
    ASSERT_TRUE(reaches("Home"));
    settle(100);

    ASSERT_EQ(app->routines()->size(), 1u);
    Routine made = app->routines()->front();
    ASSERT_TRUE(made.startTime.has_value());
    EXPECT_EQ(made.startTime->toLocal().hour(), 7);
    EXPECT_EQ(made.startTime->toLocal().minute(), 45);
    EXPECT_EQ(scheduledFor(made.notificationId).size(), 7) << "a reminder on every day of the week";

    // Its routine screen, then the editor: a new name.
    ui->tap(findIn(today("prioRoutineCard"), "routineName"));
    ASSERT_TRUE(reaches("Routine"));
    ui->tap("editRoutine");
    ASSERT_TRUE(reaches("Create routine"));
    QQuickItem *name = ui->find("routineNameField");
    ASSERT_NE(name, nullptr);
    name->forceActiveFocus();
    name->setProperty("text", QString());
    for (const char c : std::string("Sunrise"))
        QTest::keyClick(ui->window(), c);
    ui->tap("saveRoutineButton");
    ASSERT_TRUE(reaches("Routine"));
    settle(100);
    EXPECT_EQ(app->routines()->front().name, "Sunrise");
    EXPECT_EQ(scheduledFor(made.notificationId).size(), 7) << "saving keeps the reminder";

    // "START TIMER MODE" runs the routine's steps.
    ui->tap("startTimerMode");
    ASSERT_TRUE(reaches(CompleteRoutineScreenState::kRouteName));
    auto *running = qobject_cast<CompleteRoutineScreenState *>(
        nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->routine().name, "Sunrise");
    EXPECT_EQ(running->stepCount(), 1);
    // Cancelled, it leaves the user where the run began.
    ui->tap("closeButton");
    ASSERT_TRUE(reaches("Confirm"));
    ui->tap("confirmButton");
    ASSERT_TRUE(reaches("Routine")) << nav->routeNames().join(", ").toStdString();

    // Deleting from the editor leaves nothing stored or scheduled.
    ui->tap("editRoutine");
    ASSERT_TRUE(reaches("Create routine"));
    ui->tap("deleteRoutineButton");
    ASSERT_TRUE(reaches("Confirm"));
    ui->tap("confirmButton");
    ASSERT_TRUE(reaches("Home"));
    settle(100);
    EXPECT_TRUE(app->routines()->empty());
    EXPECT_TRUE(routineDoc(made).isEmpty());
    EXPECT_TRUE(scheduledFor(made.notificationId).isEmpty());
}
