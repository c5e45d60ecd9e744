/*
 * Keeps the single pending callback in two globals: a guarded pointer to its single-shot timer,
 * and the function itself. fire runs whatever function is stored, either when the timer expires or
 * when runPending forces it.
 */
#include "CallbackScheduler.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace dayloom {

namespace {
QPointer<QTimer> g_pending;
std::function<void()> g_callback;

void fire()
{
    Log::print(QStringLiteral("callback runnning"));
    // Forgotten before it runs, so the callback may schedule the next one.
    if (g_pending)
        g_pending->deleteLater();
    g_pending = nullptr;
    const std::function<void()> callback = std::exchange(g_callback, {});
    try {
        // A callback that throws is logged and not passed on to the event loop.
        if (callback)
            callback();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
}
} // namespace

void CallbackScheduler::scheduleCallback(std::chrono::milliseconds delay, std::function<void()> callback)
{
    cancelCallback();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The timer is the context, so the connection ends together with the timer.
    QObject::connect(timer, &QTimer::timeout, timer, fire);
    g_pending = timer;
    g_callback = std::move(callback);
    // The delay is narrowed to int milliseconds.
    timer->start(static_cast<int>(delay.count()));
}

bool CallbackScheduler::runPending()
{
    if (!pendingDelay())
        return false;
    // Stopped first so the timer cannot fire the same callback a second time.
    g_pending->stop();
    fire();
    return true;
}

void CallbackScheduler::cancelCallback()
{
    if (!g_pending || !g_pending->isActive())
        return;
    g_pending->stop();
    g_pending->deleteLater();
    g_pending = nullptr;
    g_callback = {};
    Log::print(QStringLiteral("Previous callback has been cancelled."));
}

std::optional<std::chrono::milliseconds> CallbackScheduler::pendingDelay()
{
    if (!g_pending || !g_pending->isActive())
        return std::nullopt;
    // This is the interval set at scheduling, not the time still left.
    return std::chrono::milliseconds(g_pending->interval());
}

} // namespace dayloom
