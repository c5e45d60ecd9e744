// Cold start of one process to its first frame, for scripts/measure-startup:
//
//   startup seed           stores a returning user with 100 routines in DAYLOOM_DATA_DIR
//   startup app            starts Dayloom through main's own path (AppMain::run) and ends
//                          at the first frame of the home shell showing the stored routines
//   startup bare           a bare Qt Quick window, started the same way, ends at its first frame
//
// "app" and "bare" print one line: "<mode> <ms since DAYLOOM_T0> <peak KiB>", where
// DAYLOOM_T0 is the launcher's clock (CLOCK_REALTIME nanoseconds) just before it
// started this process, so loading the program and its libraries counts.
#include "app/App.h"
#include "app/AppMain.h"
#include "app/AppState.h"
#include "app/AppSetup.h"
#include "app/DesktopSession.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "model/DateHelper.h"
#include "reminders/NotificationService.h"
#include "ui/Navigator.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>
#include <cstdio>
#include <ctime>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>

using namespace dayloom;

namespace {

double msSinceLaunch()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const double t0 = qEnvironmentVariable("DAYLOOM_T0").toDouble();
    return (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - t0) / 1e6;
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *mode)
{
    std::printf("%s %.1f %ld\n", mode, msSinceLaunch(), peakKiB());
    std::fflush(stdout);
}

QCoro::Task<int> seed()
{
    std::optional<AuthUser> user = co_await Auth::firstUser();
    if (!user)
        user = co_await Auth::signInAnon();
    co_await Database::createUser(*user);
    // Past the onboarding, and past the newsletter pop-up of the sixth launch, so
    // every measured start ends on home.
    ValueMap past {{QStringLiteral("onboardingStep"), std::int64_t(4)},
                   {QStringLiteral("communityPopupTime"),
                    Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 2, 8, 0))}};
    co_await Database::writeUserData(std::move(past));
    const QStringList days = DateHelper::englishDayNames();
    int made = 0;
    for (int i = 0; i < 100; ++i) {
        Routine r;
        r.name = QStringLiteral("Routine number %1").arg(i);
        r.emoji = QStringLiteral("☀️");
        r.creationDate = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 8, 0));
        r.notificationId = i + 1;
        if (i % 10 != 9) {
            r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 5 + i % 18, (i * 7) % 60));
            r.weekdays = {days[i % 7], days[(i + 2) % 7], days[(i + 4) % 7]};
        }
        for (int s = 0; s < 4; ++s) {
            RoutineStep step;
            step.name = QStringLiteral("Step %1").arg(s);
            step.emoji = QStringLiteral("✅");
            step.minutes = 5;
            r.steps->push_back(makeStep(step));
        }
        r.minutes = 20;
        if (co_await Database::createRoutine(r, false))
            ++made;
    }
    co_return made;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "bare") {
        QGuiApplication app(argc, argv);
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true\n"
                        "  Rectangle { anchors.fill: parent; color: \"white\" } }");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window)
            return 1;
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
            report("bare");
            QCoreApplication::exit(0);
        }, Qt::QueuedConnection);
        return QGuiApplication::exec();
    }
    if (mode == "app") {
        Log::setQuiet(true);
        // The program sees no arguments of its own (the mode is not a link to open).
        int appArgc = 1;
        char *appArgv[] = {argv[0], nullptr};
        return AppMain::run(appArgc, appArgv, [](DesktopSession &session) {
            QObject::connect(&session, &DesktopSession::windowOpened, &session, [&session] {
                App &root = *session.app();
                // The first frame drawn once the home shell is the route and shows the
                // stored routines (synchronised after they arrived).
                auto home = std::make_shared<bool>(false);
                QObject::connect(root.window(), &QQuickWindow::beforeSynchronizing, &root, [&root, home] {
                    if (!*home && root.navigator().routeNames() == QStringList {QStringLiteral("Home")}
                        && AppState::current() && AppState::current()->routinesLoaded())
                        *home = true;
                }, Qt::DirectConnection);
                QObject::connect(root.window(), &QQuickWindow::frameSwapped, &root, [home] {
                    if (!*home)
                        return;
                    report("app");
                    QCoreApplication::exit(0);
                }, Qt::QueuedConnection);
            });
        });
    }
    if (mode != "seed") {
        std::fprintf(stderr, "usage: startup seed|app|bare\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    AppSetup::initialiseProcess(app);
    NotificationService::initialize();
    const int made = QCoro::waitFor(seed());
    std::printf("%d routines stored\n", made);
    return made == 100 ? 0 : 1;
}
