// The step stopwatch, the step card in a real offscreen scene and the
// spoken-reminder rule.
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/Haptics.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"
#include "runner/Stopwatch.h"
#include "runner/TimerCardState.h"
#include "ui/ThemeSwitcher.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

// Clock::advance counts in units where a second is one million, while Stopwatch presets and values
// are in milliseconds, so 40'000 is 40 s.
constexpr std::int64_t kSecond = 1'000'000;

// Three steps named "Step 1" to "Step 3", each 5 minutes long except the middle one. Passing 0
// makes the middle step untimed.
Steps threeSteps(std::int64_t middleMinutes = 5)
{
    StepList list;
    for (int i = 0; i < 3; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("Step %1").arg(i + 1);
        s.minutes = i == 1 ? middleMinutes : 5;
        s.emoji = QStringLiteral("☕");
        list.push_back(makeStep(s));
    }
    return makeSteps(list);
}

class StopwatchTest : public AppTest {};

class TimerCardTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A theme must be current before any card scene loads. TearDown clears it only after the
        // scene is gone.
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
    }
    void TearDown() override
    {
        // The scene holds a raw pointer to the card as a property, so the scene is destroyed
        // before the card.
        fixture.reset();
        card.reset();
        ThemeSwitcher::setCurrent(nullptr);
        AppTest::TearDown();
    }
    // A card for page `index` of `steps`, loaded in a scene.
    void show(const Steps &steps, int index, std::int64_t elapsed = 0, bool active = true, bool guide = false)
    {
        TimerCardState::Inputs in {index, steps, active, guide, 12};
        // Every callback only records its name in `calls`, except onReset. onReset also stops the
        // stopwatch and zeroes it with a zero preset, which is why a reset tap shows 00:00 and
        // publishes tick 0.
        TimerCardState::Callbacks cb;
        cb.onTick = [this](std::int64_t s) { ticks.push_back(s); };
        cb.onComplete = [this](Stopwatch &) { calls << "complete"; };
        cb.onSkip = [this](Stopwatch &) { calls << "skip"; };
        cb.onDoLater = [this](Stopwatch &) { calls << "later"; };
        cb.onPrevious = [this](Stopwatch &) { calls << "previous"; };
        cb.onReset = [this](Stopwatch &sw) {
            calls << "reset";
            sw.stop();
            sw.setPresetTime(0);
            sw.reset();
        };
        cb.onAddTime = [this](std::int64_t planned) { calls << QStringLiteral("add %1").arg(planned); };
        cb.onPauseToggle = [this](bool paused, Stopwatch &) { calls << (paused ? "pause" : "resume"); };
        fixture.reset(); // the previous scene goes before its card
        // The card gets the step at `index` and `elapsed` seconds already on it. For example, 40
        // shows "00:40 min.".
        card = std::make_unique<TimerCardState>((*steps)[index], elapsed, in, cb);
        fixture = std::make_unique<QmlFixture>();
        fixture->load("TimerCard", {{"card", QVariant::fromValue<QObject *>(card.get())}});
    }
    bool shown(const QString &name) const
    {
        // A name that finds no item counts as hidden.
        QQuickItem *item = fixture->find(name);
        return item && item->isVisible();
    }
    void tick(std::int64_t seconds)
    {
        // The stopwatch reads the clock only on refresh(), so both steps are needed before the
        // card's text or ticks change.
        Clock::advance(seconds * kSecond);
        card->stopwatch().refresh();
    }
    std::unique_ptr<ThemeSwitcher> themes;
    std::unique_ptr<TimerCardState> card;
    std::unique_ptr<QmlFixture> fixture;
    std::vector<std::int64_t> ticks;
    QStringList calls;
};

} // namespace

TEST_F(StopwatchTest, CountsWallClockFromItsPresetAndPublishesWholeSeconds)
{
    // Starts from a 40 s preset. A second start() while running has no effect.
    Stopwatch sw(40'000);
    std::vector<std::int64_t> seconds;
    sw.onSecond = [&](std::int64_t s) { seconds.push_back(s); };
    sw.start();
    sw.start(); // already running: nothing
    Clock::advance(kSecond / 2);
    sw.refresh();
    EXPECT_TRUE(seconds.empty()); // 40.5 s: still second 40
    Clock::advance(kSecond);
    sw.refresh();
    // The second refresh at the same time publishes nothing more, so onSecond fires only when the
    // whole second changes.
    sw.refresh();
    EXPECT_EQ(seconds, (std::vector<std::int64_t> {41}));

    sw.stop();
    Clock::advance(10 * kSecond); // stopped: time does not count
    sw.refresh();
    // 40 s preset plus 1.5 s running gives 41'500 ms. The 10 stopped seconds are not counted.
    EXPECT_EQ(sw.value(), 41'500);
    sw.start();
    Clock::advance(20 * kSecond);
    sw.refresh();
    // 20 more running seconds give 61.5 s, which publishes as second 61 and minute 1.
    EXPECT_EQ(sw.seconds(), 61);
    EXPECT_EQ(sw.minutes(), 1);

    sw.reset(); // stops and reports the preset again
    EXPECT_FALSE(sw.isRunning());
    EXPECT_EQ(seconds.back(), 40);
    // After the preset is dropped to 0, reset() reports 0 and the value is 0.
    sw.setPresetTime(0);
    sw.reset();
    EXPECT_EQ(seconds.back(), 0);
    EXPECT_EQ(sw.value(), 0);
}

TEST_F(TimerCardTest, MiddleStepShowsEveryControlAndItsTexts)
{
    show(threeSteps(), 1);
    EXPECT_EQ(fixture->text("scheduledLabel"), "5 min. scheduled");
    EXPECT_EQ(fixture->text("timeText"), "00:00 min.");
    EXPECT_EQ(fixture->text("stepName"), "Step 2");
    EXPECT_EQ(fixture->text("previousStepName"), "Step 1");
    // The next step is numbered from one, so index 2 shows as "3.".
    EXPECT_EQ(fixture->text("nextStepText"), "3. Step 3");
    EXPECT_EQ(fixture->text("notesText"), "Add notes");
    EXPECT_TRUE(fixture->text("finishText").startsWith("Routine finished approx. "));
    for (const char *name : {"previousButton", "timeText", "progressBar", "rescheduleButton", "resetButton",
                             "addTimeButton", "doLaterButton", "notesBox", "startPauseButton", "completeButton",
                             "skipButton", "emojiBox", "aiSupportButton"})
        EXPECT_TRUE(shown(name)) << name;
    // The guide hint stays hidden because guide is false.
    EXPECT_FALSE(shown("guide"));
}

TEST_F(TimerCardTest, FirstAndLastStepsLeaveOutTheirMoves)
{
    const Steps steps = threeSteps();
    show(steps, 0);
    EXPECT_FALSE(shown("previousButton"));
    EXPECT_TRUE(shown("doLaterButton"));
    show(steps, 2);
    // The last step shows a closing line instead of the next step and has no "do later". The first
    // step has no "previous".
    EXPECT_EQ(fixture->text("nextStepText"), "You're done with everything! 🎉");
    EXPECT_FALSE(shown("doLaterButton"));
    EXPECT_TRUE(shown("previousButton"));
}

TEST_F(TimerCardTest, ZeroMinuteStepShowsNoTimeAndReportsNoTicks)
{
    show(threeSteps(0), 1);
    for (const char *name : {"timeText", "progressBar", "resetButton", "addTimeButton"})
        EXPECT_FALSE(shown(name)) << name;
    // An untimed step hides the time controls and draws its name at a 34 px font size. The
    // stopwatch still counts, but onTick is never called.
    EXPECT_EQ(fixture->find("stepName")->property("font").value<QFont>().pixelSize(), 34);
    tick(5);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(card->stopwatch().seconds(), 5); // still measured
}

TEST_F(TimerCardTest, TimeTurnsRedAfterThePlannedSeconds)
{
    show(threeSteps(), 1);
    // At exactly 300 s, the planned time, the colour has not changed yet. It changes one second
    // past the plan, and theme 3 gives its own shade for the same state.
    tick(300);
    EXPECT_EQ(fixture->text("timeText"), "05:00 min.");
    EXPECT_EQ(fixture->find("timeText")->property("color").value<QColor>(), QColor(255, 183, 46));
    tick(1);
    EXPECT_EQ(fixture->find("timeText")->property("color").value<QColor>(), QColor(249, 100, 100));
    themes->setTheme(3); // the "pink" folder
    fixture->settle(10);
    EXPECT_EQ(fixture->find("timeText")->property("color").value<QColor>(), QColor(118, 4, 4));
    EXPECT_EQ(ticks.back(), 301);
}

TEST_F(TimerCardTest, AddingAMinuteRaisesThePlanAndMovesTheProgressBack)
{
    show(threeSteps(), 1);
    // 150 s of 300 fills half the bar. Adding a minute asks for 360 s, so the same 150 s now fills
    // about 0.42 of the bar.
    tick(150);
    const qreal before = fixture->find("progressFill")->width();
    EXPECT_NEAR(before / fixture->find("progressBar")->width(), 0.5, 0.01);
    fixture->tap("addTimeButton");
    EXPECT_EQ(calls, QStringList {"add 360"});
    EXPECT_EQ(fixture->text("scheduledLabel"), "6 min. scheduled");
    EXPECT_LT(fixture->find("progressFill")->width(), before);
}

TEST_F(TimerCardTest, PauseHoldsTheTimeUntilStart)
{
    show(threeSteps(), 1);
    tick(3);
    EXPECT_EQ(fixture->text("startPauseLabel"), "PAUSE");
    fixture->tap("startPauseButton");
    EXPECT_EQ(fixture->text("startPauseLabel"), "START");
    EXPECT_EQ(calls, QStringList {"pause"});
    // The 60 s while paused are not counted: 3 s before the pause plus 2 s after gives 00:05.
    tick(60);
    EXPECT_EQ(fixture->text("timeText"), "00:03 min.");
    fixture->tap("startPauseButton");
    tick(2);
    EXPECT_EQ(fixture->text("timeText"), "00:05 min.");
    EXPECT_EQ(calls, (QStringList {"pause", "resume"}));
}

TEST_F(TimerCardTest, ButtonsCallTheRunScreen)
{
    show(threeSteps(), 1);
    tick(42);
    fixture->tap("previousButton");
    fixture->tap("doLaterButton");
    fixture->tap("resetButton");
    EXPECT_EQ(fixture->text("timeText"), "00:00 min.");
    EXPECT_EQ(ticks.back(), 0);
    // The recording callbacks for skip and complete do not stop the stopwatch, so the card stops
    // it. It is restarted before complete to show that complete stops it too.
    fixture->tap("skipButton");
    EXPECT_FALSE(card->stopwatch().isRunning());
    card->stopwatch().start();
    fixture->tap("completeButton");
    EXPECT_FALSE(card->stopwatch().isRunning());
    EXPECT_EQ(calls, (QStringList {"previous", "later", "reset", "skip", "complete"}));
}

TEST_F(TimerCardTest, GuideShowsTheHintAndTapsHeavily)
{
    // In guide mode the hint replaces the notes box.
    show(threeSteps(), 0, 0, true, true);
    EXPECT_TRUE(shown("guide"));
    EXPECT_FALSE(shown("notes"));
    // Counts are zeroed first so that only the complete tap's heavy impact is counted.
    Haptics::instance().resetCounts();
    fixture->tap("completeButton");
    EXPECT_EQ(Haptics::instance().count(Haptics::Effect::HeavyImpact), 1);
    EXPECT_EQ(calls, QStringList {"complete"});
}

TEST_F(TimerCardTest, InactiveCardStandsStillAndStartsWhenActive)
{
    const Steps steps = threeSteps();
    // An inactive card shows its elapsed 40 s but does not count. Switching it to active through
    // setInputs starts the count from there.
    show(steps, 1, 40, false);
    EXPECT_EQ(fixture->text("timeText"), "00:40 min.");
    tick(5);
    EXPECT_EQ(fixture->text("timeText"), "00:40 min.");
    card->setInputs({1, steps, true, false, 3});
    tick(5);
    EXPECT_EQ(fixture->text("timeText"), "00:45 min.");
}

TEST_F(TimerCardTest, DoubleTapWritesTheScheduledNotificationsToTheLog)
{
    show(threeSteps(), 1);
    NotificationContent next;
    next.id = NotificationService::kStepEndId;
    next.channelKey = QString::fromLatin1(NotificationService::kTimerChannel);
    next.title = QStringLiteral("Next Step: Read");
    next.body = QStringLiteral("soon");
    NotificationCenter::closeInstance(); // opened again in this test's data folder
    NotificationService::initialize();
    // A 600 s interval in a fixed time zone keeps the logged line the same on every machine.
    ASSERT_TRUE(NotificationCenter::instance().post(next, NotificationSchedule::interval(600, QStringLiteral("Europe/Berlin"))));
    // The capture starts after posting, so only logNotifications() output is collected.
    Log::Capture log;
    card->logNotifications();
    EXPECT_TRUE(log.containsPrefix("notifs == "));
    // The same line as the reminders' diagnostic.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0],
              QStringLiteral("notifs == Next Step: Read - soon - {timeZone: Europe/Berlin, interval: 600, repeats: false, "
                             "allowWhileIdle: false, preciseAlarm: false}\n\n"));
    NotificationCenter::closeInstance();
}

TEST(SpokenReminders, Rule)
{
    // Planned minutes, the chosen reminders, seconds elapsed, and the expected phrase, where empty
    // means none.
    struct Case { std::int64_t minutes; QStringList chosen; std::int64_t e; QString said; };
    // For 5 minutes, halfway is 150 s (150 s left, said as 2 minutes) and the end reminder is at
    // 270 s (30 s left); with both chosen at 270 the end phrase is used. For a 1-minute step both
    // marks fall at 30 s and the halfway phrase is said either way. Untimed steps and an empty
    // choice never speak.
    const std::vector<Case> cases {
        {5, {"half"}, 150, "Walk is halfway done, 2 minutes left"},
        {5, {"half"}, 149, ""},
        {5, {"end"}, 270, "Walk is almost done, 30 seconds left"},
        {5, {"end"}, 150, ""},
        {5, {"half", "end"}, 270, "Walk is almost done, 30 seconds left"},
        {1, {"end"}, 30, "Walk is halfway done, 0 minutes left"},
        {1, {"half"}, 30, "Walk is halfway done, 0 minutes left"},
        {1, {"end"}, 0, ""},
        {1, {"end"}, 60, ""},
        {0, {"half", "end"}, 0, ""},
        {4, {}, 120, ""},
    };
    for (const Case &c : cases) {
        RoutineStep step;
        step.name = "Walk";
        step.minutes = c.minutes;
        const auto phrase = TimerCardState::spokenReminder(step, c.e, c.chosen);
        // value_or turns "no phrase" into an empty string, so it compares equal to an empty
        // expected phrase.
        EXPECT_EQ(phrase.value_or(QString()), c.said) << c.minutes << " min at " << c.e;
    }
}
