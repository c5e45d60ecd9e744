/*
 * Starts the real App and checks what it shows: the splash's theme, name and icon; a notification
 * tap raising a minimized window; the breakpoint table and the frame's scaling; and which screen
 * the launch decision ends on for a new user and for a returning one. Each fixture test closes the
 * document store and auth backend before and after, so every App opens them fresh, and runs
 * deferred start steps at teardown. Items are found by objectName through findItem, and
 * asynchronous database reads are awaited by polling a flag with qWait.
 */
#include "core/Preferences.h"
#include "app/App.h"
#include "app/AppState.h"
#include "app/StartSequence.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"
#include "platform/NotificationCenter.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class AppFrameTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Closing here means the App made in the test opens its own store and backend instead of
        // reusing ones left by earlier setup.
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
    }
    void TearDown() override
    {
        StartSequence::runDeferred(); // no hold outlives the test
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        AppTest::TearDown();
    }
};

// Depth-first search that tests the item itself before its children and returns the first match in
// child order, or nullptr if nothing matches.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    return nullptr;
}

TEST_F(AppFrameTest, StartsOnTheSplashScreenInTheChosenTheme)
{
    struct Case {
        bool savedDark;
        QVariant storedId;
        int expectedId;
    } cases[] = {{false, {}, 0}, {true, {}, 6}, {true, 3, 3}, {false, 11, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expectedId);
        // An invalid QVariant means no stored preference, so the key is removed rather than left
        // over from the previous case.
        if (c.storedId.isValid())
            Preferences::setValue(ThemeSwitcher::kPreferenceKey, c.storedId);
        else
            Preferences::remove(ThemeSwitcher::kPreferenceKey);
        App app(c.savedDark);
        ASSERT_TRUE(app.start());
        QQuickWindow *window = app.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(app.themes().currentId(), c.expectedId);
        // Only the splash route "/" is on the stack right after start.
        EXPECT_EQ(app.navigator().routeNames(), QStringList({"/"}));
        QQuickItem *name = findItem(window->contentItem(), "productName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), "Dayloom");
        QQuickItem *icon = findItem(window->contentItem(), "appIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->property("status").toInt(), 1); // Image.Ready: the icon ships with the app
        // In its own colours (the blue square), not in one colour.
        const QPointF inside = icon->mapToScene(QPointF(icon->width() / 2, 6));
        const QImage shot = window->grabWindow();
        EXPECT_EQ(shot.pixelColor(inside.toPoint()).name().toStdString(), "#2e76ff");
        EXPECT_EQ(window->color(), AppThemes::themeFor(c.expectedId).background);
    }
}

TEST_F(AppFrameTest, ATappedNotificationBringsTheWindowToTheFront)
{
    // Keeps a raw pointer before ownership moves into NotificationCenter, so the test can still
    // emit the presenter's signal.
    auto presenter = std::make_unique<test::RecordingPresenter>();
    test::RecordingPresenter *tapper = presenter.get();
    NotificationCenter::instance().setPresenter(std::move(presenter));
    App app(false);
    ASSERT_TRUE(app.start());
    QQuickWindow *window = app.window();
    // The window is minimized first so the tap has something to undo, and the wait lets the window
    // state change take effect.
    window->showMinimized();
    QTest::qWait(20);
    ASSERT_TRUE(window->windowStates() & Qt::WindowMinimized);

    ReceivedAction action;
    action.id = 31;
    action.channelKey = QStringLiteral("routine_notifications");
    // Emitted as though the presenter had received a tap on a routine notification.
    emit tapper->activated(action);
    QTest::qWait(20);
    EXPECT_FALSE(window->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isVisible());
}

TEST(AppState, ResponsiveBreakpoints)
{
    const struct {
        double width;
        const char *name;
        double layoutWidth;
    } cases[] = {{390, "MOBILE", 390}, {479, "MOBILE", 479}, {480, "MOBILE", 480}, {799, "MOBILE", 799},
                 {800, "TABLET", 800}, {999, "TABLET", 800}, {1000, "DESKTOP", 1000}, {1600, "DESKTOP", 1600}};
    for (const auto &c : cases) {
        EXPECT_EQ(AppState::breakpoint(c.width), QString::fromLatin1(c.name)) << c.width;
        EXPECT_EQ(AppState::layoutWidth(c.width), c.layoutWidth) << c.width;
    }
}

TEST_F(AppFrameTest, ScreensScaleBetweenTheTabletAndDesktopBreakpoints)
{
    App app(false);
    ASSERT_TRUE(app.start());
    QQuickItem *frame = findItem(app.window()->contentItem(), "responsiveFrame");
    ASSERT_NE(frame, nullptr);
    // At 900 the frame is laid out at 800 and scaled by 1.125, and 800 × 1.125 = 900 fills the
    // window; the other widths keep scale 1.
    for (const auto &[width, layoutWidth, scale] : {std::tuple {390, 390.0, 1.0}, std::tuple {900, 800.0, 1.125},
                                                    std::tuple {1200, 1200.0, 1.0}}) {
        app.window()->resize(width, 844);
        QTest::qWait(20);
        EXPECT_DOUBLE_EQ(frame->width(), layoutWidth) << width;
        EXPECT_DOUBLE_EQ(frame->scale(), scale) << width;
        // Whatever the breakpoint, the scaled frame exactly spans the window width.
        EXPECT_DOUBLE_EQ(frame->width() * frame->scale(), width);
    }
}

// Results come back through the pointers, and the caller polls the done flag, so both pointees
// must outlive the read.
QCoro::Task<void> readAccount(std::optional<Account> *account, bool *done)
{
    *account = co_await Database::getAccount();
    *done = true;
}

TEST_F(AppFrameTest, TheSplashsFirstFrameStartsTheLaunchDecision)
{
    // Nobody is signed in: the start flow; a build without the start screen
    // makes the anonymous account it would make and opens the screen the new
    // account's onboarding step calls for.
    const bool hasStart = Navigator::hasScreen(QStringLiteral("StartScreen"));
    // The expectation is chosen from the screens this build has, so the test holds with or without
    // the start and quiz screens.
    const QString onboarding = Navigator::hasScreen(QStringLiteral("OnboardingQuiz")) ? "Quiz" : "Home";
    App app(false);
    ASSERT_TRUE(app.start());
    const QStringList expected {hasStart ? QStringLiteral("Start") : onboarding};
    // Polls up to 300 × 10 ms, about 3 s, for the launch decision to settle.
    for (int i = 0; i < 300 && app.navigator().routeNames() != expected; ++i)
        QTest::qWait(10);
    ASSERT_EQ(app.navigator().routeNames(), expected);
    // With the start screen present no account has been made yet, so only the other path goes on
    // to check the anonymous account.
    if (hasStart)
        return;
    const auto user = Auth::getUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->isAnonymous);
    bool done = false;
    std::optional<Account> account;
    readAccount(&account, &done);
    for (int i = 0; i < 100 && !done; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(account);
    // The first launch is counted exactly once.
    EXPECT_EQ(account->launchCount, 1);
}

TEST_F(AppFrameTest, AReturningUserLandsOnHome)
{
    // The user and onboardingStep 4 are written before the App exists, which makes this launch a
    // returning one that should land on Home.
    AuthBackend::instance().signInAnonymously();
    const QString uid = Auth::getUser()->uid;
    bool done = false;
    // The lambda coroutine is called at once, and the flag is set only after both writes finish.
    [](bool *d) -> QCoro::Task<void> {
        co_await Database::createUser(*Auth::getUser());
        ValueMap past {{QStringLiteral("onboardingStep"), std::int64_t(4)}};
        co_await Database::writeUserData(std::move(past));
        *d = true;
    }(&done);
    for (int i = 0; i < 100 && !done; ++i)
        QTest::qWait(10);
    // What the start sequence left for later (the sounds) waits for home's first frame.
    int deferredRuns = 0;
    // The hold and the deferred step are registered before the App is made; deferredRuns staying 0
    // after start shows the step waits for the first screen.
    StartSequence::holdUntilFirstScreen();
    StartSequence::defer(QStringLiteral("deferred step failed: "), [&] { ++deferredRuns; });
    App app(false);
    // The home shell is made once the routines and statistics are read, so that
    // its first frame shows them.
    std::optional<bool> readWhenHome;
    // Records dataRead at the first moment Home is the only route; later stack changes are ignored
    // once a value is set.
    QObject::connect(&app.navigator(), &Navigator::stackChanged, &app, [&] {
        if (!readWhenHome && app.navigator().routeNames() == QStringList({"Home"}))
            readWhenHome = app.state().dataRead();
    });
    ASSERT_TRUE(app.start());
    EXPECT_EQ(deferredRuns, 0);
    for (int i = 0; i < 300 && app.navigator().routeNames() != QStringList({"Home"}); ++i)
        QTest::qWait(10);
    ASSERT_EQ(app.navigator().routeNames(), QStringList({"Home"}));
    EXPECT_EQ(readWhenHome, std::optional(true));
    EXPECT_EQ(Auth::getUser()->uid, uid);
    // The deferred step must run exactly once, within 3 s of reaching Home.
    EXPECT_TRUE(QTest::qWaitFor([&] { return deferredRuns == 1; }, 3000));
    // The launch is counted once, though its write waited for the first screen.
    std::optional<Account> account;
    bool read = false;
    readAccount(&account, &read);
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, 1000));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->launchCount, 1);
    QTest::qWait(600); // the fade to home
    // No routines were created, so the empty-list text is the one that shows.
    QQuickItem *empty = findItem(app.window()->contentItem(), "noRoutinesText");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
}

} // namespace
