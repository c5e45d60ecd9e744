#pragma once

#include "Stopwatch.h"

#include "model/Routine.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// The step card on each page of the run screen: the step's texts, its count-up
// stopwatch, the overtime colour and the buttons, each of which calls one of the
// run screen's callbacks. The card changes nothing but its stopwatch and its
// planned time.
class TimerCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the run screen")
    Q_PROPERTY(QString stepName READ stepName NOTIFY inputsChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY inputsChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY inputsChanged)
    Q_PROPERTY(int index READ index NOTIFY inputsChanged)
    Q_PROPERTY(bool active READ active NOTIFY inputsChanged)
    Q_PROPERTY(bool showGuide READ showGuide NOTIFY inputsChanged)
    Q_PROPERTY(bool showPrevious READ showPrevious NOTIFY inputsChanged)
    Q_PROPERTY(QString previousStepName READ previousStepName NOTIFY inputsChanged)
    Q_PROPERTY(QString nextStepText READ nextStepText NOTIFY inputsChanged)
    Q_PROPERTY(bool showDoLater READ showDoLater NOTIFY inputsChanged)
    Q_PROPERTY(bool showAddTime READ showAddTime NOTIFY inputsChanged)
    Q_PROPERTY(int maxTime READ maxTime NOTIFY maxTimeChanged)
    Q_PROPERTY(QString scheduledText READ scheduledText NOTIFY maxTimeChanged)
    Q_PROPERTY(bool showTime READ showTime NOTIFY maxTimeChanged)
    Q_PROPERTY(bool largeName READ largeName NOTIFY maxTimeChanged)
    Q_PROPERTY(int shownSeconds READ shownSeconds NOTIFY shownSecondsChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY shownSecondsChanged)
    Q_PROPERTY(double progress READ progress NOTIFY shownSecondsChanged)
    Q_PROPERTY(QColor timeColor READ timeColor NOTIFY timeColorChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString finishText READ finishText NOTIFY finishTextChanged)
public:
    static const QColor kAmber;   // RGB 255, 183, 46
    static const QColor kLightRed; // RGB 249, 100, 100
    static const QColor kDarkRed;  // RGB 118, 4, 4 (theme folder "pink")

    // What the run screen hands in on every redraw.
    struct Inputs {
        int index = 0;
        Steps steps;                 // the run's step list
        bool active = false;
        bool showGuide = false;
        std::int64_t minutesLeft = 0;
    };
    // The run screen's callbacks; each stopwatch callback receives the card's own.
    struct Callbacks {
        std::function<void(std::int64_t seconds)> onTick;
        std::function<void(Stopwatch &)> onComplete, onSkip, onDoLater, onPrevious, onReset, onReschedule;
        std::function<void(std::int64_t plannedSeconds)> onAddTime;
        std::function<void(bool paused, Stopwatch &)> onPauseToggle;
        std::function<void(const QString &stepName)> onAISupport;
        std::function<void()> onNotes;
    };

    // Creation: maxTime = minutes × 60; a timed step's stopwatch starts at the
    // elapsed seconds and reports each new second through onTick; a 0-minute
    // step's stopwatch reports nothing. An active card starts its stopwatch.
    TimerCardState(RoutineStepPtr step, std::int64_t elapsedSeconds, const Inputs &inputs, Callbacks callbacks,
                   QObject *parent = nullptr);

    // The spoken reminder the run screen applies on each tick: the phrase for a
    // step at e seconds with the routine's chosen reminders ("half", "end"), if any.
    static std::optional<QString> spokenReminder(const RoutineStep &step, std::int64_t e,
                                                 const QStringList &voiceReminders);

    // A redraw with new inputs: the stopwatch runs only while active.
    void setInputs(const Inputs &inputs);
    // Only the estimated finish changed (a cheaper redraw, once a minute).
    void setMinutesLeft(std::int64_t minutesLeft);
    void setCallbacks(Callbacks callbacks);

    const RoutineStepPtr &step() const { return step_; }
    Stopwatch &stopwatch() { return stopwatch_; }

    QString stepName() const { return step_->name; }
    QString emoji() const { return step_->emoji; }
    QString notes() const { return step_->notes; }
    int index() const { return inputs_.index; }
    bool active() const { return inputs_.active; }
    bool showGuide() const { return inputs_.showGuide; }
    bool showPrevious() const { return inputs_.index >= 1; }
    QString previousStepName() const;
    QString nextStepText() const;
    bool showDoLater() const { return inputs_.index < stepCount() - 1; }
    bool showAddTime() const { return step_->minutes != 0; }
    int maxTime() const { return int(maxTime_); }
    QString scheduledText() const;
    bool showTime() const { return maxTime_ >= 1; }
    bool largeName() const { return maxTime_ < 1; }
    int shownSeconds() const { return int(shownSeconds_); }
    QString timeText() const;
    double progress() const;
    QColor timeColor() const;
    bool running() const { return stopwatch_.isRunning(); }
    QString finishText() const { return finishText_; }

    Q_INVOKABLE void previous();
    Q_INVOKABLE void reschedule();
    Q_INVOKABLE void resetTimer();
    Q_INVOKABLE void addMinute();
    Q_INVOKABLE void doLater();
    Q_INVOKABLE void aiSupport();
    Q_INVOKABLE void openNotes();
    Q_INVOKABLE void startPause();
    Q_INVOKABLE void complete();
    Q_INVOKABLE void skip();
    // Double tap on the scheduled label: the scheduled notifications to the log.
    Q_INVOKABLE void logNotifications();

signals:
    void inputsChanged();
    void maxTimeChanged();
    void shownSecondsChanged();
    void timeColorChanged();
    void runningChanged();
    void finishTextChanged();

private:
    int stepCount() const { return inputs_.steps ? int(inputs_.steps->size()) : 0; }
    void setShownSeconds(std::int64_t s);
    void updateOvertime();
    void updateFinishText();

    RoutineStepPtr step_;
    Inputs inputs_;
    Callbacks callbacks_;
    std::int64_t maxTime_ = 0;
    std::int64_t shownSeconds_ = 0;
    bool overtime_ = false;
    QString finishText_;
    Stopwatch stopwatch_;
};

} // namespace dayloom
