#pragma once

#include "model/Account.h"
#include "model/CompletionStats.h"
#include "model/Routine.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace dayloom {

// The finish screen after the last step: the routine's streak, one suggestion
// card per step whose actual whole minutes differ from its planned minutes, and
// "DONE", which stores the chosen minutes with the run's new completion and
// returns home.
class FinishedRoutineState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the run when its last step ends")
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(int iconCount READ iconCount NOTIFY changed)
    Q_PROPERTY(bool canShare READ canShare CONSTANT)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(int confettiMs READ confettiMs CONSTANT)
public:
    static const QString kRouteName;  // "Routine finished"
    static const QString kScreen;     // "FinishedRoutine"
    static constexpr int kMaxIcons = 7;
    static constexpr int kConfettiMs = 2000;
    static constexpr int kShownCandidates = 3;

    struct Inputs {
        Routine routine;          // the run's routine, its new completion appended
        CompletionStats completionStats;
        Account account;          // the account the run read
    };
    explicit FinishedRoutineState(Inputs inputs, QObject *parent = nullptr);

    // Minutes offered for a step planned at `planned` minutes that took `actual`
    // whole minutes: actual, actual + 1, then the rounded-down midpoints
    // (actual + planned + k) / 2 for k = 0, 1, … that are new, six in all.
    static std::vector<std::int64_t> candidates(std::int64_t actual, std::int64_t planned);

    int streak() const;
    QString streakText() const;
    int iconCount() const;
    bool canShare() const;
    int confettiMs() const { return kConfettiMs; }
    // One map per suggestion card: "index" (step position), "emoji", "name",
    // "plannedText", "todayText", "options" (list of {"minutes", "text", "selected"}).
    QVariantList cards() const;

    const Routine &routine() const { return routine_; }
    const std::vector<std::int64_t> &minutesChoice() const { return minutesChoice_; }

    // A card's button: the minutes chosen for the step at `stepIndex`.
    Q_INVOKABLE void choose(int stepIndex, int minutes);
    // "SHARE": the share screen for the routine and the streak.
    Q_INVOKABLE void share();
    // "DONE": store the chosen minutes and the routine, then home.
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    Routine routine_;
    CompletionStats completionStats_;
    Account account_;
    std::vector<std::int64_t> minutesChoice_; // parallel to routine_.steps
    bool doneTapped_ = false;
};

} // namespace dayloom
