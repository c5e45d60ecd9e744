#pragma once

#include "TimerCardState.h"

#include "model/Account.h"
#include "model/ActiveRun.h"
#include "model/CompletionStats.h"
#include "model/Routine.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

// The run screen's state: which step is current, how long each step has run,
// the run's timing record, saving for resume, and how the run ends. Each page
// holds a TimerCardState, keyed by its step, which calls back into the
// handlers below.
class CompleteRoutineScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that starts a run")
    Q_PROPERTY(QList<QObject *> cards READ cardObjects NOTIFY cardsChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int pageMoveMs READ pageMoveMs NOTIFY currentIndexChanged)
    Q_PROPERTY(int stepCount READ stepCount NOTIFY cardsChanged)
    Q_PROPERTY(QString stepsLeftText READ stepsLeftText NOTIFY currentIndexChanged)
    Q_PROPERTY(bool showMarkers READ showMarkers NOTIFY cardsChanged)
    Q_PROPERTY(QString stepCounterText READ stepCounterText NOTIFY currentIndexChanged)
    Q_PROPERTY(bool musicPlaying READ musicPlaying NOTIFY musicPlayingChanged)
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
public:
    static constexpr int kMarkerLimit = 19;  // from this many steps on, the text counter
    static constexpr int kPageMoveMs = 200;
    static const QString kRouteName;         // "Complete Routine"
    static const QString kFinishRouteName;   // "Routine finished"
    static const QString kFinishScreen;      // "FinishedRoutine"

    struct Inputs {
        Routine routine;
        StepList steps;        // empty: all steps of the routine
        Timestamp start;
        std::optional<CompletionInfo> completionInfo;
        bool showGuide = false;
    };

    // Builds the run (steps, seconds, record, estimated end, resume position)
    // and starts the rest (account, music, live activity) without waiting.
    explicit CompleteRoutineScreenState(Inputs inputs, QObject *parent = nullptr);
    ~CompleteRoutineScreenState() override;

    // ---- run state (read by tests and the pages) ----
    Routine &routine() { return routine_; }
    const Steps &steps() const { return steps_; }
    const std::vector<std::int64_t> &elapsedSeconds() const { return elapsedSeconds_; }
    const CompletionStats &completionStats() const { return completionStats_; }
    const LocalDateTime &scheduledEnd() const { return scheduledEnd_; }
    bool isPaused() const { return isPaused_; }
    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    bool showGuide() const { return showGuide_; }
    std::int64_t lastTickSeconds() const { return lastTickSeconds_; }
    const QString &elapsedText() const { return elapsedText_; }
    const std::optional<QString> &liveActivityId() const { return liveActivityId_; }
    const Account &account() const { return account_; }
    std::int64_t minutesLeft() const;
    TimerCardState *card(int index) const;
    // Whether the screen's start (account, music, live activity) has finished.
    bool isStarted() const { return started_; }

    int currentIndex() const { return currentIndex_; }
    int pageMoveMs() const { return pageMoveMs_; }
    int stepCount() const { return int(steps_->size()); }
    QString stepsLeftText() const;
    bool showMarkers() const { return stepCount() < kMarkerLimit; }
    QString stepCounterText() const;
    bool musicPlaying() const;
    QList<QObject *> cardObjects() const;

    // ---- the card callbacks (for page i) ----
    void onTick(int i, std::int64_t seconds);
    QCoro::Task<void> onComplete(int i);
    QCoro::Task<void> onSkip(int i);
    QCoro::Task<void> onDoLater(int i);
    QCoro::Task<void> onPrevious(int i);
    QCoro::Task<void> onAddTime(int i, std::int64_t plannedSeconds);
    QCoro::Task<void> onReset(int i);
    QCoro::Task<void> onPauseToggle(int i, bool paused);
    // "AI Support 💡": the disclaimer when needed, the breakdown sheet over the
    // step's subtasks, then the subtasks go back into the step and are written.
    QCoro::Task<void> onAISupport(int i);
    // The reorder sheet's drag of a step from position f to position t.
    QCoro::Task<void> reorder(int from, int to);
    Q_INVOKABLE void moveStep(int from, int to);

    // The checkmark of the current step (Space on the run screen).
    Q_INVOKABLE void completeCurrentStep();
    // The music button.
    Q_INVOKABLE void toggleMusic();
    // The close button: the confirmation sheet, then the cancel.
    Q_INVOKABLE void cancel();
    QCoro::Task<void> confirmCancel();
    // The reorder sheet ("Reorder tasks for today").
    Q_INVOKABLE void openReorderSheet();
    Q_INVOKABLE void closeReorderSheet();
    // Rows of the reorder sheet: name, emoji, minutes, current.
    Q_INVOKABLE QVariantList reorderRows() const;

    // The application became inactive or went to the background: save the run.
    void onApplicationStateChanged(Qt::ApplicationState state);
    // The run's position and record to the boxes "activeRoutine" and
    // "completionStats"; also done when the run starts and at every step change.
    void saveForResume();

signals:
    void cardsChanged();
    void currentIndexChanged();
    void musicPlayingChanged();
    void pausedChanged();
    void startedChanged();

private:
    QCoro::Task<void> start(bool resuming);
    QCoro::Task<void> completeRoutine(Stopwatch *stopwatch);
    QCoro::Task<void> notify(int index, std::int64_t seconds);
    QCoro::Task<void> startLiveActivity(std::int64_t startedSeconds);
    void updateLiveActivity(int index, bool paused);
    void endLiveActivities();
    TimerCardState *makeCard(const RoutineStepPtr &step, int index);
    // The notes sheet of a card's step; the card shows the notes afterwards.
    QCoro::Task<void> openNotes(TimerCardState *card);
    TimerCardState::Inputs inputsFor(int index) const;
    void redraw();
    void moveToPage(int index, int moveMs);
    void setPaused(bool paused);
    void keepAwakeRule();
    void writeStep(int i);
    void recordStudyEvent(const QString &event);
    int indexOf(const TimerCardState *card) const;

    Routine routine_;
    Steps steps_;
    std::vector<TimerCardState *> cards_; // parallel to steps_
    std::vector<std::int64_t> elapsedSeconds_;
    CompletionStats completionStats_;
    LocalDateTime scheduledEnd_;
    int currentIndex_ = 0;
    int pageMoveMs_ = 0;
    bool isPaused_ = false;
    bool finished_ = false;
    bool stopped_ = false;
    bool ending_ = false; // completeRoutine has begun: the run's record is being stored
    bool showGuide_ = false;
    std::int64_t lastTickSeconds_ = 0;
    QString elapsedText_;
    std::optional<QString> liveActivityId_;
    Account account_ = Account::empty();
    std::int64_t lastMinutesLeft_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool started_ = false;
};

} // namespace dayloom
