#pragma once

#include "data/Subscription.h"
#include "model/Account.h"
#include "stats/StreakWidgetState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

// The check-in streak: the count, the week with today always checked in, and
// outside onboarding a way to count a forgotten yesterday. Made by its screen
// (opened by type name with "onboarding"); it follows the stored account.
class StreakScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboarding READ onboarding WRITE setOnboarding NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool showCompleteYesterday READ showCompleteYesterday NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(WeeklyStreakWidgetState *weekly READ weekly CONSTANT)
public:
    static const QString kRouteName; // "Streak"
    static const QString kScreen;    // "StreakScreen"

    explicit StreakScreenState(QObject *parent = nullptr);

    bool onboarding() const { return onboarding_; }
    void setOnboarding(bool onboarding);
    const Account &account() const { return account_; }
    // The account arrived from the store.
    bool hasAccount() const { return hasAccount_; }
    int streak() const;
    QString streakText() const;
    // The account's check-ins with this moment added (in memory only).
    std::vector<LocalDateTime> shownCheckIns() const;
    bool showCompleteYesterday() const;
    bool busy() const { return busy_; }
    // The weekly streak row over shownCheckIns().
    WeeklyStreakWidgetState *weekly() const { return weekly_; }

    // Whether some check-in lies in yesterday's app day.
    static bool didCheckInYesterday(const std::vector<LocalDateTime> &checkIns);

    // "Complete yesterday": a check-in at 04:00 of yesterday's app day.
    Q_INVOKABLE void completeYesterday();
    QCoro::Task<void> addYesterday();
    // "DONE".
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    void setAccount(const Account &account);

    bool onboarding_ = false;
    Account account_ = Account::empty();
    bool hasAccount_ = false;
    bool busy_ = false;
    WeeklyStreakWidgetState *weekly_;
    Subscription accountFeed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dayloom
