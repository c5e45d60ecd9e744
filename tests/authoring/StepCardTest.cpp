// The step card with hold-to-complete, and the compact step rows.
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include "authoring/StepCardState.h"
#include "ui/ThemeSwitcher.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Builds the one sample step every test here uses; the QML checks below expect exactly this name,
// emoji and length, with minutes 8 shown as "8 min".
RoutineStepPtr coffee()
{
    RoutineStep s;
    s.name = QStringLiteral("Make some coffee");
    s.emoji = QStringLiteral("☕");
    s.minutes = 8;
    return makeStep(s);
}

// Installs a fresh ThemeSwitcher as the current one for each test, since the QML cards read it,
// and records what the card's callbacks report.
class StepCardTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
    }
    // Clears the current theme first, so nothing points at the switcher once the unique_ptr frees
    // it with the fixture.
    void TearDown() override
    {
        ThemeSwitcher::setCurrent(nullptr);
        AppTest::TearDown();
    }
    // Hold-to-complete is always on here; withCheck false leaves onCheck empty, which the tests
    // use to show the check control hidden and the hold ending silently. Checks and taps land in
    // the fixture's fields.
    StepCardState::Inputs inputs(bool done = false, bool withCheck = true)
    {
        StepCardState::Inputs in;
        in.step = coffee();
        in.done = done;
        in.holdToComplete = true;
        if (withCheck)
            in.onCheck = [this](bool v) { checks.push_back(v); };
        in.onTap = [this] { ++taps; };
        return in;
    }
    std::unique_ptr<ThemeSwitcher> themes;
    std::vector<bool> checks;
    int taps = 0;
};

// One press: how many ticks pass, whether the step starts done, and the check values expected
// afterwards.
struct HoldCase {
    int ticks;       // 50 ms ticks before the press ends
    bool done;
    std::vector<bool> checks;
};

class HoldToCompleteTest : public StepCardTest, public ::testing::WithParamInterface<HoldCase> {};

// Whatever the tick count, ending the press must reset progress to zero and end holding, fired or
// not.
TEST_P(HoldToCompleteTest, TogglesOnTheTwentyFirstTick)
{
    StepCardState card(inputs(GetParam().done));
    card.holdStarted();
    EXPECT_TRUE(card.holding());
    for (int i = 0; i < GetParam().ticks; ++i)
        card.tick();
    card.holdEnded();
    EXPECT_EQ(checks, GetParam().checks);
    EXPECT_EQ(card.progress(), 0);
    EXPECT_FALSE(card.holding());
}

// With 50 ms ticks, 20 ticks fill the bar and only the 21st fires onCheck with the opposite of
// done: false gives {true}, true gives {false}. The name lambda yields names such as
// "ticks21done".
INSTANTIATE_TEST_SUITE_P(
    Presses, HoldToCompleteTest,
    ::testing::Values(HoldCase {18, false, {}},      // released 0.9 s after it was recognised
                      HoldCase {20, false, {}},      // full bar, not yet fired
                      HoldCase {21, false, {true}},  // the 21st tick fires
                      HoldCase {22, false, {true}},  // held 1.1 s: fires once, the timer stopped
                      HoldCase {21, true, {false}}), // a done step is unticked
    [](const auto &info) { return "ticks" + std::to_string(info.param.ticks) + (info.param.done ? "done" : ""); });

TEST_F(StepCardTest, HoldingGrowsTheProgressAndStopsWithoutACheckCallback)
{
    StepCardState card(inputs(false, false));
    card.holdStarted();
    for (int i = 0; i < 10; ++i)
        card.tick();
    // 10 of the 20 ticks to a full bar: 10 × 0.05 = 0.5.
    EXPECT_NEAR(card.progress(), 0.5, 1e-9);
    // This reaches 21 ticks in all, the firing tick; without onCheck the hold still stops but
    // nothing is recorded.
    for (int i = 0; i < 11; ++i)
        card.tick();
    EXPECT_FALSE(card.holding());
    EXPECT_TRUE(checks.empty());

    // Inputs built in place with done false, hold-to-complete and the other flags off and every
    // callback empty.
    StepCardState plain({coffee(), false, false, {}, {}, false, {}, false});
    plain.holdStarted();
    EXPECT_FALSE(plain.holding()); // hold-to-complete is off
}

TEST_F(StepCardTest, TheCardShowsTheStepAndForwardsTaps)
{
    StepCardState card(inputs());
    QmlFixture fixture;
    fixture.load("StepCard", {{"card", QVariant::fromValue<QObject *>(&card)}, {"width", 350}});
    EXPECT_EQ(fixture.text("stepCardEmoji"), "☕");
    EXPECT_EQ(fixture.text("stepCardName"), "Make some coffee");
    EXPECT_EQ(fixture.text("stepCardMinutes"), "8 min");
    EXPECT_DOUBLE_EQ(fixture.root()->opacity(), 1.0);
    fixture.tap("stepCardCheck");
    EXPECT_EQ(checks, std::vector<bool> {true});
    fixture.tap("stepCardArea");
    EXPECT_EQ(taps, 1);

    // Changed after loading: the QML follows the state, fading the card to 0.3 and striking the
    // name through.
    card.setDone(true);
    EXPECT_NEAR(fixture.root()->opacity(), 0.3, 1e-6);
    EXPECT_TRUE(fixture.find("stepCardName")->property("font").value<QFont>().strikeOut());

    // Without an onCheck callback the check control is hidden instead of tappable.
    StepCardState noCheck(inputs(false, false));
    QmlFixture other;
    other.load("StepCard", {{"card", QVariant::fromValue<QObject *>(&noCheck)}, {"width", 350}});
    EXPECT_FALSE(other.find("stepCardCheck")->isVisible());
}

TEST_F(StepCardTest, ALongPressStartsTheHoldAndLiftingTheFingerEndsIt)
{
    StepCardState card(inputs());
    QmlFixture fixture;
    fixture.load("StepCard", {{"card", QVariant::fromValue<QObject *>(&card)}, {"width", 350}});
    QQuickItem *area = fixture.find("stepCardArea");
    // The press must last past the long-press delay before the card counts as holding; releasing
    // before the bar fills resets it without a check.
    fixture.press(area);
    fixture.settle(900); // past the long-press delay, short of a full bar
    EXPECT_TRUE(card.holding());
    fixture.release(area);
    EXPECT_FALSE(card.holding());
    EXPECT_EQ(card.progress(), 0);
    EXPECT_TRUE(checks.empty());
}

TEST_F(StepCardTest, StepRowsLeaveOutAnEmptyEmoji)
{
    QmlFixture fixture;
    fixture.load("StepRow", {{"emoji", "🚿"}, {"name", "Take a shower"}});
    EXPECT_TRUE(fixture.find("stepRowEmoji")->isVisible());
    EXPECT_EQ(fixture.text("stepRowName"), "Take a shower");

    QmlFixture prio;
    // PrioStepRow with an empty emoji hides the emoji item; its name is drawn at about 70 % alpha.
    prio.load("PrioStepRow", {{"emoji", ""}, {"name", "Stretch"}});
    EXPECT_FALSE(prio.find("stepRowEmoji")->isVisible());
    EXPECT_EQ(prio.text("stepRowName"), "Stretch");
    EXPECT_NEAR(prio.find("stepRowName")->property("color").value<QColor>().alphaF(), 0.7, 0.01);
}

} // namespace
