/*
 * Fixtures for data-layer tests. DataTest closes the singleton document store, auth backend and
 * notification center around each test, so nothing carries over between tests, and adds helpers to
 * run coroutines, pump events, read documents by path and build routines. ScreenTest adds a
 * current navigator and theme switcher for code that opens screens.
 */
#pragma once

#include "support/Await.h"
#include "support/TestSupport.h"

#include "support/RecordingPresenter.h"

#include "data/DataHooks.h"
#include "model/Routine.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QCoreApplication>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom::test {

// A fresh document store, account service and notification center (with a
// recording presenter) in the test's data folder; no widget feed installed.
class DataTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Closing first makes the next instance() call build a new object for this test's data
        // folder.
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        DataHooks::reset();
        NotificationCenter::closeInstance();
        // The recording presenter is installed on the new center before the notification service
        // is initialised.
        NotificationCenter::instance().setPresenter(std::make_unique<RecordingPresenter>());
        NotificationService::initialize();
    }
    void TearDown() override
    {
        // Hooks are reset and the singletons closed before the base teardown runs.
        DataHooks::reset();
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
        NotificationCenter::closeInstance();
        AppTest::TearDown();
    }
    static NotificationCenter &center() { return NotificationCenter::instance(); }
    static DocumentStore &store() { return DocumentStore::instance(); }
    static AuthBackend &auth() { return AuthBackend::instance(); }
    // Only the uid of the new anonymous user is returned.
    static QString signInAnon() { return auth().signInAnonymously().uid; }
    static void deliver()
    {
        // Three passes let events posted while handling earlier events also be delivered. A chain
        // deeper than that may still be pending afterwards.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static DocumentSnapshot doc(const QString &path) { return store().get(DocPath::parse(path)); }
    static ValueMap data(const QString &path) { return doc(path).data(); }

    // Drives a task to its end on this thread's event loop; rethrows its error.
    template <typename T>
    static T run(QCoro::Task<T> &&task)
    {
        // Rethrows the task's exception, so tests can use EXPECT_THROW or try and catch on it.
        return test::await(std::move(task));
    }

    // A routine with named steps (ids "s0", "s1", …) and the given weekdays.
    static Routine routine(const QString &name, int steps = 2, QStringList weekdays = {})
    {
        // Fixed creation date and notification id 3. Each step takes 5 minutes and has the id "s"
        // plus its index.
        Routine r;
        r.name = name;
        r.emoji = QStringLiteral("☀️");
        r.creationDate = Timestamp {1700000000, 0};
        r.weekdays = std::move(weekdays);
        r.notificationId = 3;
        for (int i = 0; i < steps; ++i) {
            RoutineStep s;
            s.name = QStringLiteral("step %1").arg(i);
            s.minutes = 5;
            s.emoji = QStringLiteral("✅");
            s.id = QStringLiteral("s%1").arg(i);
            s.notes = QStringLiteral("note %1").arg(i);
            r.steps->push_back(makeStep(std::move(s)));
        }
        return r;
    }
};

// DataTest with a navigator whose stack starts with one route, and a theme.
class ScreenTest : public DataTest {
protected:
    void start(const QString &firstRoute)
    {
        // The navigator has no parent and is made current so that code under test that looks up
        // the current navigator finds it.
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        nav->push(firstRoute, QStringLiteral("ControlsGallery"), {}, Transition::None);
    }
    void TearDown() override
    {
        // Pending events run while the navigator is still current. It is then cleared and
        // destroyed before the data singletons close.
        QCoreApplication::processEvents();
        Navigator::setCurrent(nullptr);
        ThemeSwitcher::setCurrent(nullptr);
        nav.reset();
        DataTest::TearDown();
    }
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ThemeSwitcher> themes;
};

} // namespace dayloom::test
