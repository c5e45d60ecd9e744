#pragma once

#include "AppState.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class HomeScreenState;

// The home shell: the Routines and Insights tabs with the raised plus button,
// and the work that waits for a visible shell: the import of a routine that a
// link left behind (500 ms), the rating decision (1 s, instead of the import,
// when asked for) and the widget refresh 700 ms after every routine list.
class BottomNavState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made when the shell is opened")
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QObject *home READ home NOTIFY selectedTabChanged)
    Q_PROPERTY(QObject *insights READ insights NOTIFY selectedTabChanged)
    Q_PROPERTY(QUrl insightsUrl READ insightsUrl CONSTANT)
    Q_PROPERTY(bool canCreate READ canCreate CONSTANT)
    // What the shell was opened with: the account handed over and the rating wish.
    Q_PROPERTY(bool hasAccount READ hasAccount CONSTANT)
    Q_PROPERTY(bool askForRating READ askForRating CONSTANT)
public:
    static const QString kRouteName; // "Home"
    static constexpr int kImportDelayMs = 500;
    static constexpr int kWidgetDelayMs = 700;
    static constexpr int kRatingDelayMs = 1000;

    // app: the shared state (AppState::current() when null).
    explicit BottomNavState(std::optional<Account> account = std::nullopt, bool askForRating = false,
                            AppState *app = nullptr, QObject *parent = nullptr);
    ~BottomNavState() override;

    // Opens the shell as the only route ("Home").
    bool hasAccount() const { return account_.has_value(); }
    bool askForRating() const { return askForRating_; }
    static void navigateHome(std::optional<Account> account = std::nullopt, bool askForRating = false);

    int selectedTab() const { return selectedTab_; }
    HomeScreenState *homeState() const { return home_; }
    QObject *home() const;
    QObject *insights() const { return insights_; }
    QUrl insightsUrl() const;
    bool canCreate() const;

    Q_INVOKABLE void selectTab(int tab);
    Q_INVOKABLE void createRoutine();
    // The shell's first frame is on screen.
    Q_INVOKABLE void shown();

    // The last routine list the shell saw.
    RoutineList seenRoutines() const { return seen_; }

signals:
    void selectedTabChanged();

private:
    void dependenciesChanged();
    QCoro::Task<void> afterFirstFrame();
    static QCoro::Task<void> importSharedRoutine();
    void makeTab();

    QPointer<AppState> app_;
    std::optional<Account> account_;
    bool askForRating_ = false;
    int selectedTab_ = 0;
    HomeScreenState *home_ = nullptr;
    QObject *insights_ = nullptr;
    RoutineList seen_;
    bool started_ = false;
};

} // namespace dayloom
