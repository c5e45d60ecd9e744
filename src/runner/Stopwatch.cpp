/*
 * Keeps the running total across starts and stops and re-aims the single-shot timer after each
 * tick, so the published second and minute values follow the wall clock.
 */
#include "Stopwatch.h"

#include "core/Clock.h"

namespace dayloom {

Stopwatch::Stopwatch(std::int64_t presetMs, QObject *parent) : QObject(parent), presetMs_(presetMs)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        refresh();
        aimTimer();
    });
    // Seeding the last-published values means the first unforced publish emits only once the value
    // has actually moved on.
    seconds_ = value() / 1000;
    minutes_ = value() / 60000;
}

std::int64_t Stopwatch::value() const
{
    std::int64_t v = presetMs_ + accumulatedMs_;
    if (running_)
        v += (Clock::now().micros() - startedAt_.micros()) / 1000;
    return v;
}

void Stopwatch::start()
{
    if (running_)
        return;
    startedAt_ = Clock::now();
    running_ = true;
    emit runningChanged();
    publish(false);
    aimTimer();
}

void Stopwatch::stop()
{
    if (!running_)
        return;
    // Banks the running span, so value() still counts it while stopped.
    accumulatedMs_ += (Clock::now().micros() - startedAt_.micros()) / 1000;
    running_ = false;
    timer_.stop();
    emit runningChanged();
    publish(false);
}

void Stopwatch::reset()
{
    const bool wasRunning = running_;
    running_ = false;
    timer_.stop();
    accumulatedMs_ = 0;
    if (wasRunning)
        emit runningChanged();
    // Forced, so the seconds signal and onSecond fire even when the preset equals the last
    // published second.
    publish(true);
}

void Stopwatch::setPresetTime(std::int64_t ms) { presetMs_ = ms; }

void Stopwatch::refresh() { publish(false); }

void Stopwatch::publish(bool force)
{
    const std::int64_t v = value();
    const std::int64_t s = v / 1000;
    const std::int64_t m = v / 60000;
    if (m != minutes_) {
        minutes_ = m;
        emit minutesChanged(m);
    }
    if (s != seconds_ || force) {
        seconds_ = s;
        emit secondsChanged(s);
        if (onSecond)
            onSecond(s);
    }
}

void Stopwatch::aimTimer()
{
    if (!running_)
        return;
    // One millisecond past the boundary, so the new second has surely begun.
    const std::int64_t toNext = 1000 - (value() % 1000) + 1;
    // For example, at a value of 2300 ms the wait is 1000 − 300 + 1 = 701 ms, so the timer fires
    // at a value of 3001.
    timer_.start(int(toNext));
}

} // namespace dayloom
