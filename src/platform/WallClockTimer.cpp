/*
 * Implements a single-shot timer with a CLOCK_REALTIME timerfd armed at an absolute moment; a
 * QSocketNotifier calls onReadable when the descriptor becomes readable. onReadable emits timeout
 * on an expiry, or clockChanged when the read fails because the clock was set. If the descriptor
 * cannot be created, start and stop only update the flags and nothing ever fires.
 */
#include "WallClockTimer.h"

#include "core/Log.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace dayloom {

WallClockTimer::WallClockTimer(QObject *parent) : QObject(parent)
{
    // Non-blocking, so the read in onReadable cannot stall the event loop.
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        Log::print(QStringLiteral("wall-clock timer unavailable: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WallClockTimer::onReadable);
}

WallClockTimer::~WallClockTimer()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockTimer::start(std::int64_t ms)
{
    // A negative delay is treated as zero.
    interval_ = std::max<std::int64_t>(ms, 0);
    active_ = true;
    if (fd_ < 0)
        return;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With now at 5 s plus 900,000,000 ns and 1500 ms: nanos is 1,400,000,000, tv_sec is 5+1+1 = 7
    // and tv_nsec is 400,000,000.
    std::int64_t nanos = now.tv_nsec + (interval_ % 1000) * 1'000'000;
    itimerspec spec {};
    spec.it_value.tv_sec = now.tv_sec + interval_ / 1000 + nanos / 1'000'000'000;
    spec.it_value.tv_nsec = nanos % 1'000'000'000;
    if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
        spec.it_value.tv_nsec = 1; // zero would disarm
    // Absolute on the wall clock, and cancelled when someone sets that clock.
    if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0)
        Log::print(QStringLiteral("wall-clock timer not set: ") + QString::fromLocal8Bit(std::strerror(errno)));
}

void WallClockTimer::stop()
{
    active_ = false;
    if (fd_ < 0)
        return;
    // An all-zero itimerspec disarms the timer.
    const itimerspec off {};
    ::timerfd_settime(fd_, 0, &off, nullptr);
}

void WallClockTimer::onReadable()
{
    std::uint64_t expirations = 0;
    // A successful read answers the expiry count and clears readability, so the notifier stops
    // firing.
    const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
    // Because the timer was armed with TFD_TIMER_CANCEL_ON_SET, setting the wall clock makes this
    // read fail with ECANCELED.
    if (n < 0 && errno == ECANCELED) {
        active_ = false;
        emit clockChanged();
        return;
    }
    // A short or failed read, or an expiry arriving after stop, emits nothing.
    if (n != sizeof expirations || !active_)
        return;
    active_ = false;
    emit timeout();
}

} // namespace dayloom
