/*
 * Carries out the automation commands list, start and complete against the signed-in user's stored
 * routines. Each command answers with a JSON object that holds a status name and a message, and
 * list also adds its routines. perform checks the command and its argument count, loads the
 * routines, and resolves the routine by id or name through find before it dispatches. start works
 * through the session's window: it waits for the splash to end, then checks that no run is open
 * and that the home route is first before it opens a run. complete records a completion directly,
 * unless a run is open or saved or the routine is already done today. text turns any answer into
 * one-line messages or tab-separated rows.
 */
#include "Automation.h"

#include "App.h"
#include "AppState.h"
#include "DesktopSession.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "model/ActiveRun.h"
#include "model/RoutineUtils.h"
#include "platform/BoxStore.h"
#include "reminders/NotificationService.h"
#include "runner/HomeRoute.h"
#include "runner/RunStart.h"
#include "ui/Navigator.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorotimer.h>

namespace dayloom {

namespace {

// How long a window opened for a run may take to decide where it opens.
constexpr auto kLaunchWait = std::chrono::seconds(20);

QString quoted(const QString &name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

QJsonObject failed(const QString &message) { return Automation::answer(Automation::Status::Failed, message); }

QJsonObject notAllowed(const QString &message) { return Automation::answer(Automation::Status::NotAllowed, message); }

// The routines of the signed-in user; none when nobody is.
QCoro::Task<std::optional<std::vector<Routine>>> storedRoutines()
{
    // With nobody signed in, perform answers failed instead of reading the database.
    if (!Auth::getUser())
        co_return std::nullopt;
    co_return co_await Database::getRoutines();
}

// An interrupted run kept for the next start of the window.
std::optional<QString> savedRunRoutine()
{
    // The box is opened before it is read, because a background process may not have opened it
    // yet.
    BoxStore::instance().openBox(ActiveRunStore::kActiveRoutineBox);
    if (!ActiveRunStore::hasSavedRun())
        return std::nullopt;
    const ActiveRunStore::ReadResult saved = ActiveRunStore::read();
    return saved.run ? std::optional(saved.run->routineId) : std::nullopt;
}

QCoro::Task<QJsonObject> list(const std::vector<Routine> &routines)
{
    const LocalDateTime now = Clock::now();
    std::vector<std::pair<std::optional<LocalDateTime>, const Routine *>> ordered;
    for (const Routine &r : routines)
        ordered.emplace_back(Automation::nextStart(r, now), &r);
    // The next to start first, the routines without a time after them by name.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        if (a.first && b.first)
            return *a.first < *b.first;
        if (a.first || b.first)
            return bool(a.first);
        return a.second->name.compare(b.second->name, Qt::CaseInsensitive) < 0;
    });
    QJsonArray out;
    for (const auto &[next, routine] : ordered)
        out.append(Automation::describe(*routine, now));
    QJsonObject answer = Automation::answer(Automation::Status::Ok,
                                            routines.size() == 1 ? QStringLiteral("1 routine")
                                                                 : QStringLiteral("%1 routines").arg(routines.size()));
    answer.insert(QStringLiteral("routines"), out);
    co_return answer;
}

// Waits until a window just opened has left its splash screen.
QCoro::Task<bool> launched(Navigator &nav)
{
    const auto deadline = std::chrono::steady_clock::now() + kLaunchWait;
    // Polls every 50 ms while the stack is empty or still contains "/", and gives up after
    // kLaunchWait (20 s).
    while (nav.depth() == 0 || nav.routeNames().contains(QStringLiteral("/"))) {
        if (std::chrono::steady_clock::now() > deadline)
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
    co_return true;
}

QCoro::Task<QJsonObject> start(const Routine &routine, DesktopSession *session)
{
    if (!session)
        co_return failed(QStringLiteral("Dayloom is not running: open it, then start the routine"));
    // Fails both when the window could not be shown and when the session holds no App afterwards.
    if (!session->showWindow() || !session->app())
        co_return failed(QStringLiteral("the Dayloom window could not be opened"));
    App *app = session->app();
    Navigator &nav = app->navigator();
    // A window just opened first decides where it opens (it may resume a run).
    if (!co_await launched(nav))
        co_return failed(QStringLiteral("Dayloom did not finish opening"));
    // These checks come only after launching, because the launch decision may itself resume a run
    // or stay outside the home route.
    if (RunStart::runOpen(nav))
        co_return notAllowed(QStringLiteral("a run is open in Dayloom: finish or cancel it first"));
    if (nav.routeNames().value(0) != HomeRoute::kRouteName)
        co_return notAllowed(QStringLiteral("Dayloom is not set up yet: finish setting it up first"));
    // Only the steps not yet done today go into the run, so a routine that is half done starts
    // from what remains.
    const StepList remaining = Utils::stepsNotDoneToday(routine);
    if (remaining.empty())
        co_return notAllowed(QStringLiteral("all steps of %1 are done for today").arg(quoted(routine.name)));
    RunStart::Options options;
    options.analyticsEvent = QStringLiteral("automation_start");
    std::unique_ptr<CompleteRoutineScreenState> run =
        co_await RunStart::prepare(routine, remaining, app->state().account(), std::move(options));
    // The window may close while prepare is awaited. Comparing against the App taken before the
    // await avoids using its navigator after it is gone.
    if (session->app() != app)
        co_return failed(QStringLiteral("the Dayloom window closed"));
    RunStart::open(nav, std::move(run)); // the run goes on in the window
    app->bringToFront();
    co_return Automation::answer(Automation::Status::Ok, QStringLiteral("started %1").arg(quoted(routine.name)));
}

QCoro::Task<QJsonObject> complete(const Routine &routine, DesktopSession *session)
{
    // The run records its own completion: a second one would count it twice.
    if (session && session->app() && RunStart::runOpen(session->app()->navigator(), routine.id))
        co_return notAllowed(QStringLiteral("a run of %1 is open in Dayloom: finish it there").arg(quoted(routine.name)));
    // This holds even with no window, because the saved run comes from the box on disk.
    if (savedRunRoutine() == routine.id)
        co_return notAllowed(
            QStringLiteral("%1 has an interrupted run, which Dayloom resumes when it opens").arg(quoted(routine.name)));
    if (Utils::completedToday(routine))
        co_return notAllowed(QStringLiteral("%1 is already done today").arg(quoted(routine.name)));
    Analytics::capture(QStringLiteral("automation_complete"));
    // The completion is stamped with the current time. Because of the checks above, at most one
    // record is added per call for a routine not yet done today.
    co_await Database::routineCompleted(routine, Clock::now());
    co_return Automation::answer(Automation::Status::Ok, QStringLiteral("completed %1").arg(quoted(routine.name)));
}

} // namespace

QString Automation::statusName(Status status)
{
    switch (status) {
    case Status::Ok: return QStringLiteral("ok");
    case Status::Usage: return QStringLiteral("usage");
    case Status::NotFound: return QStringLiteral("not-found");
    case Status::Ambiguous: return QStringLiteral("ambiguous");
    case Status::NotAllowed: return QStringLiteral("not-allowed");
    case Status::Failed: return QStringLiteral("failed");
    }
    // Reached only for a value outside the enum.
    return {};
}

Automation::Status Automation::statusOf(const QJsonObject &answer)
{
    const QString name = answer.value(QStringLiteral("status")).toString();
    // Failed is deliberately not listed, so a missing or unknown status such as "weird" also maps
    // to Failed.
    for (Status s : {Status::Ok, Status::Usage, Status::NotFound, Status::Ambiguous, Status::NotAllowed})
        if (name == statusName(s))
            return s;
    return Status::Failed;
}

QString Automation::commandOfAction(const QString &action)
{
    if (action == QLatin1String(kListAction))
        return QString::fromLatin1(kList);
    if (action == QLatin1String(kStartAction))
        return QString::fromLatin1(kStart);
    if (action == QLatin1String(kCompleteAction))
        return QString::fromLatin1(kComplete);
    // An action that is not one of the three gives an empty command.
    return {};
}

QJsonObject Automation::answer(Status status, const QString &message)
{
    QJsonObject o;
    o.insert(QStringLiteral("status"), statusName(status));
    o.insert(QStringLiteral("message"), message);
    return o;
}

Automation::Match Automation::find(const std::vector<Routine> &routines, const QString &key)
{
    Match m;
    for (const Routine &r : routines) {
        // An exact id match wins before any name is considered, so a routine whose id equals
        // another routine's name is found by its id.
        if (r.id && *r.id == key) {
            m.routine = r;
            return m;
        }
    }
    // Names are compared trimmed and without regard to case. A key that is blank after trimming
    // matches no name and ends as NotFound.
    const QString name = key.trimmed();
    std::vector<const Routine *> named;
    for (const Routine &r : routines)
        if (!name.isEmpty() && r.name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            named.push_back(&r);
    if (named.size() == 1) {
        m.routine = *named.front();
    } else if (named.empty()) {
        m.status = Status::NotFound;
        m.message = QStringLiteral("no routine is called or has the id %1").arg(quoted(key));
    } else {
        QStringList ids;
        for (const Routine *r : named)
            ids << r->id.value_or(QString());
        m.status = Status::Ambiguous;
        m.message = QStringLiteral("%1 routines are called %2: name one by its id (%3)")
                        .arg(named.size())
                        .arg(quoted(name), ids.join(QStringLiteral(", ")));
    }
    return m;
}

std::optional<LocalDateTime> Automation::nextStart(const Routine &routine, const LocalDateTime &now)
{
    // A routine with no start time, on vacation or with no weekdays never has a next start, so
    // list shows it as "on vacation" or "no time".
    if (!routine.startTime || routine.isVacation || routine.weekdays.isEmpty())
        return std::nullopt;
    const LocalDateTime time = routine.startTime->toLocal();
    // Eight days are checked, because today's time may already have passed. For example, at Monday
    // 08:00 a Mondays-07:00 routine skips today (ahead 0) and returns next Monday 07:00 (ahead 7).
    for (int ahead = 0; ahead <= 7; ++ahead) {
        const LocalDateTime day = now.addDays(ahead);
        const LocalDateTime at = LocalDateTime::fromFields(day.year(), day.month(), day.day(), time.hour(), time.minute());
        if (!at.isAfter(now))
            continue;
        for (const QString &weekday : routine.weekdays) {
            // A weekday name that weekdayToInt rejects is skipped and never matches.
            try {
                if (NotificationService::weekdayToInt(weekday) == at.weekday())
                    return at;
            } catch (const std::invalid_argument &) {
                // a weekday this version does not know: never due
            }
        }
    }
    return std::nullopt;
}

QJsonObject Automation::describe(const Routine &routine, const LocalDateTime &now)
{
    int minutes = 0;
    // Each step's minutes are converted to int before adding.
    for (const RoutineStepPtr &s : *routine.steps)
        minutes += int(s->minutes);
    QJsonObject o;
    o.insert(QStringLiteral("id"), routine.id.value_or(QString()));
    o.insert(QStringLiteral("name"), routine.name);
    const std::optional<LocalDateTime> next = nextStart(routine, now);
    o.insert(QStringLiteral("next"), next ? QJsonValue(next->toIso()) : QJsonValue());
    o.insert(QStringLiteral("weekdays"), QJsonArray::fromStringList(routine.weekdays));
    o.insert(QStringLiteral("vacation"), routine.isVacation);
    o.insert(QStringLiteral("doneToday"), Utils::completedToday(routine));
    o.insert(QStringLiteral("steps"), int(routine.steps->size()));
    o.insert(QStringLiteral("minutes"), minutes);
    return o;
}

QString Automation::text(const QJsonObject &answer)
{
    // Error answers, and OK answers without routines (start, complete), print just their message.
    if (statusOf(answer) != Status::Ok || !answer.contains(QStringLiteral("routines")))
        return answer.value(QStringLiteral("message")).toString();
    const QLocale english(QLocale::English);
    QStringList lines;
    for (const QJsonValue &v : answer.value(QStringLiteral("routines")).toArray()) {
        const QJsonObject r = v.toObject();
        QString next;
        // An empty or unparsable "next" falls through to the vacation or "no time" label.
        if (const auto at = LocalDateTime::parseIso(r.value(QStringLiteral("next")).toString()))
            next = english.toString(at->toQDateTime(), QStringLiteral("ddd HH:mm"));
        else if (r.value(QStringLiteral("vacation")).toBool())
            next = QStringLiteral("on vacation");
        else
            next = QStringLiteral("no time");
        // One row per routine, for example "id<TAB>Morning<TAB>Mon 07:00<TAB>to do".
        lines << QStringList {r.value(QStringLiteral("id")).toString(), r.value(QStringLiteral("name")).toString(), next,
                              r.value(QStringLiteral("doneToday")).toBool() ? QStringLiteral("done today")
                                                                            : QStringLiteral("to do")}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QJsonObject> Automation::perform(QString command, QStringList arguments, DesktopSession *session)
{
    // Any std::exception raised while loading, finding, starting or completing becomes a failed
    // answer carrying its message.
    try {
        const bool takesRoutine = command == QLatin1String(kStart) || command == QLatin1String(kComplete);
        if (command != QLatin1String(kList) && !takesRoutine)
            co_return answer(Status::Usage, QStringLiteral("unknown command %1").arg(quoted(command)));
        // start and complete take exactly one argument, and list takes none. Anything else is a
        // usage answer given before the database is read.
        if (arguments.size() != (takesRoutine ? 1 : 0))
            co_return answer(Status::Usage, takesRoutine ? QStringLiteral("%1 takes one routine, by name or id").arg(command)
                                                         : QStringLiteral("list takes no arguments"));
        const std::optional<std::vector<Routine>> routines = co_await storedRoutines();
        if (!routines)
            co_return failed(QStringLiteral("nobody uses Dayloom with this data folder yet"));
        if (!takesRoutine)
            co_return co_await list(*routines);
        const Match match = find(*routines, arguments.first());
        if (!match.routine)
            co_return answer(match.status, match.message);
        if (command == QLatin1String(kStart))
            co_return co_await start(*match.routine, session);
        co_return co_await complete(*match.routine, session);
    } catch (const std::exception &e) {
        co_return failed(QString::fromUtf8(e.what()));
    }
}

} // namespace dayloom
