/*
 * Drives the post-quiz loading screen from a 50 ms timer. Each tick measures the time since
 * construction and notifies QML. The first tick at or past 12 s stops the timer and signals
 * completion.
 */
#include "AnimatedLoadingScreenState.h"

#include "core/Clock.h"

#include <algorithm>

namespace dayloom {

AnimatedLoadingScreenState::AnimatedLoadingScreenState(std::function<void()> onDone, QObject *parent)
    : QObject(parent), onDone_(std::move(onDone)), start_(Clock::now())
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &AnimatedLoadingScreenState::refresh);
    timer_.start();
}

std::int64_t AnimatedLoadingScreenState::elapsedMs() const
{
    // Clamped at 0, so a clock moved backwards cannot give negative progress.
    return std::max<std::int64_t>(0, (Clock::now().micros() - start_.micros()) / 1000);
}

double AnimatedLoadingScreenState::progress() const
{
    return std::min(1.0, double(elapsedMs()) / kDurationMs);
}

int AnimatedLoadingScreenState::messageIndex() const
{
    // Capped just below 12 s so the last message stays shown. 12000 ms would give 12000 / 4000 =
    // 3, which wraps to message 0.
    const std::int64_t elapsed = std::min<std::int64_t>(elapsedMs(), kDurationMs - 1);
    return int(elapsed / kMessageMs) % int(messages().size());
}

QStringList AnimatedLoadingScreenState::messages() const
{
    return {tr("Endless tasks take up mental space"), tr("Dayloom frees up mental space by bundling your tasks"),
            tr("500k+ users\nlove us ❤️")};
}

void AnimatedLoadingScreenState::refresh()
{
    emit refreshed();
    if (finished_ || elapsedMs() < kDurationMs)
        return;
    // Set before emitting, so listeners see finished as true and later ticks return early; done
    // and onDone_ run once.
    finished_ = true;
    timer_.stop();
    emit refreshed();
    emit done();
    if (onDone_)
        onDone_();
}

} // namespace dayloom
