#include "core/Preferences.h"
#include "app/App.h"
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

class AppFrameTest : public test::AppTest {};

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
        if (c.storedId.isValid())
            Preferences::setValue(ThemeSwitcher::kPreferenceKey, c.storedId);
        else
            Preferences::remove(ThemeSwitcher::kPreferenceKey);
        App app(c.savedDark);
        ASSERT_TRUE(app.start());
        QQuickWindow *window = app.window();
        ASSERT_NE(window, nullptr);
        QTest::qWait(50);
        EXPECT_EQ(app.themes().currentId(), c.expectedId);
        EXPECT_EQ(app.navigator().routeNames(), QStringList({"/"}));
        QQuickItem *name = findItem(window->contentItem(), "productName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), "Dayloom");
        QQuickItem *icon = findItem(window->contentItem(), "appIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->property("status").toInt(), 1); // Image.Ready: the icon ships with the app
        EXPECT_EQ(window->color(), AppThemes::themeFor(c.expectedId).background);
    }
}

TEST_F(AppFrameTest, ATappedNotificationBringsTheWindowToTheFront)
{
    auto presenter = std::make_unique<test::RecordingPresenter>();
    test::RecordingPresenter *tapper = presenter.get();
    NotificationCenter::instance().setPresenter(std::move(presenter));
    App app(false);
    ASSERT_TRUE(app.start());
    QQuickWindow *window = app.window();
    window->showMinimized();
    QTest::qWait(20);
    ASSERT_TRUE(window->windowStates() & Qt::WindowMinimized);

    ReceivedAction action;
    action.id = 31;
    action.channelKey = QStringLiteral("routine_notifications");
    emit tapper->activated(action);
    QTest::qWait(20);
    EXPECT_FALSE(window->windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
