// dayloom_first_day PHASE: Dayloom started as main starts it (the data folder
// lock, the desktop session, the start sequence and the launch decision, on
// DAYLOOM_DATA_DIR), then driven through its screens by taps, as a user would.
// FirstDayTest runs the phases one after the other on one data folder:
//
//  first   a new user: "GET STARTED", the quiz, the results, the first-routine
//          guide, a routine from the library, a run of it to "DONE" and the
//          home screen with the routine completed today;
//  second  the returning user makes a second routine, starts it and completes
//          its first step; prints "RUNNING <step name>" and waits to be killed;
//  resume  the launch decision must bring the run back on that step; the run
//          is finished and the routine is completed today.
//
// Each phase prints what it reached ("REACHED <route>") and ends with status 0;
// a failure prints "FAILED: <why>" and ends with status 1.
#include "app/App.h"
#include "app/AppSetup.h"
#include "app/AppState.h"
#include "app/BackgroundReminders.h"
#include "app/DesktopSession.h"
#include "app/StartSequence.h"
#include "core/Paths.h"
#include "model/RoutineUtils.h"
#include "platform/DataFolderLock.h"
#include "reminders/NotificationService.h"
#include "runner/CompleteRoutineScreenState.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace dayloom;

namespace {

struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &why) { throw Failed(why.toStdString()); }

// The app driven by taps on its one window.
class Driver {
public:
    explicit Driver(DesktopSession &session) : session_(session) {}

    Navigator &nav() const
    {
        Navigator *n = Navigator::current();
        if (!n)
            fail(QStringLiteral("no navigator"));
        return *n;
    }
    AppState &state() const { return app().state(); }
    App &app() const
    {
        if (!session_.app())
            fail(QStringLiteral("no window"));
        return *session_.app();
    }

    // The route on top is `name` (waiting up to ms), its entrance played.
    void reach(const QString &name, int ms = 15000)
    {
        if (!QTest::qWaitFor([&] { return nav().topName() == name; }, ms))
            fail(QStringLiteral("expected route \"%1\", on top: %2").arg(name, nav().routeNames().join(QStringLiteral(", "))));
        QTest::qWait(Navigator::kSlideMs + 200);
        say(QStringLiteral("REACHED ") + name);
    }

    // The visible item named so, the last one drawn (the route on top), under
    // `scope` when one is given; waits up to ms for it.
    QQuickItem *find(const QString &name, QQuickItem *scope = nullptr, int ms = 5000)
    {
        QQuickItem *hit = nullptr;
        QTest::qWaitFor(
            [&] {
                hit = nullptr;
                collect(scope ? scope : app().window()->contentItem(), name, hit);
                return hit != nullptr;
            },
            ms);
        if (!hit)
            fail(QStringLiteral("no visible item \"%1\" on %2").arg(name, nav().topName()));
        return hit;
    }
    QQuickItem *within(const QString &scope, const QString &name) { return find(name, find(scope)); }

    void tap(QQuickItem *item, int settleMs = 400)
    {
        QQuickWindow *window = app().window();
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        if (!QRect(QPoint(0, 0), window->size()).contains(at))
            fail(QStringLiteral("\"%1\" lies outside the window").arg(item->objectName()));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(settleMs);
    }
    void tap(const QString &name, int settleMs = 400) { tap(find(name), settleMs); }
    void tapOn(const QString &scope, const QString &name, int settleMs = 400) { tap(within(scope, name), settleMs); }

    // The routine card showing `routineName` on the home screen.
    void tapRoutine(const QString &routineName)
    {
        QQuickItem *hit = nullptr;
        QTest::qWaitFor(
            [&] {
                hit = nullptr;
                collectWithText(app().window()->contentItem(), QStringLiteral("routineName"), routineName, hit);
                return hit != nullptr;
            },
            5000);
        if (!hit)
            fail(QStringLiteral("no routine card for ") + routineName);
        tap(hit);
    }

    CompleteRoutineScreenState *run() const
    {
        const QVariantMap props = nav().data(nav().index(nav().rowCount() - 1), Navigator::PropertiesRole).toMap();
        auto *run = qobject_cast<CompleteRoutineScreenState *>(props.value(QStringLiteral("state")).value<QObject *>());
        if (!run)
            fail(QStringLiteral("the route on top is no run"));
        return run;
    }
    // Completes the run's current step with its check button.
    void completeCurrentStep()
    {
        CompleteRoutineScreenState *r = run();
        const int index = r->currentIndex();
        tap(within(QStringLiteral("page") + QString::number(index), QStringLiteral("completeButton")));
        const bool last = index + 1 >= r->stepCount();
        if (!last && !QTest::qWaitFor([&] { return run()->currentIndex() == index + 1; }, 5000))
            fail(QStringLiteral("step %1 was not completed").arg(index + 1));
    }
    // Completes every step left, then "DONE" on the finish screen.
    void finishRun()
    {
        while (nav().topName() == CompleteRoutineScreenState::kRouteName) {
            const bool last = run()->currentIndex() + 1 >= run()->stepCount();
            completeCurrentStep();
            if (last)
                break;
        }
        reach(CompleteRoutineScreenState::kFinishRouteName);
        tap(QStringLiteral("doneButton"));
        reach(QStringLiteral("Home"));
    }

    std::optional<Routine> routineNamed(const QString &name) const
    {
        for (const Routine &r : *state().routines())
            if (r.name == name)
                return r;
        return std::nullopt;
    }
    void expectCompletedToday(const QString &name)
    {
        if (!QTest::qWaitFor(
                [&] {
                    const auto r = routineNamed(name);
                    return r && Utils::completedToday(*r);
                },
                5000))
            fail(name + QStringLiteral(" is not completed today"));
        say(QStringLiteral("COMPLETED TODAY ") + name);
    }

private:
    // Whether the item's centre lies in the window (not on a page scrolled aside).
    static bool onScreen(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return QRectF(QPointF(0, 0), item->window()->size()).contains(centre);
    }
    static void collect(QQuickItem *item, const QString &name, QQuickItem *&last)
    {
        collectWithText(item, name, std::nullopt, last);
    }
    static void collectWithText(QQuickItem *item, const QString &name, const std::optional<QString> &text,
                                QQuickItem *&last)
    {
        if (!item->isVisible())
            return;
        if (item->objectName() == name && (!text || item->property("text").toString() == *text) && onScreen(item))
            last = item;
        for (QQuickItem *child : item->childItems())
            collectWithText(child, name, text, last);
    }

    DesktopSession &session_;
};

void firstDay(Driver &d)
{
    d.reach(QStringLiteral("Start"));
    d.tap(QStringLiteral("getStarted"));
    d.reach(QStringLiteral("Quiz"));
    d.tapOn(QStringLiteral("quizPage0"), QStringLiteral("chooseColorButton"), 700);
    d.tapOn(QStringLiteral("quizPage1"), QStringLiteral("multiOption1"), 100);
    d.tapOn(QStringLiteral("quizPage1"), QStringLiteral("quizContinue"), 700);
    d.tapOn(QStringLiteral("quizPage2"), QStringLiteral("multiOption0"), 100);
    d.tapOn(QStringLiteral("quizPage2"), QStringLiteral("quizContinue"), 700);
    d.tapOn(QStringLiteral("quizPage3"), QStringLiteral("option1"), 100);
    d.tapOn(QStringLiteral("quizPage3"), QStringLiteral("quizContinue"), 700);
    d.tapOn(QStringLiteral("quizPage4"), QStringLiteral("enableReminders"), 800);
    d.tapOn(QStringLiteral("quizPage5"), QStringLiteral("option2"), 100);
    d.tapOn(QStringLiteral("quizPage5"), QStringLiteral("quizContinue"), 700);
    d.tapOn(QStringLiteral("quizPage6"), QStringLiteral("quizContinue"), 700);
    d.tapOn(QStringLiteral("quizPage7"), QStringLiteral("identityYes"), 700);
    d.tapOn(QStringLiteral("quizPage8"), QStringLiteral("identityYes"), 700);
    d.tapOn(QStringLiteral("quizPage9"), QStringLiteral("identityNo"), 700);
    // The loading screen takes 12 seconds.
    d.reach(QStringLiteral("Results"), 30000);
    d.tap(QStringLiteral("resultsContinue"));
    d.reach(QStringLiteral("Positive Results"));
    d.tap(QStringLiteral("positiveContinue"));
    d.reach(QStringLiteral("Routine Guide"));
    QTest::qWait(1600); // the dimming
    d.tap(QStringLiteral("guidePlus"));
    d.reach(QStringLiteral("First Routine Suggestions"));
    d.tap(QStringLiteral("libraryCard0"));
    d.reach(QStringLiteral("Suggested steps"));
    d.tapOn(QStringLiteral("oldSuggestedSteps"), QStringLiteral("multiOption0"), 100);
    d.tapOn(QStringLiteral("oldSuggestedSteps"), QStringLiteral("multiOption1"), 100);
    d.tapOn(QStringLiteral("oldSuggestedSteps"), QStringLiteral("continueButton"));
    d.reach(QStringLiteral("Create routine"));
    d.tap(QStringLiteral("saveRoutineButton"), 800);
    d.tap(QStringLiteral("dontRemind"));
    d.reach(QStringLiteral("Great Job"));
    if (d.state().routines()->size() != 1)
        fail(QStringLiteral("the guide made %1 routines").arg(d.state().routines()->size()));
    const Routine first = d.state().routines()->front();
    say(QStringLiteral("CREATED ") + first.name);
    d.tap(QStringLiteral("greatButton"));
    d.reach(QStringLiteral("Home"));

    d.tapRoutine(first.name);
    d.reach(QStringLiteral("Routine"));
    d.tap(QStringLiteral("startTimerMode"));
    d.reach(CompleteRoutineScreenState::kRouteName);
    d.finishRun();
    d.expectCompletedToday(first.name);
}

void secondRun(Driver &d)
{
    d.reach(QStringLiteral("Home"));
    d.tap(QStringLiteral("createButton"));
    d.reach(QStringLiteral("Routine Library"));
    d.tap(QStringLiteral("libraryCard1"));
    d.reach(QStringLiteral("Suggested steps"));
    d.tap(QStringLiteral("multiOption0"), 100);
    d.tap(QStringLiteral("multiOption1"), 100);
    d.tap(QStringLiteral("multiOption2"), 100);
    d.tap(QStringLiteral("continueButton"));
    d.reach(QStringLiteral("Create routine"));
    d.tap(QStringLiteral("saveRoutineButton"), 800);
    d.tap(QStringLiteral("dontRemind"));
    d.reach(QStringLiteral("Home"));
    std::optional<Routine> second;
    for (const Routine &r : *d.state().routines())
        if (!Utils::completedToday(r))
            second = r;
    if (!second)
        fail(QStringLiteral("no new routine"));
    say(QStringLiteral("CREATED ") + second->name);
    d.tapRoutine(second->name);
    d.reach(QStringLiteral("Routine"));
    d.tap(QStringLiteral("startTimerMode"));
    d.reach(CompleteRoutineScreenState::kRouteName);
    d.completeCurrentStep();
    QTest::qWait(300);
    CompleteRoutineScreenState *run = d.run();
    say(QStringLiteral("RUNNING ") + (*run->steps())[run->currentIndex()]->name);
    // Running on until the test kills this process.
    QTest::qWait(120000);
    fail(QStringLiteral("not killed"));
}

void resume(Driver &d)
{
    d.reach(CompleteRoutineScreenState::kRouteName);
    CompleteRoutineScreenState *run = d.run();
    say(QStringLiteral("RESUMED ") + run->routine().name + QStringLiteral(" AT ")
        + (*run->steps())[run->currentIndex()]->name);
    // Under the run lies the home shell.
    if (d.nav().routeNames().first() != QLatin1String("Home"))
        fail(QStringLiteral("under the run: ") + d.nav().routeNames().join(QStringLiteral(", ")));
    const QString name = run->routine().name;
    d.finishRun();
    d.expectCompletedToday(name);
}

} // namespace

int main(int argc, char **argv)
{
    const QString phase = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // As main: one Dayloom per data folder, the notifications, the session and
    // what only a window needs.
    DataFolderLock folderLock(Paths::dataDir());
    QGuiApplication app(argc, argv);
    AppSetup::nameProcess();
    StartSequence::step(QStringLiteral("notifications not set up: "), [] { NotificationService::initialize(); });
    DesktopSession session(StartArguments {}, ThemeSwitcher::savedModeIsDark(), DesktopSession::sessionBus(),
                           DesktopSession::makeReminders());
    session.setWindowPreparation([&app] {
        AppSetup::initialiseProcess(app);
        StartSequence::run();
    });
    if (session.start() != DesktopSession::Outcome::Running) {
        say(QStringLiteral("FAILED: Dayloom did not start"));
        return 1;
    }
    Driver driver(session);
    try {
        if (phase == QLatin1String("first"))
            firstDay(driver);
        else if (phase == QLatin1String("second"))
            secondRun(driver);
        else if (phase == QLatin1String("resume"))
            resume(driver);
        else
            fail(QStringLiteral("unknown phase ") + phase);
    } catch (const std::exception &e) {
        say(QStringLiteral("FAILED: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    say(QStringLiteral("DONE ") + phase);
    return 0;
}
