/*
 * Keeps the route stack as a list model that QML draws, one row per page or sheet, and lets C++
 * callers await the value each route is popped with. Pushing appends a Route with a fresh key;
 * popping marks it leaving, keeps the row through its exit animation and then removes it by key on
 * a timer. Each route shares a Pending with the task returned for it, so the result outlives the
 * row. refreshCovered recomputes which rows are hidden after every push and finish. Screen type
 * names are resolved to qrc URLs across the compiled-in QML modules.
 */
#include "Navigator.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <QQmlEngine>
#include <QTimer>
#include <coroutine>

namespace dayloom {

namespace {
// QPointer clears itself when the navigator is destroyed, so current() returns null rather than a
// dangling pointer.
QPointer<Navigator> g_current;
}

// The value a route is popped with, and the coroutine waiting for it.
struct Navigator::Pending {
    std::optional<QVariant> value;
    std::coroutine_handle<> waiter;
};

namespace {

// Suspends until a route's value is set; if finish ran before the await, await_ready sees the
// value and the coroutine does not suspend.
struct ResultAwaiter {
    std::shared_ptr<Navigator::Pending> pending;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h) noexcept;
    QVariant await_resume() const;
};

} // namespace

struct Navigator::Route {
    int key = 0;
    QString name;
    QUrl source;
    QVariantMap props;
    bool sheet = false;
    Transition transition = Transition::Slide;
    SheetOptions options;
    bool backAllowed = true;
    bool leaving = false;
    bool covered = false;
    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    // A screen state handed over without a parent lives exactly as long as the route.
    std::unique_ptr<QObject> ownedState;
};

namespace {
bool ResultAwaiter::await_ready() const noexcept { return pending->value.has_value(); }
void ResultAwaiter::await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
QVariant ResultAwaiter::await_resume() const { return *pending->value; }
} // namespace

Navigator::Navigator(QObject *parent) : QAbstractListModel(parent) {}

Navigator::~Navigator()
{
    if (g_current == this)
        g_current = nullptr;
}

QStringList Navigator::moduleUris()
{
    // The modules are compiled in: read once.
    static const QStringList uris = [] {
        QStringList found {QStringLiteral("Dayloom")};
        // Each resource folder under :/Dayloom that holds a qmldir becomes a module, so a folder
        // Stats would give "Dayloom.Stats"; folders are taken in name order.
        for (const QString &dir :
             QDir(QStringLiteral(":/Dayloom")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QFile::exists(QStringLiteral(":/Dayloom/%1/qmldir").arg(dir)))
                found << QStringLiteral("Dayloom.") + dir;
        return found;
    }();
    return uris;
}

QUrl Navigator::screenUrl(const QString &typeName)
{
    // Only URLs of files that were found are cached; a miss is searched again on each call.
    static QHash<QString, QUrl> found;
    if (auto it = found.constFind(typeName); it != found.constEnd())
        return *it;
    const QString file = typeName + QStringLiteral(".qml");
    for (const QString &uri : moduleUris()) {
        // The URI "Dayloom.Stats" with type X gives the resource path ":/Dayloom/Stats/X.qml" and,
        // when that exists, the URL "qrc:/Dayloom/Stats/X.qml".
        const QString path = QStringLiteral(":/") + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/')) +
                             QLatin1Char('/') + file;
        if (QFile::exists(path))
            return *found.insert(typeName, QUrl(QStringLiteral("qrc") + path));
    }
    // Not part of any module: loading it reports the missing file.
    return QUrl(QStringLiteral("qrc:/Dayloom/") + file);
}

bool Navigator::hasScreen(const QString &typeName)
{
    // Dropping the first three characters of "qrc:/Dayloom/X.qml" leaves the resource path
    // ":/Dayloom/X.qml", so the fallback URL of a screen no module has answers false.
    return QFile::exists(screenUrl(typeName).toString().mid(3));
}

int Navigator::liveCount() const
{
    int n = 0;
    // Leaving rows stay in the model until their exit animation ends but no longer count as part
    // of the stack.
    for (const auto &r : routes_)
        n += r->leaving ? 0 : 1;
    return n;
}

int Navigator::topLiveRow() const
{
    for (int i = static_cast<int>(routes_.size()) - 1; i >= 0; --i)
        if (!routes_[i]->leaving)
            return i;
    return -1;
}

QStringList Navigator::routeNames() const
{
    QStringList out;
    for (const auto &r : routes_)
        if (!r->leaving)
            out << r->name;
    return out;
}

QString Navigator::topName() const
{
    const int row = topLiveRow();
    return row < 0 ? QString() : routes_[row]->name;
}

bool Navigator::topIsSheet() const
{
    const int row = topLiveRow();
    return row >= 0 && routes_[row]->sheet;
}

int Navigator::addRoute(Route r)
{
    // Keys only grow, so a row can still be found by its key after rows below it are removed.
    r.key = nextKey_++;
    if (auto *state = r.props.value(QStringLiteral("state")).value<QObject *>(); state && !state->parent())
        r.ownedState.reset(state);
    const int row = static_cast<int>(routes_.size());
    beginInsertRows({}, row, row);
    routes_.push_back(std::make_unique<Route>(std::move(r)));
    endInsertRows();
    refreshCovered();
    emit stackChanged();
    return routes_.back()->key;
}

QCoro::Task<QVariant> Navigator::resultOf(std::shared_ptr<Pending> pending)
{
    // A named awaiter: GCC 12 destroys awaiter temporaries of co_await twice.
    ResultAwaiter awaiter {pending};
    QVariant value = co_await awaiter;
    co_return value;
}

QCoro::Task<QVariant> Navigator::resultOfLast()
{
    return resultOf(routes_.back()->pending);
}

QCoro::Task<QVariant> Navigator::push(const QString &routeName, const QString &screen, const QVariantMap &props,
                                      Transition transition)
{
    Route r;
    r.name = routeName;
    r.source = screenUrl(screen);
    r.props = props;
    r.transition = transition;
    addRoute(std::move(r));
    return resultOfLast();
}

QCoro::Task<QVariant> Navigator::replaceAll(const QString &routeName, const QString &screen,
                                            const QVariantMap &props)
{
    Route r;
    r.name = routeName;
    r.source = screenUrl(screen);
    r.props = props;
    r.transition = Transition::Fade;
    addRoute(std::move(r));
    // The task is taken before the older routes finish, so it binds to the new route's Pending;
    // each older route's awaiter resumes with a null value.
    auto result = resultOfLast();
    // Everything below the new route leaves once the fade has covered it.
    for (int row = static_cast<int>(routes_.size()) - 2; row >= 0; --row)
        if (!routes_[row]->leaving)
            finish(row, QVariant(), kFadeInMs);
    emit stackChanged();
    return result;
}

QCoro::Task<QVariant> Navigator::replaceTop(const QString &routeName, const QString &screen,
                                            const QVariantMap &props)
{
    // The top is read before the new route is appended, so it names the route being replaced; on
    // an empty stack nothing is finished.
    const int top = topLiveRow();
    Route r;
    r.name = routeName;
    r.source = screenUrl(screen);
    r.props = props;
    addRoute(std::move(r));
    auto result = resultOfLast();
    if (top >= 0)
        finish(top, QVariant(), kSlideMs);
    emit stackChanged();
    return result;
}

QCoro::Task<QVariant> Navigator::showSheet(const QString &routeName, const QString &screen,
                                           const QVariantMap &props, SheetOptions options)
{
    Route r;
    r.name = routeName;
    r.source = screenUrl(screen);
    r.props = props;
    r.sheet = true;
    r.options = options;
    r.backAllowed = options.dismissible;
    addRoute(std::move(r));
    return resultOfLast();
}

void Navigator::open(const QString &routeName, const QString &screen, const QVariantMap &props)
{
    push(routeName, screen, props);
}

void Navigator::navigate(const QString &routeName, const QString &screen, const QVariantMap &props)
{
    replaceAll(routeName, screen, props);
}

void Navigator::openSheet(const QString &routeName, const QString &screen, const QVariantMap &props,
                          bool dismissible, bool draggable, int height)
{
    showSheet(routeName, screen, props, SheetOptions {dismissible, draggable, height});
}

void Navigator::finish(int row, const QVariant &result, int exitMs)
{
    Route &r = *routes_[row];
    // Finishing a route twice would start a second removal timer and set its result again, so a
    // leaving route is left alone.
    if (r.leaving)
        return;
    r.leaving = true;
    const QModelIndex idx = index(row);
    emit dataChanged(idx, idx, {LeavingRole});
    const int key = r.key;
    // The row stays while its exit animation plays, then goes.
    QTimer::singleShot(exitMs + 50, this, [this, key] {
        for (int i = 0; i < static_cast<int>(routes_.size()); ++i) {
            if (routes_[i]->key == key) {
                std::unique_ptr<Route> gone = std::move(routes_[i]);
                beginRemoveRows({}, i, i);
                routes_.erase(routes_.begin() + i);
                endRemoveRows();
                // The route's items go first; its state may still be bound until then.
                if (gone->ownedState)
                    gone->ownedState.release()->deleteLater();
                return;
            }
        }
    });
    refreshCovered();
    // The awaiting caller resumes on the next turn of the event loop, never in
    // the middle of this change to the stack.
    r.pending->value = result;
    // exchange empties the handle, so a waiter is resumed at most once; with no waiter yet, the
    // stored value is picked up later by await_ready.
    if (auto waiter = std::exchange(r.pending->waiter, {}))
        QTimer::singleShot(0, this, [waiter] { waiter.resume(); });
}

bool Navigator::pop(const QVariant &result)
{
    // The root route, or a stack whose other routes are all already leaving, cannot be popped.
    if (liveCount() <= 1)
        return false;
    const int row = topLiveRow();
    const Route &r = *routes_[row];
    // The exit time follows how the route came in: a sheet 250 ms, a faded page 200 ms, any other
    // page 300 ms.
    const int exitMs = r.sheet ? kSheetMs : (r.transition == Transition::Fade ? kFadeBackMs : kSlideMs);
    finish(row, result, exitMs);
    emit stackChanged();
    return true;
}

bool Navigator::back()
{
    const int row = topLiveRow();
    if (row < 0 || !routes_[row]->backAllowed)
        return false;
    return pop();
}

bool Navigator::dismissSheet()
{
    const int row = topLiveRow();
    if (row < 0 || !routes_[row]->sheet || !routes_[row]->options.dismissible)
        return false;
    return pop();
}

void Navigator::setBackAllowed(bool allowed)
{
    const int row = topLiveRow();
    if (row >= 0)
        routes_[row]->backAllowed = allowed;
}

void Navigator::refreshCovered()
{
    // A page under another full page is not drawn; pages under sheets stay visible.
    bool coveredAbove = false;
    // Walking from the top down, a row is covered once any live full page lies above it: [page,
    // page, sheet] covers only the first page, and [page, sheet, page] covers the lower page and
    // the sheet.
    for (int i = static_cast<int>(routes_.size()) - 1; i >= 0; --i) {
        Route &r = *routes_[i];
        if (r.covered != coveredAbove) {
            r.covered = coveredAbove;
            const QModelIndex idx = index(i);
            emit dataChanged(idx, idx, {CoveredRole});
        }
        if (!r.leaving && !r.sheet)
            coveredAbove = true;
    }
}

int Navigator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(routes_.size());
}

QVariant Navigator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(routes_.size()))
        return {};
    const Route &r = *routes_[index.row()];
    switch (role) {
    case KeyRole: return r.key;
    case NameRole: return r.name;
    case SourceRole: return r.source;
    case PropertiesRole: return r.props;
    case IsSheetRole: return r.sheet;
    case TransitionRole: return static_cast<int>(r.transition);
    case DurationRole:
        // The entrance time; a page pushed with Transition::None appears without animation.
        return r.sheet ? kSheetMs : (r.transition == Transition::Fade ? kFadeInMs : r.transition == Transition::None ? 0 : kSlideMs);
    case DismissibleRole: return r.options.dismissible;
    case DraggableRole: return r.options.draggable;
    case SheetHeightRole: return r.options.height;
    case LeavingRole: return r.leaving;
    case CoveredRole: return r.covered;
    }
    return {};
}

QHash<int, QByteArray> Navigator::roleNames() const
{
    return {{KeyRole, "routeKey"},          {NameRole, "routeName"},       {SourceRole, "source"},
            {PropertiesRole, "properties"}, {IsSheetRole, "isSheet"},      {TransitionRole, "transition"},
            {DurationRole, "duration"},     {DismissibleRole, "dismissible"}, {DraggableRole, "draggable"},
            {SheetHeightRole, "sheetHeight"}, {LeavingRole, "leaving"},    {CoveredRole, "covered"}};
}

Navigator *Navigator::current() { return g_current; }
void Navigator::setCurrent(Navigator *n) { g_current = n; }

// QML's singleton factory returns the navigator C++ already installed, or makes one, and keeps
// ownership in C++ so the engine never deletes it.
Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    if (!g_current)
        g_current = new Navigator(nullptr);
    QQmlEngine::setObjectOwnership(g_current, QQmlEngine::CppOwnership);
    return g_current;
}

} // namespace dayloom
