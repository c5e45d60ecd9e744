// The library screens: the routine library, the suggested steps with their
// pick numbers, and both step pickers.
#include "AuthoringTest.h"

#include "support/QmlFixture.h"

#include "authoring/CreateRoutineScreenState.h"
#include "authoring/CreateStepScreenState.h"
#include "authoring/LibraryService.h"
#include "authoring/OldRoutineLibState.h"
#include "authoring/OldSuggestedStepsState.h"
#include "authoring/StepPickerState.h"

#include <QQuickItem>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Builds on the authoring fixture's navigator `nav` and step holder `steps`; the helpers only read
// back from these two, so each test drives a screen state and then checks what it left on the
// route stack and in the holder.
class LibraryScreensTest : public AuthoringTest {
protected:
    // The last row of the navigator is the route on top, so this gives the properties that the
    // most recent push or sheet was opened with.
    QVariantMap topProps() const { return nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap(); }
    // Lists the holder's step names in stored order, so tests check both which steps were added
    // and the order they were added in.
    QStringList heldNames() const
    {
        QStringList out;
        for (const RoutineStepPtr &s : *steps.steps)
            out << s->name;
        return out;
    }
    // Stores a routine of the user with these step names.
    void storeRoutine(const QString &name, const QStringList &stepNames)
    {
        // Starts from a routine with no steps and appends one per name; each step's id equals its
        // name and every step gets 7 minutes.
        Routine r = routine(name, 0);
        for (const QString &n : stepNames) {
            RoutineStep s;
            s.name = n;
            s.minutes = 7;
            s.id = n;
            r.steps->push_back(makeStep(s));
        }
        // The write is awaited so the stored routine exists before a picker loads.
        run(Database::createRoutine(r, false));
    }
    // A picker as the editor opens it: a sheet over the editor.
    template <typename Picker>
    void openPicker(Picker &picker)
    {
        // The sheet is shown before load() so the picker sits on top of the navigator the way the
        // editor opens it; load() is awaited so cards and chips exist when the test reads them.
        nav->showSheet(StepPickerState::kRouteName, "ControlsGallery");
        run(picker.load());
    }
    static QStringList cardNames(StepPickerState &picker)
    {
        QStringList out;
        for (int i = 0; i < picker.cards()->count(); ++i)
            out << picker.cards()->card(i)->name();
        return out;
    }
    // Uses the same indexing as cardNames, so element i tells whether card i is highlighted.
    static std::vector<bool> highlights(StepPickerState &picker)
    {
        std::vector<bool> out;
        for (int i = 0; i < picker.cards()->count(); ++i)
            out.push_back(picker.cards()->card(i)->highlight());
        return out;
    }
};

TEST_F(LibraryScreensTest, TheLibraryStartsACustomRoutineOrATemplate)
{
    // A blank step in the holder makes it visible that custom() clears it.
    steps.setSteps(makeSteps({std::make_shared<RoutineStep>()}));
    OldRoutineLibState lib(true, &steps);
    // Five cards, one per popular template, with "Ready for Work" last, as in popularRoutines().
    ASSERT_EQ(lib.cards().size(), 5);
    EXPECT_EQ(lib.cards()[4].toMap().value("name").toString(), "Ready for Work");
    // The custom path opens the routine editor with no routine property, carrying the onboarding
    // flag given to the constructor.
    lib.custom();
    EXPECT_TRUE(steps.steps->empty());
    EXPECT_EQ(nav->topName(), "Create routine");
    EXPECT_EQ(topProps().value("onboarding").toBool(), true);
    EXPECT_EQ(topProps().value("editing").toBool(), false);
    EXPECT_FALSE(topProps().contains("routine"));

    // Picking the second card sets a routine with that template's name and emoji and all seven
    // weekdays but no steps, leaving the steps to the suggested-steps page.
    lib.pick(1);
    EXPECT_EQ(nav->topName(), "Suggested steps");
    EXPECT_EQ(topProps().value("onboarding").toBool(), true);
    ASSERT_TRUE(steps.routine);
    EXPECT_EQ(steps.routine->name, "Evening Routine");
    EXPECT_EQ(steps.routine->emoji, "🌜");
    EXPECT_EQ(steps.routine->weekdays.size(), 7);
    EXPECT_TRUE(steps.routine->steps->empty());
}

TEST_F(LibraryScreensTest, PicksAreNumberedInTapOrder)
{
    steps.setRoutine(std::make_shared<Routine>(LibraryService::popularRoutines()[0].toRoutine()));
    OldSuggestedStepsState suggested(false, &steps);
    EXPECT_EQ(suggested.routineName(), "Morning Routine");
    // Twelve names, the size of the older Morning group in OldLibService, not the 13 steps of the
    // Morning template.
    ASSERT_EQ(suggested.names().size(), 12);
    EXPECT_EQ(suggested.details().value("Stretch").toMap().value("minutes").toInt(), 10);

    // The holder follows the selection order, and the routine's step list is the same list object
    // as the holder's.
    suggested.setSelection({"Stretch", "Take a shower"});
    EXPECT_EQ(heldNames(), (QStringList {"Stretch", "Take a shower"}));
    EXPECT_EQ(steps.routine->steps, steps.steps);
    // Numbers are 1-based strings keyed by step name.
    EXPECT_EQ(suggested.pickNumbers(), (QVariantMap {{"Stretch", "1"}, {"Take a shower", "2"}}));

    // Dropping "Stretch" renumbers the remaining pick from 2 to 1.
    suggested.setSelection({"Take a shower"});
    EXPECT_EQ(heldNames(), QStringList {"Take a shower"});
    EXPECT_EQ(suggested.pickNumbers(), (QVariantMap {{"Take a shower", "1"}}));
}

TEST_F(LibraryScreensTest, ContinueWithNothingPickedOpensTheEditorWithTheTemplateName)
{
    steps.setRoutine(std::make_shared<Routine>(LibraryService::popularRoutines()[2].toRoutine()));
    OldSuggestedStepsState suggested(true, &steps);
    // With no picks, next() still goes on to the editor and hands it the template routine with an
    // empty step list.
    suggested.next();
    EXPECT_EQ(nav->topName(), "Create routine");
    const QVariantMap props = topProps();
    EXPECT_TRUE(props.value("onboarding").toBool());
    const Routine handed = props.value("routine").value<Routine>();
    EXPECT_EQ(handed.name, "Study Routine");
    EXPECT_TRUE(handed.steps->empty());

    // The editor takes its name from the handed routine once shown() runs.
    CreateRoutineScreenState editor({false, handed, true}, &steps);
    editor.shown();
    EXPECT_EQ(editor.name(), "Study Routine");
    EXPECT_EQ(editor.stepCount(), 0);
}

TEST_F(LibraryScreensTest, LibraryStepNamesAloneGiveNoCustomChip)
{
    // Both names are library step names, so neither counts as a custom step.
    storeRoutine("Mine", {"Stretch", "Pomodoro"});
    PickStepScreenState picker(3, QStringLiteral("My own routine"), &steps);
    openPicker(picker);
    // 26 chips, one per template and no "Custom" chip; "My own routine" is not among them, so the
    // first chip is selected and its 13 Morning Routine steps are the cards.
    EXPECT_EQ(picker.chipNames().size(), 26);
    EXPECT_EQ(picker.chipNames().front(), "Morning Routine");
    EXPECT_EQ(picker.selectedTemplate(), "Morning Routine");
    EXPECT_EQ(picker.chipLabels().front(), "☀️ Morning Routine");
    EXPECT_EQ(cardNames(picker).size(), 13);

    // The routine name given to the constructor becomes the selected template, here "Gardening".
    PickStepScreenState named(3, QStringLiteral("Gardening"), &steps);
    openPicker(named);
    EXPECT_EQ(named.selectedTemplate(), "Gardening");
}

TEST_F(LibraryScreensTest, ACustomStepInThreeRoutinesIsOneCustomCardButThreeOldEntries)
{
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        storeRoutine(name, {"Feed the fish", "Stretch"});
    PickStepScreenState picker(1, QString(), &steps);
    openPicker(picker);
    EXPECT_EQ(picker.chipNames().front(), "Custom");
    EXPECT_EQ(picker.chipLabels().front(), "⚙️ Custom");
    EXPECT_EQ(picker.selectedTemplate(), "Custom");
    // The Custom chip lists the custom step once; "Stretch" is a library step and stays out.
    EXPECT_EQ(cardNames(picker), QStringList {"Feed the fish"});

    OldPickStepScreenState old(1, &steps);
    openPicker(old);
    // The older picker shows the 47 steps of the five older groups plus one Custom entry per
    // routine holding the custom step.
    ASSERT_EQ(old.cards()->count(), 47 + 3);
    QStringList groups;
    // Collapsing runs of equal group names also proves each group's entries are contiguous; the
    // groups come Custom first and then in name order, not in the older groups' own order.
    for (int i = 0; i < old.cards()->count(); ++i)
        if (groups.isEmpty() || groups.back() != old.cards()->group(i))
            groups << old.cards()->group(i);
    EXPECT_EQ(groups, (QStringList {"Custom", "Evening Routine", "Morning Routine", "Ready for Work", "Selfcare Routine",
                                    "Study Routine"}));
    // The three custom entries come first, then the first Evening Routine step.
    EXPECT_EQ(cardNames(old).mid(0, 4), (QStringList {"Feed the fish", "Feed the fish", "Feed the fish", "Reflect on my day"}));
}

TEST_F(LibraryScreensTest, ASelectionStaysButIsHighlightedOnlyInItsTemplate)
{
    // With no routines stored there is no Custom chip, so the picker opens on Morning Routine.
    PickStepScreenState picker(1, QString(), &steps);
    openPicker(picker);
    EXPECT_FALSE(picker.hasSelection());
    picker.pick(); // nothing selected: nothing happens
    EXPECT_EQ(nav->topName(), StepPickerState::kRouteName);

    // Card 2 of the Morning Routine template; only that card is lit among its 13.
    picker.select(2);
    EXPECT_EQ(picker.selected()->name, "Brush my teeth");
    EXPECT_EQ(highlights(picker), (std::vector<bool> {false, false, true, false, false, false, false, false, false, false,
                                                      false, false, false}));
    // Switching templates keeps the selection but lights no card; switching back lights card 2
    // again.
    picker.selectTemplate("Evening Routine");
    EXPECT_TRUE(picker.hasSelection());
    const auto elsewhere = highlights(picker);
    EXPECT_EQ(std::count(elsewhere.begin(), elsewhere.end(), true), 0);
    picker.selectTemplate("Morning Routine");
    EXPECT_TRUE(highlights(picker)[2]);
}

TEST_F(LibraryScreensTest, PickingTheSameStepTwiceGivesTwoIds)
{
    // Each round opens a new picker for the next step number and picks card 6, "Stretch", which
    // closes the sheet back to Home.
    for (int round = 0; round < 2; ++round) {
        PickStepScreenState picker(round + 1, QString(), &steps);
        openPicker(picker);
        picker.select(6);
        picker.pick();
        EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    }
    ASSERT_EQ(heldNames(), (QStringList {"Stretch", "Stretch"}));
    // Both ids are set and differ, so the same library step picked twice yields two distinct
    // steps.
    ASSERT_TRUE(steps.steps->at(0)->id && steps.steps->at(1)->id);
    EXPECT_NE(*steps.steps->at(0)->id, *steps.steps->at(1)->id);
}

TEST_F(LibraryScreensTest, TheOldPickerHighlightsTheTappedEntry)
{
    OldPickStepScreenState old(1, &steps);
    openPicker(old);
    old.select(5);
    const auto lit = highlights(old);
    EXPECT_EQ(std::count(lit.begin(), lit.end(), true), 1);
    EXPECT_TRUE(lit[5]);
    old.pick();
    // Picking adds the selected step to the holder and closes the sheet.
    EXPECT_EQ(heldNames(), QStringList {old.selected()->name});
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
}

TEST_F(LibraryScreensTest, ASavedCustomStepClosesThePickerToo)
{
    OldPickStepScreenState old(4, &steps);
    openPicker(old);
    // customStep() pushes the custom step editor; its state object travels in the route's "state"
    // property.
    old.customStep();
    EXPECT_EQ(nav->topName(), CreateStepScreenState::kCustomRouteName);
    auto *editor = qobject_cast<CreateStepScreenState *>(topProps().value("state").value<QObject *>());
    ASSERT_NE(editor, nullptr);
    // The title carries the step number given to the picker, here 4.
    EXPECT_EQ(editor->title(), "Step 4");
    editor->setName(QStringLiteral("Feed the fish"));
    // Saving closes both the editor and the picker beneath it.
    editor->save();
    EXPECT_EQ(nav->routeNames(), QStringList {"Home"});
    EXPECT_EQ(heldNames(), QStringList {"Feed the fish"});
}

TEST_F(LibraryScreensTest, TheSuggestedStepsPageNumbersTappedRows)
{
    steps.setRoutine(std::make_shared<Routine>(LibraryService::popularRoutines()[0].toRoutine()));
    QmlFixture fixture;
    // Loads the page from QML; its state reads the same holder the test seeded above.
    QQuickItem *page = fixture.load("OldSuggestedSteps", {{"onboarding", false}});
    auto *state = page->property("state").value<OldSuggestedStepsState *>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(fixture.text("suggestedRoutineName"), "Morning Routine");
    fixture.tap("multiOption5"); // "Stretch"
    fixture.tap("multiOption1"); // "Take a shower"
    EXPECT_EQ(heldNames(), (QStringList {"Stretch", "Take a shower"}));
    // A second tap on "Stretch" deselects it and renumbers "Take a shower" to 1.
    fixture.tap("multiOption5");
    EXPECT_EQ(state->pickNumbers(), (QVariantMap {{"Take a shower", "1"}}));
}

} // namespace
