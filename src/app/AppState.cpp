/*
 * Holds the latest account, routine list and statistics map that listen() subscribes to from the
 * database, and replaces each one whole through its setter, which then emits the matching change
 * signal. The routine and statistics setters both call announceFirstRead, which emits
 * firstDataRead when both streams have delivered. The loaded flags are never cleared, so that
 * signal can only fire once. One process-wide instance sits in g_current, and QML reaches that
 * same instance through create().
 */
#include "AppState.h"

#include "core/Log.h"
#include "data/Database.h"

#include <QPointer>
#include <QQmlEngine>

namespace dayloom {

namespace {
// A QPointer, so it turns null by itself if the instance it points to is destroyed.
QPointer<AppState> g_current;
}

AppState::AppState(QObject *parent) : QObject(parent) {}

AppState::~AppState()
{
    if (g_current == this)
        g_current = nullptr;
}

void AppState::listen()
{
    listening_ = true;
    accountSub_ = Database::accountStream([this](const Account &a) { setAccount(a); },
                                          [](const QString &error) { Log::print(error); });
    routineSub_ = Database::routineStream([this](const std::vector<Routine> &r) { setRoutines(r); });
    statSub_ = Database::statStream([this](const QMap<QString, RoutineStats> &s) { setStats(s); });
}

void AppState::setAccount(const Account &account)
{
    account_ = account;
    emit accountChanged();
}

void AppState::setRoutines(std::vector<Routine> routines)
{
    // Read before the flag is set, so announceFirstRead can see the moment dataRead() turns from
    // false to true.
    const bool wasRead = dataRead();
    routines_ = std::make_shared<const std::vector<Routine>>(std::move(routines));
    routinesLoaded_ = true;
    emit routinesChanged();
    announceFirstRead(wasRead);
}

void AppState::setStats(QMap<QString, RoutineStats> stats)
{
    const bool wasRead = dataRead();
    stats_ = std::move(stats);
    statsLoaded_ = true;
    emit statsChanged();
    announceFirstRead(wasRead);
}

void AppState::announceFirstRead(bool wasRead)
{
    if (!wasRead && dataRead())
        emit firstDataRead();
}

QString AppState::breakpoint(double width)
{
    if (width >= kDesktopWidth)
        return QStringLiteral("DESKTOP");
    if (width >= kTabletWidth)
        return QStringLiteral("TABLET");
    return QStringLiteral("MOBILE");
}

double AppState::layoutWidth(double width)
{
    // Only tablet widths are pinned. For example, 900 gives 800, while 500 and 1200 are returned
    // as they are.
    return breakpoint(width) == QLatin1String("TABLET") ? kTabletWidth : width;
}

AppState *AppState::current() { return g_current; }
void AppState::setCurrent(AppState *state) { g_current = state; }

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    if (!g_current)
        g_current = new AppState(nullptr);
    // Whether create() makes the instance or finds it, C++ keeps ownership, so the QML engine
    // never deletes the shared instance.
    QQmlEngine::setObjectOwnership(g_current, QQmlEngine::CppOwnership);
    return g_current;
}

} // namespace dayloom
