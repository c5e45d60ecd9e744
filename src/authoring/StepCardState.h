#pragma once

#include "model/RoutineStep.h"

#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// The step card of the editors, pickers and detail screens: emoji, name and
// minutes, an optional check button and, when asked for, hold-to-complete: a
// long press starts a 50 ms tick that fills the card and toggles the step on
// the 21st tick unless the press ends first.
class StepCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that lists the steps")
    Q_PROPERTY(QString emoji READ emoji NOTIFY stepChanged)
    Q_PROPERTY(QString name READ name NOTIFY stepChanged)
    Q_PROPERTY(QString minutesText READ minutesText NOTIFY stepChanged)
    Q_PROPERTY(bool done READ done NOTIFY stepChanged)
    Q_PROPERTY(bool highlight READ highlight NOTIFY stepChanged)
    Q_PROPERTY(bool hint READ hint CONSTANT)
    Q_PROPERTY(QVariant background READ background CONSTANT)
    Q_PROPERTY(bool hasCheck READ hasCheck CONSTANT)
    Q_PROPERTY(bool holdToComplete READ holdToComplete CONSTANT)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
public:
    static constexpr int kTickMs = 50;
    static constexpr double kStep = 0.05;

    struct Inputs {
        RoutineStepPtr step;
        bool highlight = false;
        bool hint = false;
        QVariant background;                  // a colour; null: the surface colour
        std::function<void(bool)> onCheck;    // the new done state
        bool done = false;
        std::function<void()> onTap;
        bool holdToComplete = false;
    };

    explicit StepCardState(Inputs inputs, QObject *parent = nullptr);

    QString emoji() const { return inputs_.step ? inputs_.step->emoji : QString(); }
    QString name() const { return inputs_.step ? inputs_.step->name : QString(); }
    QString minutesText() const;
    bool done() const { return inputs_.done; }
    void setDone(bool done);
    bool highlight() const { return inputs_.highlight; }
    // The pickers move their highlight without rebuilding the cards.
    void setHighlight(bool on);
    const RoutineStepPtr &step() const { return inputs_.step; }
    bool hint() const { return inputs_.hint; }
    QVariant background() const { return inputs_.background; }
    bool hasCheck() const { return bool(inputs_.onCheck); }
    bool holdToComplete() const { return inputs_.holdToComplete; }
    double progress() const { return progress_; }
    bool holding() const { return timer_.isActive(); }

    Q_INVOKABLE void tap();
    Q_INVOKABLE void check();
    // The long press was recognised / ended (released, cancelled or moved).
    Q_INVOKABLE void holdStarted();
    Q_INVOKABLE void holdEnded();
    // One 50 ms tick of a hold.
    void tick();

signals:
    void stepChanged();
    void progressChanged();

private:
    void setProgress(double p);

    Inputs inputs_;
    double progress_ = 0;
    QTimer timer_;
};

} // namespace dayloom
