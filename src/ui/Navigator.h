#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class QQmlEngine;
class QJSEngine;

namespace dayloom {

// How a route appears and leaves.
enum class Transition { Slide, Fade, None };

struct SheetOptions {
    bool dismissible = true;   // a tap on the scrim or back closes it (result: null)
    bool draggable = true;     // it can be dragged down to close
    int height = -1;           // fixed height in logical pixels; -1: as tall as its content
};

// The app's route stack: pages and modal bottom sheets, each under a route name.
// Pushing returns a task that completes with the value the route is popped with.
// A parentless QObject passed as the "state" property belongs to its route.
// The QML root draws the stack from this model; tests read routeNames().
class Navigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList routeNames READ routeNames NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        SourceRole,
        PropertiesRole,
        IsSheetRole,
        TransitionRole,
        DurationRole,
        DismissibleRole,
        DraggableRole,
        SheetHeightRole,
        LeavingRole,
        CoveredRole,
    };
    static constexpr int kSlideMs = 300;
    static constexpr int kFadeInMs = 500;
    static constexpr int kFadeBackMs = 200;
    static constexpr int kSheetMs = 250;

    struct Pending; // a route's result and its awaiter

    // (Not default-constructible, so that QML uses create() and shares this instance.)
    explicit Navigator(QObject *parent);
    ~Navigator() override;

    // The URL of a screen or component of any of the app's QML modules by its type
    // name (type names are unique across the modules).
    static QUrl screenUrl(const QString &typeName);
    // Whether a module of this build provides the screen.
    static bool hasScreen(const QString &typeName);
    // The URIs of the app's QML modules: "Dayloom" and "Dayloom.<Folder>".
    static QStringList moduleUris();

    QCoro::Task<QVariant> push(const QString &routeName, const QString &screen, const QVariantMap &props = {},
                               Transition transition = Transition::Slide);
    // Removes every route and shows this one alone, fading in over 500 ms.
    QCoro::Task<QVariant> replaceAll(const QString &routeName, const QString &screen,
                                     const QVariantMap &props = {});
    // Replaces the top route (its pusher receives null).
    QCoro::Task<QVariant> replaceTop(const QString &routeName, const QString &screen,
                                     const QVariantMap &props = {});
    QCoro::Task<QVariant> showSheet(const QString &routeName, const QString &screen, const QVariantMap &props = {},
                                    SheetOptions options = {});

    // Fire-and-forget forms for QML and for callers that do not await the result.
    Q_INVOKABLE void open(const QString &routeName, const QString &screen, const QVariantMap &props = {});
    Q_INVOKABLE void navigate(const QString &routeName, const QString &screen, const QVariantMap &props = {});
    Q_INVOKABLE void openSheet(const QString &routeName, const QString &screen, const QVariantMap &props = {},
                               bool dismissible = true, bool draggable = true, int height = -1);

    // Pops the top route with a result. Answers false when only the root is left.
    Q_INVOKABLE bool pop(const QVariant &result = {});
    // The system back gesture: refused when the top route forbids it.
    Q_INVOKABLE bool back();
    // A tap on a sheet's scrim.
    Q_INVOKABLE bool dismissSheet();
    // Lets the top route refuse (false) or accept the back gesture.
    Q_INVOKABLE void setBackAllowed(bool allowed);
    Q_INVOKABLE bool canPop() const { return liveCount() > 1; }
    Q_INVOKABLE QString topName() const;
    bool topIsSheet() const;

    QStringList routeNames() const;
    int depth() const { return liveCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static Navigator *current();
    static void setCurrent(Navigator *n);
    static Navigator *create(QQmlEngine *, QJSEngine *);

signals:
    void stackChanged();

private:
    struct Route;
    int liveCount() const;
    int topLiveRow() const;
    int addRoute(Route r);
    void finish(int row, const QVariant &result, int exitMs);
    void refreshCovered();
    QCoro::Task<QVariant> resultOf(std::shared_ptr<Pending> pending);
    QCoro::Task<QVariant> resultOfLast();

    std::vector<std::unique_ptr<Route>> routes_;
    int nextKey_ = 1;
};

} // namespace dayloom
