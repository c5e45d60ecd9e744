#pragma once

// Screens around a run's end against the real document store, account service,
// boxes and notification schedule, with a navigator whose stack starts at "Home".
#include "RunnerFakes.h"
#include "data/DataTest.h"
#include "support/QmlFixture.h"

#include "data/Database.h"
#include "model/ActiveRun.h"
#include "platform/BoxStore.h"
#include "reminders/CallbackScheduler.h"
#include "runner/RunServices.h"

#include <QTest>

namespace dayloom::test {

class EndingsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        devices = std::make_unique<RecordingDevices>();
        RunServices::reset();
        BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
        BoxStore::instance().openBox(ActiveRunStore::kCompletionStatsBox);
        start(QStringLiteral("Home"));
    }
    void TearDown() override
    {
        fixture.reset();
        Navigator::setCurrent(nullptr);
        nav.reset(); // with the routes' states
        settle();
        devices.reset();
        CallbackScheduler::cancelCallback();
        BoxStore::closeInstance();
        ScreenTest::TearDown();
    }
    // A signed-in user with an account document; answers the uid.
    QString signUp()
    {
        const QString uid = signInAnon();
        run(Database::createUser(*auth().currentUser()));
        return uid;
    }
    // Draws the navigator's stack offscreen.
    void showStack()
    {
        fixture = std::make_unique<QmlFixture>();
        fixture->loadInline("RouteStack {}");
        fixture->settle(50);
    }
    // Lets coroutines, queued calls and store listeners finish.
    static void settle() { QTest::qWait(5); }
    // The state object of the top route.
    template <typename T>
    T *topState() const
    {
        const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
        return qobject_cast<T *>(props.value(QStringLiteral("state")).value<QObject *>());
    }
    ValueMap storedRoutine(const QString &uid, const Routine &r) const
    {
        return data(QStringLiteral("users/") + uid + QStringLiteral("/routines/") + *r.id);
    }

    std::unique_ptr<RecordingDevices> devices;
    std::unique_ptr<QmlFixture> fixture;
};

} // namespace dayloom::test
