#pragma once

#include "core/LocalDateTime.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace dayloom {

// A count-up stopwatch over wall-clock time (Clock::now): while running its
// value is preset + accumulated running time + (now − last start), so time also
// passes while the app is in the background. It publishes whole seconds and
// whole minutes when they change. Rather than polling, one precise single-shot
// timer is aimed at the next whole-second boundary of the value.
class Stopwatch : public QObject {
    Q_OBJECT
public:
    explicit Stopwatch(std::int64_t presetMs = 0, QObject *parent = nullptr);

    bool isRunning() const { return running_; }
    // The value in milliseconds now.
    std::int64_t value() const;
    // Last published whole seconds and minutes.
    std::int64_t seconds() const { return seconds_; }
    std::int64_t minutes() const { return minutes_; }

    // Does nothing when already running.
    void start();
    // Does nothing when not running; otherwise keeps the running time.
    void stop();
    // Stops the ticking, clears the accumulated time and publishes the preset.
    void reset();
    void setPresetTime(std::int64_t ms);

    // Called with each newly published whole-second value.
    std::function<void(std::int64_t)> onSecond;

    // Recomputes and publishes the value (the timer does this each second).
    void refresh();

signals:
    void secondsChanged(std::int64_t seconds);
    void minutesChanged(std::int64_t minutes);
    void runningChanged();

private:
    void publish(bool force);
    void aimTimer();

    std::int64_t presetMs_ = 0;
    std::int64_t accumulatedMs_ = 0;
    LocalDateTime startedAt_;
    bool running_ = false;
    std::int64_t seconds_ = -1;
    std::int64_t minutes_ = -1;
    QTimer timer_;
};

} // namespace dayloom
