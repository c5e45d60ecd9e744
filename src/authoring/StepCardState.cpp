/*
 * Implements the step card's state: the getters read the Inputs given at construction, setDone and
 * setHighlight emit stepChanged, and tap and check hand off to the callbacks. A hold runs a 50 ms
 * timer whose ticks raise progress by 0.05 each. holdEnded stops the timer and clears progress, so
 * onCheck is reached only by a press that lasts through the whole fill.
 */
#include "StepCardState.h"

#include <QCoreApplication>

namespace dayloom {

StepCardState::StepCardState(Inputs inputs, QObject *parent) : QObject(parent), inputs_(std::move(inputs))
{
    // A precise timer keeps the ticks close to 50 ms, so the 21 ticks of a full hold take about
    // 1.05 s.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &StepCardState::tick);
}

QString StepCardState::minutesText() const
{
    // The translated text keeps a "{}" placeholder: a 15-minute step reads "15 min", and a card
    // without a step reads "0 min".
    return QCoreApplication::translate("StepCard", "{} min")
        .replace(QStringLiteral("{}"), QString::number(inputs_.step ? inputs_.step->minutes : 0));
}

void StepCardState::setDone(bool done)
{
    inputs_.done = done;
    // Emitted even when the value is unchanged.
    emit stepChanged();
}

void StepCardState::setHighlight(bool on)
{
    if (inputs_.highlight == on)
        return;
    inputs_.highlight = on;
    emit stepChanged();
}

void StepCardState::tap()
{
    if (inputs_.onTap)
        inputs_.onTap();
}

void StepCardState::check()
{
    if (inputs_.onCheck)
        inputs_.onCheck(!inputs_.done);
}

void StepCardState::holdStarted()
{
    if (!inputs_.holdToComplete)
        return;
    setProgress(0);
    timer_.start();
}

void StepCardState::holdEnded()
{
    timer_.stop();
    setProgress(0);
}

void StepCardState::tick()
{
    // Compared with a little slack: twenty steps of 0.05 add up to just under 1.
    if (progress_ >= 1 - 1e-9) {
        timer_.stop();
        if (inputs_.onCheck) {
            // Without an onCheck callback, the timer stops and the card stays full.
            setProgress(0);
            inputs_.onCheck(!inputs_.done);
        }
        return;
    }
    setProgress(progress_ + kStep);
}

void StepCardState::setProgress(double p)
{
    if (p == progress_)
        return;
    progress_ = p;
    emit progressChanged();
}

} // namespace dayloom
