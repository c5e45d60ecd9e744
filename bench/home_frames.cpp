// The home screen's speed, offscreen with the software renderer:
//  - time to the first frame of the home shell with 100 routines, against a bare
//    Qt Quick window measured in the same run (median of several launches);
//  - how many cards one routine-list emission redraws when one routine changed;
//  - frame times while today's page scrolls.
//
//   home_frames [RUNS]
#include "app/AppSetup.h"
#include "app/AppState.h"
#include "app/BottomNavState.h"
#include "app/HomeScreenState.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <cstdio>

using namespace dayloom;

namespace {

// A nested event loop, so timers, deferred deletes and rendering keep running during the pause.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Shows the component made from `qml` in a new window and answers the
// milliseconds from the start of loading to the first frame on screen.
double firstFrameMs(const QByteArray &qml, const std::function<void()> &prepare = {})
{
    // The clock starts before prepare, so whatever prepare does counts toward the first frame.
    QElapsedTimer clock;
    clock.start();
    if (prepare)
        prepare();
    QQmlEngine engine;
    AppSetup::configureEngine(engine);
    QQuickWindow window;
    window.resize(390, 844);
    bool framed = false;
    // Connected before show, so the first swap cannot be missed.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/Dayloom/bench.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        // A load error is reported as -1 and goes into the median with the other samples.
        return -1;
    }
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    window.show();
    // WaitForMoreEvents blocks until an event arrives instead of spinning between frames.
    while (!framed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Returns the upper middle for even sizes and needs a non-empty vector; with 9 runs it picks index
// 4.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<Routine> hundredRoutines()
{
    std::vector<Routine> list;
    const QStringList days = DateHelper::englishDayNames();
    for (int i = 0; i < 100; ++i) {
        Routine r;
        r.id = QStringLiteral("routine-%1").arg(i);
        r.name = QStringLiteral("Routine number %1").arg(i);
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 5 + i % 18, (i * 7) % 60));
        // Every tenth routine (i = 9, 19, …) has no weekdays; the others take three days two
        // apart, e.g. i = 3 takes days 3, 5 and 0.
        r.weekdays = i % 10 == 9 ? QStringList {} : QStringList {days[i % 7], days[(i + 2) % 7], days[(i + 4) % 7]};
        for (int s = 0; s < 4; ++s) {
            RoutineStep step;
            step.id = QStringLiteral("%1-%2").arg(i).arg(s);
            step.name = QStringLiteral("Step %1").arg(s);
            step.emoji = QStringLiteral("✅");
            step.minutes = 5;
            r.steps->push_back(makeStep(step));
        }
        r.minutes = 20;
        list.push_back(std::move(r));
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir data;
    qputenv("DAYLOOM_DATA_DIR", data.path().toUtf8());
    QGuiApplication app(argc, argv);
    AppSetup::initialiseProcess(app);
    Log::setQuiet(true);
    // An argument is raised to at least 3, and a non-numeric one reads as 0 and becomes 3; without
    // one, 9 runs.
    const int runs = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    // Fixed before any state is built so every page is laid out for the same day.
    Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 12, 0)); // a Tuesday

    ThemeSwitcher themes(0);
    ThemeSwitcher::setCurrent(&themes);
    AppState state(nullptr);
    AppState::setCurrent(&state);
    state.setRoutines(hundredRoutines());

    // 1. First frames, alternating so all see the same machine load.
    std::vector<double> bare, home, empty;
    // Each launch builds its own Navigator and clears the current pointer before that Navigator is
    // destroyed at the end of the lambda.
    const auto homeFrame = [&] {
        Navigator nav(nullptr);
        Navigator::setCurrent(&nav);
        // The shell's state (sorting the routines into pages) is part of the first frame.
        const double ms = firstFrameMs("import QtQuick\nimport Dayloom\nRouteStack {}", [&] {
            auto *shell = new BottomNavState(std::nullopt, false, &state);
            nav.push(QStringLiteral("Home"), QStringLiteral("BottomNav"),
                     {{"state", QVariant::fromValue<QObject *>(shell)}}, Transition::None);
        });
        // Lets deferred work from the launch finish while the navigator still exists.
        wait(50);
        Navigator::setCurrent(nullptr);
        return ms;
    };
    // Each run measures bare, empty and full in turn, so a change in machine load affects all
    // three series alike.
    for (int i = 0; i < runs; ++i) {
        bare.push_back(firstFrameMs("import QtQuick\nRectangle { color: \"white\" }"));
        state.setRoutines({});
        empty.push_back(homeFrame());
        state.setRoutines(hundredRoutines());
        home.push_back(homeFrame());
    }
    std::printf("first frame, bare window:          %7.1f ms (median of %d)\n", median(bare), runs);
    std::printf("first frame, home without routines: %6.1f ms (median of %d)\n", median(empty), runs);
    std::printf("first frame, home with 100 routines: %5.1f ms (median of %d)\n", median(home), runs);
    std::printf("ratio home / bare:                 %7.2f (target <= 2)\n", median(home) / median(bare));

    std::vector<double> build;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // Only construction is timed, which sorts the routines into the pages' rows.
        HomeScreenState rebuilt(&state);
        build.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("  of which the pages' rows (C++):  %7.1f ms (median of %d)\n", median(build), runs);

    // 2. Redraws per emission: one routine's step done, then an unchanged list.
    HomeScreenState screen(&state);
    // The redraw counters only grow, so each measurement is a difference taken before and after an
    // emission.
    const auto redrawn = [&] {
        int n = 0;
        for (int d = 0; d < 7; ++d)
            n += screen.page(d)->redrawnRows();
        return n + screen.flexibleModel()->redrawnRows();
    };
    int rows = 0;
    for (int d = 0; d < 7; ++d)
        rows += screen.page(d)->count();
    std::vector<Routine> list = *state.routines();
    int before = redrawn();
    // Routine 3 is copied and given a new step list of copied steps, so marking a step done leaves
    // the objects already held by state untouched and the new list differs only in that routine.
    list[3] = list[3].copy();
    list[3].steps = makeSteps();
    for (const auto &s : *(*state.routines())[3].steps)
        list[3].steps->push_back(makeStep(s->copy()));
    (*list[3].steps)[0]->completedAt = Clock::now();
    state.setRoutines(list);
    const int oneChanged = redrawn() - before;
    before = redrawn();
    // The same list a second time checks how many rows an emission with no change redraws.
    state.setRoutines(list);
    const int unchanged = redrawn() - before;
    std::printf("rows on the 8 pages:               %7d\n", rows);
    std::printf("rows redrawn, one routine changed: %7d (it is listed on 3 weekday pages)\n", oneChanged);
    std::printf("rows redrawn, same list again:     %7d\n", unchanged);

    // 3. Scrolling today's page: one frame per step of 12 px.
    QQmlEngine engine;
    AppSetup::configureEngine(engine);
    QQuickWindow window;
    window.resize(390, 844);
    Navigator nav(nullptr);
    Navigator::setCurrent(&nav);
    auto *shell = new BottomNavState(std::nullopt, false, &state);
    nav.push(QStringLiteral("Home"), QStringLiteral("BottomNav"), {{"state", QVariant::fromValue<QObject *>(shell)}}, Transition::None);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Dayloom\nRouteStack {}", QUrl(QStringLiteral("qrc:/Dayloom/bench.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto *root = qobject_cast<QQuickItem *>(object.get());
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    // Gives the shell time to load and lay out before the page is searched for.
    wait(800);
    QQuickItem *page = nullptr;
    // Depth-first search for the item named rows whose parent is page1; if several match, the last
    // one visited wins.
    const std::function<void(QQuickItem *)> findPage = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("rows") && item->parentItem() &&
            item->parentItem()->objectName() == QLatin1String("page1"))
            page = item;
        for (QQuickItem *c : item->childItems())
            findPage(c);
    };
    findPage(root);
    if (!page) {
        std::fprintf(stderr, "today's page not found\n");
        return 1;
    }
    std::vector<double> frames;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    // The scroll range, clamped at 0 when the content fits on screen.
    const double maxY = std::max(0.0, page->property("contentHeight").toDouble() - page->height());
    double y = 0, dir = 12;
    for (int i = 0; i < 240; ++i) {
        y += dir;
        // At an edge the direction flips and y moves back two steps: with maxY = 1000, y goes 996,
        // then 1008, then back to 984.
        if (y > maxY || y < 0) {
            dir = -dir;
            y += 2 * dir;
        }
        QElapsedTimer t;
        t.start();
        swapped = false;
        page->setProperty("contentY", y);
        // Requests a frame even if setting contentY changed nothing visible, so the wait below
        // always ends.
        window.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        frames.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (double f : frames)
        sum += f;
    // With 240 sorted frames the p95 index is 240 × 95 / 100 = 228.
    std::printf("scroll frames (%zu, page %.0f px tall): mean %.2f ms, p95 %.2f ms, max %.2f ms -> %.0f fps at p95\n",
                frames.size(), maxY + page->height(), sum / double(frames.size()), frames[frames.size() * 95 / 100],
                frames.back(), 1000.0 / frames[frames.size() * 95 / 100]);
    // The QML tree is destroyed before the global pointers it may use are cleared.
    object.reset();
    Navigator::setCurrent(nullptr);
    ThemeSwitcher::setCurrent(nullptr);
    AppState::setCurrent(nullptr);
    return 0;
}
