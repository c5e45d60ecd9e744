/*
 * Tests Navigator's route stack: results of pushed routes reaching their awaiters, replacing the
 * whole stack, refusing the back gesture, dismissing sheets, and a confirm sheet drawn by a real
 * RouteStack scene. NavigatorTest installs a fresh navigator and theme switcher as the current
 * ones. It pushes a root route "/" without a transition, so every test starts with exactly one
 * route. awaitInto lets a test start an awaiting task and check afterwards whether its slot has
 * been filled.
 */
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"
#include "ui/Utils.h"
#include "support/QmlFixture.h"
#include "support/TestSupport.h"

#include <QQmlContext>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace dayloom;

namespace {

// Awaits a task without blocking the test; the slot is filled when it completes.
// (A coroutine's parameters live in its frame; a lambda's captures would not.)
QCoro::Task<> awaitInto(std::optional<QVariant> &slot, QCoro::Task<QVariant> task)
{
    slot = co_await std::move(task);
}

class NavigatorTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        // Transition::None puts the root in place at once, so no animation is left running when a
        // test starts.
        nav->push("/", "SplashScreen", {}, Transition::None);
    }
    void TearDown() override
    {
        Navigator::setCurrent(nullptr);
        ThemeSwitcher::setCurrent(nullptr);
        test::AppTest::TearDown();
    }
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ThemeSwitcher> themes;
};

TEST_F(NavigatorTest, PushedRouteHandsItsResultToTheAwaiter)
{
    std::optional<QVariant> result;
    awaitInto(result, nav->push("Settings", "ControlsGallery"));
    EXPECT_EQ(nav->routeNames(), QStringList({"/", "Settings"}));
    EXPECT_FALSE(result.has_value());
    // pop succeeds on the pushed route and hands 42 to the task that push returned.
    EXPECT_TRUE(nav->pop(42));
    EXPECT_FALSE(result.has_value()); // delivered on the next turn of the loop
    QTest::qWait(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toInt(), 42);
    EXPECT_EQ(nav->routeNames(), QStringList({"/"}));
    // The root is never popped.
    EXPECT_FALSE(nav->pop());
}

TEST_F(NavigatorTest, NavigateReplacesTheWholeStack)
{
    std::optional<QVariant> under;
    // The awaited route ends up below a sheet, and then everything is replaced.
    awaitInto(under, nav->push("Quiz", "ControlsGallery"));
    nav->showSheet("Confirm", "ControlsGallery");
    nav->replaceAll("Home", "ControlsGallery");
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    QTest::qWait(1);
    ASSERT_TRUE(under.has_value());
    // A route removed by replaceAll ends its awaiter with an invalid QVariant, not a value.
    EXPECT_FALSE(under->isValid());
    // Leaving routes stay drawn during the fade, then go.
    EXPECT_GT(nav->rowCount(), 1);
    // Waiting past kFadeInMs leaves only the new route as a row.
    QTest::qWait(Navigator::kFadeInMs + 100);
    EXPECT_EQ(nav->rowCount(), 1);
}

TEST_F(NavigatorTest, BackGestureCanBeRefusedButPopStillWorks)
{
    nav->push("Complete Routine", "ControlsGallery");
    // With back refused, back() returns false and leaves the top unchanged, while pop still closes
    // the route.
    nav->setBackAllowed(false);
    EXPECT_FALSE(nav->back());
    EXPECT_EQ(nav->topName(), "Complete Routine");
    EXPECT_TRUE(nav->pop());
    EXPECT_EQ(nav->topName(), "/");
}

TEST_F(NavigatorTest, SheetsDismissOnlyWhenDismissible)
{
    // With these options, dismissSheet and back both refuse, and only pop closes the sheet.
    nav->showSheet("Fixed", "ControlsGallery", {}, SheetOptions {false, false, 300});
    EXPECT_TRUE(nav->topIsSheet());
    EXPECT_FALSE(nav->dismissSheet());
    EXPECT_FALSE(nav->back());
    EXPECT_TRUE(nav->pop());
    // A sheet shown with default options can be dismissed.
    nav->showSheet("Loose", "ControlsGallery");
    EXPECT_TRUE(nav->dismissSheet());
    EXPECT_EQ(nav->routeNames(), QStringList({"/"}));
}

TEST_F(NavigatorTest, ConfirmSheetRunsItsActionFromARealScene)
{
    test::QmlFixture ui;
    ui.loadInline("RouteStack {}");
    int confirmed = 0;
    std::optional<QVariant> closed;
    // The action counts the confirmation and pops with true, so the awaiter receives true.
    awaitInto(closed, Utils::showConfirmSheet([&] { ++confirmed; Navigator::current()->pop(true); }, "DELETE"));
    // The wait covers the sheet's animation, so its texts can be read and its button tapped.
    ui.settle(Navigator::kSheetMs + 50);
    EXPECT_EQ(nav->topName(), "Confirm");
    EXPECT_EQ(ui.text("sheetHeading"), "Are you sure?");
    EXPECT_EQ(ui.text("confirmButtonText"), "DELETE");
    ui.tap("confirmButton");
    EXPECT_EQ(confirmed, 1);
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(closed->toBool());
    EXPECT_EQ(nav->routeNames(), QStringList({"/"}));
}

TEST_F(NavigatorTest, TappingTheScrimClosesADismissibleSheet)
{
    test::QmlFixture ui;
    ui.loadInline("RouteStack {}");
    std::optional<QVariant> closed;
    awaitInto(closed, Utils::showConfirmSheet([] {}, "OK"));
    ui.settle(Navigator::kSheetMs + 50);
    // A click at (195, 100), above the sheet, closes it without a value, so the awaiter gets an
    // invalid QVariant.
    QTest::mouseClick(ui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(195, 100));
    ui.settle(20);
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->isValid());
}

} // namespace
