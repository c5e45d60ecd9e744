#include "CallbackScheduler.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace dayloom {

namespace {
QPointer<QTimer> g_pending;
}

void CallbackScheduler::scheduleCallback(std::chrono::milliseconds delay, std::function<void()> callback)
{
    cancelCallback();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, callback = std::move(callback)] {
        Log::print(QStringLiteral("callback runnning"));
        // Forgotten before it runs, so the callback may schedule the next one.
        if (g_pending == timer)
            g_pending = nullptr;
        timer->deleteLater();
        try {
            if (callback)
                callback();
        } catch (const std::exception &e) {
            Log::print(QString::fromUtf8(e.what()));
        }
    });
    g_pending = timer;
    timer->start(static_cast<int>(delay.count()));
}

void CallbackScheduler::cancelCallback()
{
    if (!g_pending || !g_pending->isActive())
        return;
    g_pending->stop();
    g_pending->deleteLater();
    g_pending = nullptr;
    Log::print(QStringLiteral("Previous callback has been cancelled."));
}

std::optional<std::chrono::milliseconds> CallbackScheduler::pendingDelay()
{
    if (!g_pending || !g_pending->isActive())
        return std::nullopt;
    return std::chrono::milliseconds(g_pending->interval());
}

} // namespace dayloom
