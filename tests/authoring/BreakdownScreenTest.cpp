// The AI breakdown sheet: the form, generating, the failure banner, the list
// with ticking, reordering, "Delete all" and adding by hand, and the subtask sheet.
#include "AuthoringTest.h"

#include "support/QmlFixture.h"

#include "authoring/BreakdownScreenState.h"
#include "authoring/CreateSubtaskState.h"
#include "model/DateHelper.h"

#include <QQuickItem>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Unlike the shots helper, this one never sets completedAt, so every subtask starts unticked.
SubtaskPtr subtask(const QString &name)
{
    auto s = std::make_shared<Subtask>();
    s->name = name;
    return s;
}

class BreakdownScreenTest : public AuthoringTest {
protected:
    // The sheet as a real scene; its state is the one it made for itself.
    BreakdownScreenState *load(const QString &stepName = "Clean the kitchen")
    {
        // A new fixture replaces any scene from an earlier load in the same test.
        fixture = std::make_unique<QmlFixture>();
        fixture->load("BreakdownScreen", {{"stepName", stepName}});
        // The sheet makes its own state. qobject_cast yields null if the property holds some other
        // object, which the first test asserts against.
        return qobject_cast<BreakdownScreenState *>(fixture->root()->property("state").value<QObject *>());
    }
    QStringList names() const
    {
        QStringList out;
        // Names come from the holder that AuthoringTest installs, in its current order.
        for (const SubtaskPtr &s : *subtasks.subtasks)
            out << s->name;
        return out;
    }
    void answerSteps(const std::string &document)
    {
        // This replaces the default answer, which throws "unavailable". The document is captured
        // by value so it outlives this method.
        functions->answer = [document](const QString &, const ValueMap &) {
            return ScriptedFunctions::answerWith(document);
        };
    }
    std::unique_ptr<QmlFixture> fixture;
};

TEST_F(BreakdownScreenTest, TheFormStartsWithTheStepNameAndMedium)
{
    BreakdownScreenState *state = load();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->listView());
    EXPECT_TRUE(fixture->find("breakdownForm")->isVisible());
    EXPECT_EQ(fixture->find("breakdownNameField")->property("text").toString(), "Clean the kitchen");
    // With nothing chosen the level is Medium. Option index 2 is the third, Hard, matching the
    // third emoji.
    EXPECT_EQ(state->difficulty(), "Medium");
    EXPECT_EQ(state->difficultyEmojis(), (QStringList {"✅", "😅", "😰"}));
    fixture->tap("option2");
    EXPECT_EQ(state->difficulty(), "Hard");
}

TEST_F(BreakdownScreenTest, ExistingSubtasksShowTheListAtOnce)
{
    subtasks.setSubtasks(makeSubtasks({subtask("Wipe the counter")}));
    BreakdownScreenState *state = load();
    EXPECT_TRUE(state->listView());
    EXPECT_TRUE(fixture->find("breakdownList")->isVisible());
    EXPECT_FALSE(fixture->find("breakdownForm")->isVisible());
    EXPECT_EQ(state->rows().value(0).toMap().value("label"), "1. Wipe the counter");
}

TEST_F(BreakdownScreenTest, TappingGenerateTwiceSendsOneRequest)
{
    answerSteps(R"({"steps":[{"name":"Fill the sink"},{"name":"Wipe the counter"}]})");
    // Holding keeps the first call pending. The two taps and the direct generate() below all
    // arrive while a request is in flight.
    functions->hold = true;
    BreakdownScreenState *state = load();
    fixture->tap("option2");
    fixture->tap("progressContent");
    fixture->tap("progressContent");
    state->generate(); // even past the button
    settleEvents();
    ASSERT_EQ(functions->calls.size(), 1);
    // The difficulty is sent in lower case, as "hard", next to the step name from the form.
    EXPECT_EQ(functions->calls[0].request, (ValueMap {{"taskName", "Clean the kitchen"}, {"difficulty", "hard"}}));
    // The flag stays set until the answer arrives.
    EXPECT_TRUE(state->generating());

    // Opening the gate lets the held call return. The events are then processed so the waiting
    // coroutine can go on.
    emit functions->gate.opened();
    settleEvents();
    EXPECT_EQ(names(), (QStringList {"Fill the sink", "Wipe the counter"}));
    EXPECT_TRUE(state->listView());
    EXPECT_FALSE(state->generating());
    EXPECT_TRUE(fixture->find("breakdownList")->isVisible());
}

TEST_F(BreakdownScreenTest, AFailedGenerationShowsTheBannerAndChangesNothing)
{
    BreakdownScreenState *state = load();
    QSignalSpy published(&subtasks, &SubtaskProvider::changed);
    // No answer is scripted, so the call throws and the banner appears instead of the list.
    fixture->tap("progressContent");
    settleEvents();
    EXPECT_EQ(functions->calls.size(), 1);
    EXPECT_TRUE(state->banner()->shown());
    // The banner is drawn over the whole window, from its top edge.
    auto *bannerText = fixture->root()->findChild<QQuickItem *>("errorBannerText");
    ASSERT_TRUE(bannerText);
    EXPECT_EQ(bannerText->window(), fixture->window());
    EXPECT_TRUE(bannerText->isVisible());
    EXPECT_EQ(bannerText->property("text").toString(), "Error: Please try again");
    // A failed call publishes nothing to the holder.
    EXPECT_EQ(published.count(), 0);
    EXPECT_FALSE(state->listView());
    EXPECT_FALSE(state->generating());

    // An empty answer keeps the form, without a message.
    answerSteps(R"({"steps":[]})");
    // A state without a scene is run directly. This checks the empty-steps answer apart from the
    // button.
    BreakdownScreenState quiet;
    run(quiet.runGenerate());
    EXPECT_FALSE(quiet.listView());
    EXPECT_FALSE(quiet.banner()->shown());
}

TEST_F(BreakdownScreenTest, DeleteAllThenAddingByHandLeavesExactlyThatSubtask)
{
    subtasks.setSubtasks(makeSubtasks({subtask("Fill the sink"), subtask("Wipe the counter")}));
    BreakdownScreenState *state = load();
    // Delete all empties the holder but stays in list view.
    fixture->tap("deleteAllButton");
    EXPECT_TRUE(subtasks.subtasks->empty());
    EXPECT_TRUE(state->listView());

    fixture->tap("addSubtaskButton");
    ASSERT_EQ(nav->topName(), BreakdownScreenState::kSubtaskRoute);
    const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    // The subtask sheet gets index 0, because the holder is empty after Delete all.
    EXPECT_EQ(props.value("index"), 0);
    // A returned name closes the sheet and appends a subtask without an id.
    state->editorReturned(QString("Scrub the pan"));
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    ASSERT_EQ(names(), QStringList {"Scrub the pan"});
    EXPECT_FALSE(subtasks.subtasks->front()->id);

    // No name: the sheet closes and nothing is added.
    state->addSubtask();
    state->editorReturned(QVariant());
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ(names(), QStringList {"Scrub the pan"});
}

TEST_F(BreakdownScreenTest, TickingAndReorderingArePublished)
{
    // The clock is fixed so a tick's completedAt can be compared with Clock::now() exactly.
    setNow(2026, 12, 15, 9, 30);
    subtasks.setSubtasks(makeSubtasks({subtask("A"), subtask("B"), subtask("C")}));
    BreakdownScreenState *state = load();
    QSignalSpy published(&subtasks, &SubtaskProvider::changed);

    state->setDone(1, true);
    EXPECT_EQ((*subtasks.subtasks)[1]->completedAt, Clock::now());
    EXPECT_TRUE(state->rows().value(1).toMap().value("done").toBool());
    state->setDone(1, false);
    EXPECT_FALSE((*subtasks.subtasks)[1]->completedAt);

    // Moving 0 to 2 takes A out of A, B, C and puts it last: B, C, A.
    state->move(0, 2);
    EXPECT_EQ(names(), (QStringList {"B", "C", "A"}));
    state->move(0, 7); // out of range: nothing
    // Three changes were published: the tick, the untick and the valid move. The out-of-range move
    // published nothing.
    EXPECT_EQ(published.count(), 3);
    // Labels are one-based: the row at index 2 reads "3. A".
    EXPECT_EQ(state->rows().value(2).toMap().value("label"), "3. A");
}

TEST_F(BreakdownScreenTest, TheListsRowsTickAndOpenTheSubtaskEditor)
{
    subtasks.setSubtasks(makeSubtasks({subtask("A")}));
    load();
    // Settling lets the list create its delegates before they are searched for.
    fixture->settle();
    const QList<QQuickItem *> ticks = fixture->findAll("subtaskCheck");
    ASSERT_EQ(ticks.size(), 1);
    fixture->tap(ticks.first());
    // No fixed clock is set here, so the check is only that the tick is dated today.
    EXPECT_TRUE(DateHelper::isToday(subtasks.subtasks->front()->completedAt));

    fixture->settle();
    // Tapping a row opens the subtask sheet with that row's name filled in.
    fixture->tap("subtaskRow0");
    EXPECT_EQ(nav->topName(), BreakdownScreenState::kSubtaskRoute);
    const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    EXPECT_EQ(props.value("name"), "A");
}

class CreateSubtaskTest : public BreakdownScreenTest {};

TEST_F(CreateSubtaskTest, SaveChangesHandsTheNameOrNoneToTheReceiver)
{
    BreakdownScreenState receiver;
    QmlFixture sheet;
    // Index 2 is shown as "3. Subtask", one-based like the list labels.
    sheet.load("CreateSubtask", {{"index", 2}, {"name", ""}, {"receiver", QVariant::fromValue<QObject *>(&receiver)}});
    EXPECT_EQ(sheet.text("subtaskTitle"), "3. Subtask");
    EXPECT_EQ(sheet.find("subtaskField")->property("placeholderText").toString(), "A subtask...");
    auto *state = qobject_cast<CreateSubtaskState *>(sheet.root()->property("state").value<QObject *>());
    ASSERT_TRUE(state);

    // Saving an empty field hands on nothing, so the holder stays empty.
    sheet.tap("saveSubtaskButton"); // empty field: none
    EXPECT_TRUE(subtasks.subtasks->empty());
    // Seventy characters are cut to sixty.
    state->setText(QString(70, QChar('y')));
    EXPECT_EQ(state->text().size(), 60);
    state->setText("Dry the dishes");
    sheet.tap("saveSubtaskButton");
    // The saved name reaches the receiver, which appends it to the holder.
    EXPECT_EQ(names(), QStringList {"Dry the dishes"});
    // Deleting a subtask that was never added leaves the holder as it was.
    sheet.tap("deleteSubtaskButton");
    EXPECT_EQ(names(), QStringList {"Dry the dishes"});
}

} // namespace
