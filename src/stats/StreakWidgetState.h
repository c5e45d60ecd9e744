#pragma once

#include "model/Account.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace dayloom {

class Navigator;

// The streak button's tap: count a check-in on the account held in memory,
// re-plan the streak reminders and open the streak screen.
class StreakWidgetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows the streak")
public:
    static const QString kEvent;        // the product-analytics event of a tap
    static const QString kStreakRoute;  // "Streak"
    static const QString kStreakScreen; // the streak screen's type

    // account: the account the app holds in memory; it must outlive this state.
    explicit StreakWidgetState(Account *account, QObject *parent = nullptr);

    Q_INVOKABLE void open();

private:
    Account *account_;
};

// The weekly streak row: seven columns of {label, checked}.
class WeeklyStreakWidgetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the streak screen")
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
public:
    explicit WeeklyStreakWidgetState(std::vector<LocalDateTime> checkIns = {}, QObject *parent = nullptr);
    void setCheckIns(std::vector<LocalDateTime> checkIns);
    QVariantList days() const { return days_; }

signals:
    void daysChanged();

private:
    QVariantList days_;
};

} // namespace dayloom
