#pragma once

#include "data/Subscription.h"
#include "model/Account.h"
#include "model/Routine.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

class StepCardState;

// One routine in full, the place it is run from: the time it would take if
// started now, the last seven days, the voice-reminder switches, the trigger and
// the steps (ticked off for today, edited one by one). A view over the stored
// routine: it follows the account and routine streams and rebuilds on every
// change; the voice-reminder switches are written only when the screen is left
// or a run starts.
class RoutineScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routineId READ routineId WRITE setRoutineId NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString timeRange READ timeRange NOTIFY changed)
    Q_PROPERTY(QVariantList lastSevenDays READ lastSevenDaysList NOTIFY changed)
    Q_PROPERTY(bool halftimeReminder READ halftimeReminder WRITE setHalftimeReminder NOTIFY remindersChanged)
    Q_PROPERTY(bool endReminder READ endReminder WRITE setEndReminder NOTIFY remindersChanged)
    Q_PROPERTY(bool hasTrigger READ hasTrigger NOTIFY changed)
    Q_PROPERTY(QString trigger READ trigger NOTIFY changed)
    Q_PROPERTY(QString stepsTitle READ stepsTitle NOTIFY changed)
    Q_PROPERTY(QList<QObject *> cards READ cardObjects NOTIFY changed)
    Q_PROPERTY(bool hasSteps READ hasSteps NOTIFY changed)
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    static const QString kEditorRoute;    // "Create routine"
    static const QString kEditorScreen;   // "CreateRoutineScreen"
    static const QString kHalf;           // "half"
    static const QString kEnd;            // "end"

    explicit RoutineScreenState(QObject *parent = nullptr);
    ~RoutineScreenState() override;

    const QString &routineId() const { return routineId_; }
    void setRoutineId(const QString &id);

    // Stream values (the streams deliver them; tests may too).
    void setAccount(const Account &account);
    void setRoutines(const std::vector<Routine> &routines);

    // The routine shown: the one with the screen's id, else Routine::blank().
    const Routine &routine() const { return routine_; }
    bool found() const { return found_; }
    const Account &account() const { return account_; }
    bool ready() const { return hasAccount_ && hasRoutines_; }
    bool loading() const { return loading_; }
    QString name() const { return routine_.name; }
    // The steps not completed today, in routine order, and their minutes.
    StepList remainingSteps() const;
    std::int64_t remainingMinutes() const;
    // Now and now plus the remaining minutes, joined by " to ".
    QString timeRange() const;
    // Completed on each of the days today − 6 … today (oldest first).
    std::vector<bool> lastSevenDays() const;
    QVariantList lastSevenDaysList() const;
    bool halftimeReminder() const { return halftime_; }
    void setHalftimeReminder(bool on);
    bool endReminder() const { return end_; }
    void setEndReminder(bool on);
    // "half" when the halftime switch is on, then "end" when the 30-seconds one is.
    QStringList reminderList() const;
    bool hasTrigger() const { return routine_.trigger.has_value(); }
    QString trigger() const { return routine_.trigger.value_or(QString()); }
    QString stepsTitle() const;
    QList<QObject *> cardObjects() const;
    StepCardState *card(int index) const;
    bool hasSteps() const { return !routine_.steps->empty(); }
    bool allDone() const { return remainingSteps().empty(); }
    bool canStart() const { return ready() && !allDone(); }
    const QString &notice() const { return notice_; }

    // The edit icon and the placeholder's plus: the routine editor for this routine.
    Q_INVOKABLE void edit();
    // The "Last 7 days" block: the sheet that corrects them.
    Q_INVOKABLE void editLastSevenDays();
    // "share routine".
    Q_INVOKABLE void share();
    QCoro::Task<void> shareRoutine();
    // "START TIMER MODE" (inert while nothing remains).
    Q_INVOKABLE void start();
    QCoro::Task<void> startRun();
    // The screen was removed from the stack: the voice reminders are written.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void clearNotice();

    // A step's check button or hold: d is the new done state.
    QCoro::Task<void> checkStep(int index, bool done);
    // A tap on a step: the step editor over a copy of the steps, which are written
    // back however the editor was closed.
    QCoro::Task<void> quickEdit(int index);

signals:
    void changed();
    void loadingChanged();
    void remindersChanged();
    void noticeChanged();

private:
    void rebuild();
    void setLoading(bool on);
    void setNotice(const QString &text);
    void writeVoiceReminders();
    static QString shareText(const Routine &routine, const QString &link);

    QString routineId_;
    Account account_ = Account::empty();
    std::vector<Routine> routines_;
    Routine routine_ = Routine::blank();
    bool found_ = false;
    bool hasAccount_ = false;
    bool hasRoutines_ = false;
    bool flagsTaken_ = false;
    bool halftime_ = false;
    bool end_ = false;
    bool loading_ = false;
    bool checkRecorded_ = false;
    bool left_ = false;
    QString notice_;
    std::vector<StepCardState *> cards_;
    Subscription accountFeed_, routineFeed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dayloom
