#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

class QSocketNotifier;

namespace dayloom {

// A single-shot timer on the wall clock: it sleeps until its moment however far
// away that is, fires on time after a suspend, and says when the wall clock was
// set (a clock change, a resume on some kernels) so that the owner can aim again.
// Built on a Linux timerfd watched by the event loop: no periodic wake-ups.
class WallClockTimer : public QObject {
    Q_OBJECT
public:
    explicit WallClockTimer(QObject *parent = nullptr);
    ~WallClockTimer() override;

    // Fires once, `ms` milliseconds from now (0: at the next turn of the event loop).
    void start(std::int64_t ms);
    void stop();
    bool isActive() const { return active_; }
    // The delay given to the last start.
    std::int64_t interval() const { return interval_; }

signals:
    void timeout();
    // The wall clock was set while the timer was waiting; the timer is stopped.
    void clockChanged();

private:
    void onReadable();

    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    bool active_ = false;
    std::int64_t interval_ = 0;
};

} // namespace dayloom
