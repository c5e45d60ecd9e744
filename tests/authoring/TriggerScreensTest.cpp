/*
 * Tests the two trigger screens: the prompt, which writes a trigger straight to a stored routine
 * and closes, and the editor, which only reports a chosen text to a callback or a receiver object.
 * The prompt's TriggerPromptState is shown as a sheet on the navigator, and the routine document
 * is read back after deliver(). The editor's AddContextScreenState is first driven directly. Both
 * screens are then loaded by QML type name to check that they take their properties and answer
 * through the same paths.
 */
#include "AuthoringTest.h"

#include "authoring/TriggerStates.h"
#include "support/QmlFixture.h"

namespace dayloom {
namespace {

// What a receiver of the trigger editor is handed.
class TriggerReceiver : public QObject {
    Q_OBJECT
public:
    // Each value handed over, in order; a null QVariant stands for a deleted trigger.
    QVariantList answers;
    Q_INVOKABLE void triggerChosen(const QVariant &value) { answers << value; }
};

class TriggerScreensTest : public test::AuthoringTest {
protected:
    // Writes a routine called Morning, optionally with a trigger, and returns it so tests can
    // address its stored document by id.
    Routine stored(std::optional<QString> trigger = std::nullopt)
    {
        Routine r = routine(QStringLiteral("Morning"), 1);
        r.trigger = std::move(trigger);
        run(Database::createRoutine(r, false));
        return r;
    }
    // Reads the trigger field from the routine's document under the signed-in user's tree; a null
    // Value means no trigger is stored.
    Value storedTrigger(const Routine &r)
    {
        return data(QStringLiteral("users/%1/routines/%2").arg(auth().currentUser()->uid, *r.id)).value("trigger");
    }
    // The sheet is shown under the prompt's route name with this state as its property, so the
    // test drives the same object the sheet shows.
    TriggerPromptState *showPrompt(const Routine &r)
    {
        auto *state = new TriggerPromptState(r);
        nav->showSheet(TriggerPromptState::kRouteName, "TriggerPrompt",
                       {{"state", QVariant::fromValue<QObject *>(state)}});
        return state;
    }
};

TEST(TriggerCards, BothScreensOfferTheCommonTriggersInOrder)
{
    const QStringList five {"Waking up", "Coming home", "Eating lunch", "Brushing teeth", "Sitting at desk"};
    EXPECT_EQ(TriggerPromptState::commonTriggers(), five);
    // The editor offers the prompt's five cards plus a sixth at the end, so card indices 0 to 4
    // mean the same trigger on both screens.
    EXPECT_EQ(AddContextScreenState::commonTriggers(), five + QStringList {"After checking Instagram"});
}

TEST_F(TriggerScreensTest, SetTriggerNeedsATextAndWritesItToTheStoredRoutine)
{
    const Routine r = stored();
    TriggerPromptState *prompt = showPrompt(r);
    // With an empty field, setTrigger does nothing and the sheet stays on top.
    EXPECT_FALSE(prompt->canSet());
    prompt->setTrigger();
    EXPECT_EQ(nav->topName(), TriggerPromptState::kRouteName);

    // A card fills the field; emptying the field again disables the button.
    prompt->pick(QStringLiteral("Coming home"));
    EXPECT_EQ(prompt->fieldText(), "Coming home");
    EXPECT_TRUE(prompt->canSet());
    prompt->setFieldText(QString());
    EXPECT_FALSE(prompt->canSet());
    prompt->setTrigger();
    // deliver() runs before each look at the stored document, so any write the prompt queued has
    // been carried out.
    deliver();
    EXPECT_EQ(nav->topName(), TriggerPromptState::kRouteName);
    EXPECT_TRUE(storedTrigger(r).isNull());

    prompt->setFieldText(QStringLiteral("Finishing breakfast"));
    prompt->setTrigger();
    deliver();
    EXPECT_EQ(storedTrigger(r).toString(), "Finishing breakfast");
    // A successful set closes the sheet, leaving only Home on the stack.
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(TriggerScreensTest, DontSetTriggerClosesWithoutWriting)
{
    const Routine r = stored(QStringLiteral("Waking up"));
    TriggerPromptState *prompt = showPrompt(r);
    prompt->setFieldText(QStringLiteral("Coming home"));
    // skip drops the typed text; the earlier stored trigger stays.
    prompt->skip();
    deliver();
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ(storedTrigger(r).toString(), "Waking up");
}

TEST_F(TriggerScreensTest, TheTriggerFieldKeepsAtMostFiftyCharacters)
{
    // Both the constructor and setFieldText cut text to 50 characters, and chosen() returns the
    // cut text: 70 characters give 50.
    AddContextScreenState editor(QString(60, QLatin1Char('a')), {});
    EXPECT_EQ(editor.fieldText().size(), 50);
    editor.setFieldText(QString(70, QLatin1Char('b')));
    EXPECT_EQ(editor.fieldText(), QString(50, QLatin1Char('b')));
    EXPECT_EQ(*editor.chosen(), QString(50, QLatin1Char('b')));
}

TEST_F(TriggerScreensTest, TheEditorReportsOnlyAChosenTextOrNone)
{
    // nullopt means the trigger is deleted; an empty QString means it was emptied.
    std::vector<std::optional<QString>> reported;
    AddContextScreenState editor(QStringLiteral("Waking up"), [&](std::optional<QString> t) { reported.push_back(t); });
    EXPECT_EQ(editor.fieldText(), "Waking up");

    // Untouched: nothing is reported.
    editor.save();
    EXPECT_TRUE(reported.empty());

    // Emptied: an empty trigger.
    editor.setFieldText(QString());
    editor.save();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], QString());

    editor.pick(QStringLiteral("After checking Instagram"));
    EXPECT_EQ(editor.fieldText(), "After checking Instagram");
    editor.save();
    EXPECT_EQ(reported.back(), "After checking Instagram");

    // deleteContext reports at once, without a save.
    editor.deleteContext();
    EXPECT_EQ(reported.back(), std::nullopt);
}

TEST_F(TriggerScreensTest, OpenedByTypeNameTheScreensTakeTheirPropertiesAndAnswer)
{
    // The editor with a current trigger and a receiver.
    TriggerReceiver receiver;
    test::QmlFixture ui;
    ui.load("AddContextScreen", {{"trigger", "Coming home"}, {"receiver", QVariant::fromValue<QObject *>(&receiver)}});
    ui.settle();
    EXPECT_EQ(ui.find("triggerField")->property("text").toString(), "Coming home");
    ui.tap("saveTrigger");
    // Saving untouched text reports nothing, as with the state above.
    EXPECT_TRUE(receiver.answers.isEmpty());
    // findAll(...).value(0) takes the first item named triggerCard5, the sixth card, which only
    // the editor has.
    ui.tap(ui.findAll("triggerCard5").value(0));
    ui.settle();
    EXPECT_EQ(ui.find("triggerField")->property("text").toString(), "After checking Instagram");
    ui.tap("saveTrigger");
    ui.tap("deleteContext");
    ASSERT_EQ(receiver.answers.size(), 2);
    EXPECT_EQ(receiver.answers[0].toString(), "After checking Instagram");
    // The deletion arrives as a null QVariant, the QML form of nullopt.
    EXPECT_TRUE(receiver.answers[1].isNull());

    // The prompt with the routine as a property writes to that routine.
    const Routine r = stored();
    test::QmlFixture prompt;
    prompt.load("TriggerPrompt", {{"routine", QVariant::fromValue(r)}});
    prompt.settle();
    // triggerCard2 is the third common trigger, which the stored document then holds.
    prompt.tap(prompt.findAll("triggerCard2").value(0));
    prompt.tap("setTrigger");
    deliver();
    EXPECT_EQ(storedTrigger(r).toString(), "Eating lunch");
}

} // namespace
} // namespace dayloom

#include "TriggerScreensTest.moc"
