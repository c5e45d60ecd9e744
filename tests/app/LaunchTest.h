#pragma once

#include "data/DataTest.h"
#include "runner/RunnerFakes.h"

#include "app/AppState.h"
#include "app/LaunchDecision.h"
#include "app/StartSequence.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "model/ActiveRun.h"
#include "model/Providers.h"
#include "platform/BoxStore.h"
#include "platform/RemoteConfig.h"
#include "runner/RunServices.h"

#include <QTest>

namespace dayloom::test {

// A launch against the real stores: the four boxes open, recording devices, the
// route stack with the splash on it, and the app's shared state.
class LaunchTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        BoxStore::closeInstance();
        for (const char *box : {"referral", "sharedRoutine", "activeRoutine", "completionStats"})
            BoxStore::instance().openBox(QString::fromLatin1(box));
        devices = std::make_unique<RecordingDevices>();
        RunServices::reset();
        ConfigFile::reload();
        RemoteConfig::reset();
        Singleton::reset();
        setNow(2024, 3, 5, 12, 0); // a Tuesday
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        themes = std::make_unique<ThemeSwitcher>(0);
        ThemeSwitcher::setCurrent(themes.get());
        app = std::make_unique<AppState>(nullptr);
        AppState::setCurrent(app.get());
        nav->push(QStringLiteral("/"), QStringLiteral("SplashScreen"), {}, Transition::None);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        Navigator::setCurrent(nullptr);
        ThemeSwitcher::setCurrent(nullptr);
        AppState::setCurrent(nullptr);
        nav.reset();
        app.reset();
        themes.reset();
        devices.reset();
        BoxStore::closeInstance();
        ConfigFile::reload();
        RemoteConfig::reset();
        Singleton::reset();
        SelectRoutineProvider::current().reset();
        DataTest::TearDown();
    }

    // A signed-in user whose account, once made, takes these keys. By default
    // the onboarding is over, so the decision ends on the home shell.
    QString signedIn(ValueMap changes = {})
    {
        uid = signInAnon();
        run(Database::createUser(*auth().currentUser()));
        ValueMap all {{"onboardingStep", std::int64_t(4)}};
        for (const auto &[k, v] : changes)
            all.insert(k, v);
        store().merge(DocPath::parse("users/" + uid), all);
        return uid;
    }
    Account account() { return *run(Database::getAccount()); }

    // Runs the launch decision until it is over, or until it waits on a screen.
    void decide()
    {
        bool done = false;
        [](bool *d) -> QCoro::Task<void> {
            co_await LaunchDecision::run();
            *d = true;
        }(&done);
        for (int i = 0; i < 200 && !done && nav->topName() != QLatin1String("Continue Routine"); ++i)
            QTest::qWait(5);
        deliver();
    }
    QStringList routes() const { return nav->routeNames(); }
    QObject *topState() const
    {
        return nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole)
            .toMap()
            .value("state")
            .value<QObject *>();
    }
    QVariantMap topProps() const
    {
        return nav->data(nav->index(nav->rowCount() - 1), Navigator::PropertiesRole).toMap();
    }
    // The route a screen of a later folder gets, or home while the build lacks it.
    static QString orHome(const QString &screen, const QString &route)
    {
        return Navigator::hasScreen(screen) ? route : QStringLiteral("Home");
    }
    static LocalDateTime at(int y, int mo, int d, int h, int mi = 0)
    {
        return LocalDateTime::fromFields(y, mo, d, h, mi);
    }

    QString uid;
    std::unique_ptr<RecordingDevices> devices;
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ThemeSwitcher> themes;
    std::unique_ptr<AppState> app;
};

} // namespace dayloom::test
