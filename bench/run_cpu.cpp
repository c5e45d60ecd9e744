// CPU cost of a running step: the run screen with a 5-minute step whose
// stopwatch runs, shown in an offscreen window for a while, against the same
// window showing an idle page. Prints the CPU time used per wall second.
//
//   run_cpu run|idle [SECONDS]      (scripts/measure-run-cpu runs both)
#include "core/Log.h"
#include "runner/CompleteRoutineScreenState.h"
#include "app/AppSetup.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <sys/resource.h>

// Imports the statically linked QML plugin, so the inline "import Dayloom" below can resolve.
Q_IMPORT_QML_PLUGIN(DayloomPlugin)

using namespace dayloom;

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // User and system time are added together. For example, 1 s 400000 µs of user time and 0 s
    // 700000 µs of system time give 1 + 1.1 = 2.1 s.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void wait(int ms)
{
    QEventLoop loop;
    // A nested event loop keeps the window rendering while it waits. The precise timer keeps the
    // wait close to the requested milliseconds.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // This must be set before QGuiApplication is constructed, because the platform plugin is
    // chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("DAYLOOM_DATA_DIR", data.path().toUtf8());
    QGuiApplication app(argc, argv);
    AppSetup::initialiseProcess(app);
    Log::setQuiet(true);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("run");
    // The defaults are run mode and 60 measured seconds.
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 60;

    ThemeSwitcher themes(0);
    // The switcher and the navigator are made current before any QML is created from the engine.
    ThemeSwitcher::setCurrent(&themes);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);
    QQmlEngine engine;
    AppSetup::configureEngine(engine);
    QQuickWindow window;
    window.resize(390, 844);
    window.show();

    if (mode == QLatin1String("run")) {
        Routine routine;
        routine.name = QStringLiteral("Morning");
        for (int i = 0; i < 3; ++i) {
            RoutineStep step;
            step.id = QStringLiteral("s%1").arg(i);
            step.name = QStringLiteral("Step %1").arg(i + 1);
            step.emoji = QStringLiteral("🧘");
            step.minutes = 5;
            routine.steps->push_back(makeStep(step));
        }
        auto *state = new CompleteRoutineScreenState({routine, {}, {}, std::nullopt, false});
        nav.push(CompleteRoutineScreenState::kRouteName, QStringLiteral("CompleteRoutineScreen"),
                 {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}, Transition::None);
    } else {
        nav.push(QStringLiteral("Idle"), QStringLiteral("SplashScreen"), {}, Transition::None);
    }
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Dayloom\nRouteStack {}", QUrl("qrc:/Dayloom/cpu.qml"));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());

    int frames = 0;
    // Counts swapped frames. The count is reset to zero after the warm-up, so it covers only the
    // measured span.
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    wait(3000); // start-up, first frames, image loads
    frames = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    wait(seconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("%s: %.3f s CPU in %.1f s = %.2f %% of one core, %d frames\n", qPrintable(mode), cpu, elapsed,
                100.0 * cpu / elapsed, frames);
    // The object from component.create() belongs to the caller, so it is deleted here while the
    // engine and the window still exist.
    delete item;
    return 0;
}
