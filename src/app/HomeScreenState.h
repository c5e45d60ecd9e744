#pragma once

#include "HomeRowModel.h"
#include "HomeRules.h"

#include <QObject>
#include <algorithm>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class AppState;

// The Routines tab: the routines by weekday ("Scheduled") or without weekdays
// ("Flexible"), grouped by time of day, with the routine whose time is now
// highlighted, and the actions on each routine. Reads the app's account,
// routine list and statistics and redraws whenever one of them changes.
class HomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home shell")
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(int todayIndex READ todayIndex CONSTANT)
    Q_PROPERTY(QString selectedDay READ selectedDay NOTIFY selectedDayChanged)
    Q_PROPERTY(QString selectedDayName READ selectedDayName NOTIFY selectedDayChanged)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY selectedDayChanged)
    Q_PROPERTY(int pageMoveMs READ pageMoveMs NOTIFY selectedDayChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QObject *flexible READ flexible CONSTANT)
    // The empty state ("create your first routine") once the routines are read
    // and there are none; before they are read the screen shows neither rows
    // nor the empty state.
    Q_PROPERTY(bool showEmptyState READ showEmptyState NOTIFY redrawn)
    Q_PROPERTY(bool hasRoutines READ hasRoutines NOTIFY redrawn)
    Q_PROPERTY(bool showStreak READ showStreak NOTIFY redrawn)
    Q_PROPERTY(int streak READ streak NOTIFY redrawn)
    Q_PROPERTY(QUrl streakElement READ streakElement CONSTANT)
    Q_PROPERTY(bool showStudyBanner READ showStudyBanner NOTIFY redrawn)
    Q_PROPERTY(bool showCompleted READ showCompleted NOTIFY redrawn)
    Q_PROPERTY(bool showVacation READ showVacation NOTIFY redrawn)
public:
    static const QString kScheduled; // "Scheduled"
    static const QString kFlexible;  // "Flexible"
    static constexpr int kPageMoveMs = 200;

    // app: the shared state to read (AppState::current() when null).
    explicit HomeScreenState(AppState *app = nullptr, QObject *parent = nullptr);
    ~HomeScreenState() override;

    QString mode() const { return mode_; }
    void setMode(const QString &mode);
    int todayIndex() const { return todayIndex_; }
    QString selectedDay() const { return selectedDay_; }
    QString selectedDayName() const;
    int pageIndex() const;
    int pageMoveMs() const { return pageMoveMs_; }
    QStringList weekdays() const;
    // A weekday's rows (0 is Monday). A page is filled when first asked for and
    // kept up to date from then on; the others wait, so a start fills one page.
    Q_INVOKABLE dayloom::HomeRowModel *page(int index);
    QObject *flexible() const { return flexible_; }
    HomeRowModel *flexibleModel() const { return flexible_; }
    bool loaded() const;
    bool showEmptyState() const { return loaded() && !hasRoutines(); }
    bool hasRoutines() const;
    bool showStreak() const;
    int streak() const;
    // The statistics module's streak element, when this build has it.
    QUrl streakElement() const;
    bool showStudyBanner() const;
    bool showCompleted() const { return showCompleted_; }
    bool showVacation() const { return showVacation_; }

    // Header and pages.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openWeekdaySheet();
    Q_INVOKABLE void chooseDay(const QString &shortName);
    Q_INVOKABLE void pageSwiped(int index);
    Q_INVOKABLE void toggleCompleted();
    Q_INVOKABLE void toggleVacation();
    Q_INVOKABLE void joinStudy();
    Q_INVOKABLE void closeStudyBanner();

    // A routine's card and its actions; `key` is the row's routine key.
    Q_INVOKABLE void tapRoutine(const QString &key, bool showTapGuide);
    Q_INVOKABLE void askVacation(const QString &key);
    Q_INVOKABLE void askDuplicate(const QString &key);
    Q_INVOKABLE void undo(const QString &key);
    Q_INVOKABLE void complete(const QString &key);
    Q_INVOKABLE void markFinished(const QString &key);
    Q_INVOKABLE void quickStart(const QString &key);

    // The actions themselves (awaited by tests).
    QCoro::Task<void> setVacation(QString key);
    QCoro::Task<void> duplicate(QString key);
    QCoro::Task<void> undoTask(QString key);
    QCoro::Task<void> completeTask(QString key);
    QCoro::Task<void> markFinishedTask(QString key);
    QCoro::Task<void> quickStartTask(QString key);

    // Recomputes every page from the shared state.
    void rebuild();

signals:
    void modeChanged();
    void selectedDayChanged();
    void redrawn();

private:
    std::optional<Routine> find(const QString &key) const;
    HomeRowModel::Row describe(const HomeRow &row, int dayIndex) const;
    QVariantMap describeRoutine(const Routine &r, int dayIndex, bool isPrio, bool tapGuide) const;
    void setPage(int index, int moveMs);
    void accountChanged();
    // What a page is made from; fills one page from it.
    struct PageInputs;
    PageInputs pageInputs() const;
    void fill(HomeRowModel *model, const std::vector<HomeRow> &rows, int dayIndex);
    void fillPage(int day, const PageInputs &inputs);

    QPointer<AppState> app_;
    QString mode_;
    int todayIndex_ = 1;
    QString selectedDay_;
    int pageMoveMs_ = 0;
    bool showCompleted_ = false;
    bool showVacation_ = false;
    bool builtWithTapGuide_ = false;
    std::vector<HomeRowModel *> pages_;
    std::vector<bool> asked_ = std::vector<bool>(7, false); // the pages filled and kept up to date
    HomeRowModel *flexible_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dayloom
