#pragma once

#include "data/DataTest.h"
#include "support/QmlFixture.h"

#include "app/AppState.h"
#include "app/BottomNavState.h"
#include "app/HomeScreenState.h"
#include "data/Database.h"
#include "data/ReminderWrites.h"
#include "model/DateHelper.h"
#include "platform/BoxStore.h"

#include <QTest>

namespace dayloom::test {

// A signed-in user with an account, the app's shared state listening to the
// store, and the real route stack drawn offscreen with the home shell on it.
class HomeTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        BoxStore::closeInstance();
        setNow(2024, 3, 5, 7, 45); // a Tuesday morning
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        signInAnon();
        run(Database::createUser(*auth().currentUser()));
        // The reminder screens write routines through the data layer, as in the app.
        ReminderWrites::install();
        app = std::make_unique<AppState>(nullptr);
        AppState::setCurrent(app.get());
        app->listen();
        deliver();
    }
    void TearDown() override
    {
        ui.reset();
        QCoreApplication::processEvents();
        Navigator::setCurrent(nullptr);
        ThemeSwitcher::setCurrent(nullptr);
        nav.reset();
        app.reset();
        themes.reset();
        BoxStore::closeInstance();
        DataTest::TearDown();
    }

    // A routine at h:mi (none when h < 0) with `steps` five-minute steps, stored.
    Routine stored(const QString &name, int h, int mi = 0, int steps = 2, QStringList weekdays = {"Tuesday"})
    {
        Routine r = routine(name, steps, std::move(weekdays));
        if (h >= 0)
            r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, h, mi));
        run(Database::createRoutine(r, false));
        deliver();
        return r;
    }
    // Opens the home shell as the only route and draws the route stack.
    void openHome(bool askForRating = false, std::optional<Account> account = std::nullopt)
    {
        auto *shell = new BottomNavState(std::move(account), askForRating, app.get());
        nav->push(QStringLiteral("Home"), QStringLiteral("BottomNav"), {{"state", QVariant::fromValue<QObject *>(shell)}},
                  Transition::None);
        ui = std::make_unique<QmlFixture>();
        ui->loadInline("RouteStack {}");
        ui->settle(50);
    }
    BottomNavState *shell() const
    {
        return qobject_cast<BottomNavState *>(
            nav->data(nav->index(0), Navigator::PropertiesRole).toMap().value("state").value<QObject *>());
    }
    HomeScreenState *home() const { return shell()->homeState(); }
    // Waits until the store's change has reached the screen.
    void settle(int ms = 60)
    {
        deliver();
        ui->settle(ms);
    }
    // Drags an item horizontally by dx with the mouse, in small steps.
    void drag(QQuickItem *item, int dx)
    {
        ASSERT_NE(item, nullptr);
        const QPoint from = item->mapToScene(QPointF(item->width() / 2, 40)).toPoint();
        QTest::mousePress(ui->window(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(ui->window(), from + QPoint(dx * i / 10, 0), 10);
        QTest::mouseRelease(ui->window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0), 10);
        ui->settle(300);
    }
    // An item of today's (Tuesday's) page.
    QQuickItem *today(const QString &objectName) const { return findIn(ui->find("page1"), objectName); }
    static QQuickItem *findIn(QQuickItem *item, const QString &objectName)
    {
        if (!item)
            return nullptr;
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == objectName && child->isVisible())
                return child;
            if (QQuickItem *hit = findIn(child, objectName))
                return hit;
        }
        return nullptr;
    }
    QString idOf(const QString &name) const
    {
        for (const Routine &r : *app->routines())
            if (r.name == name)
                return *r.id;
        return {};
    }
    ValueMap routineDoc(const Routine &r) const
    {
        return data(QStringLiteral("users/%1/routines/%2").arg(auth().currentUser()->uid, *r.id));
    }

    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ThemeSwitcher> themes;
    std::unique_ptr<AppState> app;
    std::unique_ptr<QmlFixture> ui;
};

} // namespace dayloom::test
