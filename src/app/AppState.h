#pragma once

#include "data/Subscription.h"
#include "model/Account.h"
#include "model/CompletionStats.h"
#include "model/Providers.h"
#include "model/Routine.h"

#include <QMap>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace dayloom {

using RoutineList = std::shared_ptr<const std::vector<Routine>>;

// What every screen below the app root shares: the selected-routine and
// subtask holders, and the latest account, routine list and statistics map from
// the database's streams. Each emission replaces the whole value (a new list
// object every time) and notifies, so screens redraw from it.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int routineCount READ routineCount NOTIFY routinesChanged)
public:
    // Responsive layout: below 800 and from 1000 logical pixels the screens are
    // laid out at the window's width; from 800 to 1000 they are laid out 800 wide
    // and scaled to fit.
    static constexpr int kMobileWidth = 480;
    static constexpr int kTabletWidth = 800;
    static constexpr int kDesktopWidth = 1000;

    // (Not default-constructible, so that QML uses create() and shares this instance.)
    explicit AppState(QObject *parent);
    ~AppState() override;

    // Subscribes to the account, routine and statistics streams.
    void listen();

    const Account &account() const { return account_; }
    RoutineList routines() const { return routines_; }
    const QMap<QString, RoutineStats> &stats() const { return stats_; }
    int routineCount() const { return int(routines_->size()); }
    // Whether the routine stream has delivered its first list; whether both the
    // routine and the statistics streams have (what the home shell shows).
    bool routinesLoaded() const { return routinesLoaded_; }
    bool dataRead() const { return routinesLoaded_ && statsLoaded_; }
    bool isListening() const { return listening_; }
    // The process-wide holders, shared with the screens below the app.
    SelectRoutineProvider &selectRoutine() { return SelectRoutineProvider::current(); }
    SubtaskProvider &subtasks() { return SubtaskProvider::current(); }

    // Replace a value as a stream emission would (the streams and tests).
    void setAccount(const Account &account);
    void setRoutines(std::vector<Routine> routines);
    void setStats(QMap<QString, RoutineStats> stats);

    // The breakpoint for a window width ("MOBILE", "TABLET", "DESKTOP") and the
    // width the screens are laid out at.
    Q_INVOKABLE static QString breakpoint(double width);
    Q_INVOKABLE static double layoutWidth(double width);

    static AppState *current();
    static void setCurrent(AppState *state);
    static AppState *create(QQmlEngine *, QJSEngine *);

signals:
    void accountChanged();
    void routinesChanged();
    void statsChanged();
    // Once, when dataRead() becomes true.
    void firstDataRead();

private:
    void announceFirstRead(bool wasRead);

    Account account_ = Account::empty();
    RoutineList routines_ = std::make_shared<const std::vector<Routine>>();
    bool routinesLoaded_ = false;
    bool statsLoaded_ = false;
    bool listening_ = false;
    QMap<QString, RoutineStats> stats_;
    Subscription accountSub_, routineSub_, statSub_;
};

} // namespace dayloom
