#pragma once

#include "model/Account.h"
#include "model/ActiveRun.h"
#include "model/Providers.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// Offered by start-up for a run interrupted a while ago: the selected routine's
// steps (the one left off highlighted, those done today ticked and tickable),
// "Continue routine", which starts the run again, and "Go back into the app",
// which stores the saved run record and closes the screen.
class ContinueRoutineScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by start-up")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString overdueText READ overdueText NOTIFY changed)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static const QString kRouteName; // "Continue Routine"
    static const QString kScreen;    // "ContinueRoutineScreen"

    // The provider holds the routine to continue (start-up selects it first).
    ContinueRoutineScreenState(CompletionInfo completionInfo, SelectRoutineProvider *provider,
                               QObject *parent = nullptr);

    bool loading() const;
    QString title() const;
    QString overdueText() const;
    // One map per step of the routine: "name", "emoji", "minutesText",
    // "highlighted" (the step left off) and "done" (completed today).
    QVariantList steps() const;
    bool busy() const { return busy_; }
    const Account &account() const { return account_; }
    bool isStarted() const { return started_; }

    // Ticking or unticking a step: its completion moment, written and awaited.
    Q_INVOKABLE void toggleStep(int index, bool done);
    QCoro::Task<void> setStepDone(int index, bool done);
    // "Continue routine".
    Q_INVOKABLE void continueRoutine();
    QCoro::Task<void> continueRun();
    // "Go back into the app".
    Q_INVOKABLE void goBack();

signals:
    void changed();
    void startedChanged();

private:
    QCoro::Task<void> start();

    CompletionInfo completionInfo_;
    QPointer<SelectRoutineProvider> provider_;
    Account account_ = Account::empty();
    bool busy_ = false;
    bool started_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dayloom
