// A routine made the way a user makes one: the home shell's plus button, a
// library template, two picked steps, and "CREATE ROUTINE".
#include "HomeTest.h"

#include "model/DateHelper.h"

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
