/*
 * Drives QML controls through QmlFixture by pressing, releasing and tapping named items, then
 * checks their properties, haptic counts, log lines and QML warnings. Each test runs on
 * ControlsTest, which adds to AppTest a theme switcher installed as the current one and zeroed
 * haptic counters. FailingActions supplies C++ tasks that throw, either at once or after a short
 * sleep. These check that the progress button recovers when its action fails.
 */
#include "core/Log.h"
#include "platform/Haptics.h"
#include "ui/QmlPromise.h"
#include "ui/SelectionModel.h"
#include "ui/ThemeSwitcher.h"
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include <QTest>
#include <qcoro/qcorotimer.h>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class ControlsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        // Haptics is a shared instance, so counts from earlier tests are cleared. That way the
        // total checked at the end covers only this test.
        Haptics::instance().resetCounts();
    }
    void TearDown() override
    {
        // The current pointer is cleared here, before the member switcher is destroyed along with
        // the fixture.
        ThemeSwitcher::setCurrent(nullptr);
        test::AppTest::TearDown();
    }
    std::unique_ptr<ThemeSwitcher> themes;
};

TEST_F(ControlsTest, ButtonShrinksAndFadesWhilePressedAndTicksOnRelease)
{
    // The same checks run with and without noScale, which is spliced as a literal into the inline
    // QML.
    for (bool noScale : {false, true}) {
        test::QmlFixture ui;
        ui.loadInline(R"(
            Item {
                property int taps: 0
                Button { objectName: "b"; width: 100; height: 60; noScale: )" +
                      QByteArray(noScale ? "true" : "false") + R"(; onClicked: parent.taps++ }
            })");
        QQuickItem *b = ui.find("b");
        ui.press(b);
        ui.settle(260);
        // After 260 ms of holding the button, it has faded to 0.65 opacity. It has shrunk to 0.9
        // scale only when noScale is false. The click count is still 0 because a click fires on
        // release.
        EXPECT_NEAR(b->opacity(), 0.65, 0.01) << noScale;
        EXPECT_NEAR(b->scale(), noScale ? 1.0 : 0.9, 0.01) << noScale;
        EXPECT_EQ(ui.root()->property("taps").toInt(), 0);
        ui.release(b);
        ui.settle(260);
        EXPECT_NEAR(b->opacity(), 1.0, 0.01);
        EXPECT_EQ(ui.root()->property("taps").toInt(), 1);
    }
    // There is one LightImpact per release, and there is one release in each of the two loop
    // passes.
    EXPECT_EQ(Haptics::instance().count(Haptics::Effect::LightImpact), 2);
}

TEST_F(ControlsTest, StepperReportsOnlyReachedBoxes)
{
    test::QmlFixture ui;
    ui.loadInline(R"(
        StandardStepper {
            property var tapped: []
            width: 300; steps: 5; current: 2
            onStepTapped: i => { tapped.push(i); tapped = tapped }
        })");
    for (int i : {0, 1, 2, 3, 4})
        ui.tap(QStringLiteral("stepBox%1").arg(i));
    // With current at 2, taps on boxes 3 and 4 are ignored, so only indexes 0 to 2 are reported.
    EXPECT_EQ(ui.root()->property("tapped").toList(), QVariantList({0, 1, 2}));
}

TEST_F(ControlsTest, ProgressButtonIgnoresTapsWhileItsActionRuns)
{
    Log::Capture log;
    test::QmlFixture ui;
    ui.loadInline(R"(
        StandardProgressButton {
            id: b
            property int started: 0
            property var finish: null
            width: 300; height: 60
            action: function () {
                started++
                return { then: function (done) { b.finish = done } }
            }
            Text { text: "SAVE"; width: 300; height: 60 }
        })");
    ui.tap("progressContent");
    EXPECT_TRUE(ui.root()->property("running").toBool());
    EXPECT_TRUE(ui.find("progressSpinner")->isVisible());
    // While the action runs, a tap on the spinner starts nothing: started stays at 1 and
    // "pressing" is logged once.
    ui.tap("progressSpinner");
    EXPECT_EQ(ui.root()->property("started").toInt(), 1);
    EXPECT_EQ(log.lines().count("pressing"), 1);
    QJSValue finish = ui.root()->property("finish").value<QJSValue>();
    ASSERT_TRUE(finish.isCallable());
    // Calling done ends the run. After that, a tap starts the action a second time.
    finish.call();
    EXPECT_FALSE(ui.root()->property("running").toBool());
    ui.tap("progressContent");
    EXPECT_EQ(ui.root()->property("started").toInt(), 2);
}

// Actions of state classes: a task that throws, at once or after a wait.
class FailingActions : public QObject {
    Q_OBJECT
public:
    // Each method wraps its task in QmlPromise::from so that QML can use the result as the
    // action's promise.
    Q_INVOKABLE QObject *failNow() { return QmlPromise::from(fail(false)); }
    Q_INVOKABLE QObject *failLater() { return QmlPromise::from(fail(true)); }
    int runs = 0;

private:
    QCoro::Task<void> fail(bool wait)
    {
        // runs is counted before any wait, so both variants count each start.
        ++runs;
        // failNow throws before its first suspension, and failLater throws after a 20 ms sleep.
        if (wait)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        throw std::runtime_error("offline");
    }
};

TEST_F(ControlsTest, ProgressButtonStopsAndTakesTapsAgainWhenItsActionFails)
{
    // A promise that is rejected from QML.
    {
        test::QmlFixture ui;
        ui.loadInline(R"(
            StandardProgressButton {
                id: b
                property int started: 0
                property var reject: null
                width: 300; height: 60
                action: function () {
                    started++
                    return { then: function (done, failed) { b.reject = failed } }
                }
                Text { text: "SAVE"; width: 300; height: 60 }
            })");
        ui.tap("progressContent");
        QJSValue reject = ui.root()->property("reject").value<QJSValue>();
        ASSERT_TRUE(reject.isCallable());
        // A rejection with a reason must also clear running, just as success does.
        reject.call({QJSValue("offline")});
        EXPECT_FALSE(ui.root()->property("running").toBool());
        ui.tap("progressContent");
        EXPECT_EQ(ui.root()->property("started").toInt(), 2);
    }
    // A task of a state class that throws.
    for (const char *method : {"failNow", "failLater"}) {
        SCOPED_TRACE(method);
        FailingActions actions;
        test::QmlFixture ui;
        ui.loadInline(R"(
            StandardProgressButton {
                required property QtObject actions
                width: 300; height: 60
                action: function () { return actions.)" + QByteArray(method) + R"(() }
                Text { text: "SAVE"; width: 300; height: 60 }
            })", {{"actions", QVariant::fromValue<QObject *>(&actions)}});
        ui.tap("progressContent");
        // 100 ms is enough for the 20 ms sleep of failLater to end and its throw to reach the
        // button.
        ui.settle(100);
        EXPECT_FALSE(ui.root()->property("running").toBool());
        ui.tap("progressContent");
        ui.settle(100);
        EXPECT_EQ(actions.runs, 2);
        // A failed action must leave the button usable without producing a QML warning.
        EXPECT_TRUE(ui.warnings().isEmpty()) << ui.warnings().join("\n").toStdString();
    }
}

TEST_F(ControlsTest, MultiSelectKeepsSelectionOrder)
{
    test::QmlFixture ui;
    ui.loadInline(R"(
        CustomMultiSelect {
            property var reported: []
            width: 360
            labels: ["A", "B", "C"]
            values: ["a", "b", "c"]
            initial: ["b"]
            onChanged: s => reported = s
        })");
    // The initial selection is "b". Tapping index 2 and then index 0 gives b, c, a, which is the
    // order of selection, not of the options.
    ui.tap("multiOption2");
    ui.tap("multiOption0");
    EXPECT_EQ(ui.root()->property("reported").toList(), QVariantList({"b", "c", "a"}));
    // Tapping a chosen option removes it, which leaves c and a in their order.
    ui.tap("multiOption1");
    EXPECT_EQ(ui.root()->property("reported").toList(), QVariantList({"c", "a"}));
}

TEST_F(ControlsTest, MultiSelectRefusesMismatchedLists)
{
    SelectionModel model;
    try {
        // There are three labels but two values, so setup throws invalid_argument with the message
        // below.
        model.setup({"a", "b", "c"}, {"a", "b"}, {});
        FAIL() << "no failure";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Label and Labelheadings must be equal length");
    }
    test::QmlFixture ui;
    // Through QML, the same mismatch surfaces as a warning that carries the same message.
    ui.loadInline(R"(CustomMultiSelect { labels: ["A", "B", "C"]; values: ["a", "b"] })");
    EXPECT_TRUE(ui.warnings().join("\n").contains("Label and Labelheadings must be equal length"))
        << ui.warnings().join("\n").toStdString();
}

TEST_F(ControlsTest, SingleSelectShowsInitialValueThenFollowsTaps)
{
    const QByteArray builders = R"(
            activeBuilder: Text { property string label; objectName: "active"; text: label }
            inactiveBuilder: Text { property string label; text: label }
        })";
    // The same checks run for each layout property, and the empty string covers the default
    // layout.
    for (const QByteArray &layout : {QByteArray("row: true"), QByteArray("columns: 2"), QByteArray("horizontal: true"),
                                    QByteArray("")}) {
        SCOPED_TRACE(layout.toStdString());
        test::QmlFixture ui;
        // The layout line is spliced into the source, and the builders close the object.
        ui.loadInline("SingleSelect { property var picked: null; width: 360; height: 200; " + layout + R"(
            labels: ["Easy", "Medium", "Hard"]
            values: [1, 2, 3]
            value: 2
            onSelected: v => picked = v)" + builders);
        EXPECT_EQ(ui.text("active"), "Medium");
        // option2 is "Hard", so the value picked is 3 and the active label follows it.
        ui.tap("option2");
        EXPECT_EQ(ui.root()->property("picked").toInt(), 3);
        EXPECT_EQ(ui.text("active"), "Hard");
    }
}

TEST_F(ControlsTest, ToggleCallsOffWhenActiveAndOnWhenInactive)
{
    test::QmlFixture ui;
    ui.loadInline(R"(
        Toggle {
            property var calls: []
            objectName: "t"; width: 100; active: true
            activeView: Rectangle { color: "green" }
            inactiveView: Rectangle { color: "grey" }
            onTurnedOn: { calls.push("on"); calls = calls }
            onTurnedOff: { calls.push("off"); calls = calls }
        })");
    // No height is given, so 40 is the control's own height.
    EXPECT_EQ(ui.root()->height(), 40);
    // It starts active: the first tap reports off and the second reports on, which leaves it
    // active again.
    ui.tap("t");
    ui.tap("t");
    EXPECT_EQ(ui.root()->property("calls").toList(), QVariantList({"off", "on"}));
    EXPECT_TRUE(ui.root()->property("active").toBool());
}

TEST_F(ControlsTest, ClosePageButtonRunsItsAction)
{
    test::QmlFixture ui;
    ui.loadInline(R"(
        Item {
            property int closed: 0
            ClosePageButton { action: function () { parent.closed++ } }
        })");
    ui.tap("closePageButton");
    EXPECT_EQ(ui.root()->property("closed").toInt(), 1);
}

// The 100×50 overlay sits in a 390×800 stack.
TEST_F(ControlsTest, HoverStackFloatsItsOverlayNearTheBottomCentre)
{
    test::QmlFixture ui;
    ui.loadInline(R"(
        HoverStack {
            width: 390; height: 800
            Rectangle { objectName: "page"; anchors.fill: parent; color: "red" }
            overlay: Rectangle { objectName: "floating"; width: 100; height: 50; color: "blue" }
        })");
    QQuickItem *floating = ui.find("floating");
    ASSERT_NE(floating, nullptr);
    const QPointF at = floating->mapToItem(ui.root(), QPointF(0, 0));
    // It is centred: (390 − 100) / 2 = 145.
    EXPECT_DOUBLE_EQ(at.x(), 145);
    // It is near the bottom: (800 − 50) × 0.92 = 690.
    EXPECT_DOUBLE_EQ(at.y(), (800 - 50) * 0.92);
    // Drawn above the page.
    const QImage shot = ui.grab();
    // At the overlay's centre (195, 715) the grab shows blue, so the overlay is drawn above the
    // red page.
    EXPECT_EQ(shot.pixelColor(195, int(at.y()) + 25), QColor("blue"));
    EXPECT_EQ(shot.pixelColor(195, 100), QColor("red"));
}

} // namespace

#include "ControlsTest.moc"
