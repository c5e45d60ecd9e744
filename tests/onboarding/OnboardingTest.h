#pragma once

#include "data/DataTest.h"
#include "support/QmlFixture.h"

#include "core/Log.h"
#include "data/Database.h"
#include "onboarding/LessonViewState.h"

#include <QTest>

namespace dayloom::test {

// A signed-in anonymous user with an account, a navigator whose stack starts at
// "/" and a theme; the route stack can be drawn offscreen.
class OnboardingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        LessonHooks::reset();
        setNow(2024, 3, 5, 9, 0); // a Tuesday
        start(QStringLiteral("/"));
    }
    void TearDown() override
    {
        ui.reset();
        LessonHooks::reset();
        ScreenTest::TearDown();
    }
    void signUp()
    {
        signInAnon();
        run(Database::createUser(*auth().currentUser()));
        deliver();
    }
    ValueMap account() const { return data(QStringLiteral("users/") + auth().currentUser()->uid); }
    void drawStack()
    {
        ui = std::make_unique<QmlFixture>();
        ui->loadInline("RouteStack {}");
        ui->settle(50);
    }
    // The properties a route was opened with, counted from the top (0: the top).
    QVariantMap routeProps(int fromTop) const
    {
        return nav->data(nav->index(nav->rowCount() - 1 - fromTop), Navigator::PropertiesRole).toMap();
    }
    // The state object a route was opened with.
    template <typename T>
    T *routeState(int fromTop) const
    {
        return qobject_cast<T *>(routeProps(fromTop).value(QStringLiteral("state")).value<QObject *>());
    }

    std::unique_ptr<QmlFixture> ui;
};

} // namespace dayloom::test
