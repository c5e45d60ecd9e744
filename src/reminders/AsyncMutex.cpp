/*
 * Implements the coroutine lock. An awaiter either takes a free lock at once or queues a Waiter
 * with its own single-shot timer. unlock hands the lock to the front of the queue, or frees it
 * when no one waits. The timer takes a waiter that waited too long out of the queue and resumes it
 * so that it throws LockTimeout. locked_ stays true across a hand-off.
 */
#include "AsyncMutex.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace dayloom {

// Shared by the queue and the awaiter; the timer's slot holds it only weakly.
struct AsyncMutex::Waiter {
    std::coroutine_handle<> handle;
    std::unique_ptr<QTimer> timer;
    bool timedOut = false;
    std::chrono::milliseconds timeout {0};
};

LockTimeout::LockTimeout(std::chrono::milliseconds waited)
    : std::runtime_error("TimeoutException: the lock was not acquired within " + std::to_string(waited.count())
                         + " ms")
{
}

AsyncMutex::Guard &AsyncMutex::Guard::operator=(Guard &&o) noexcept
{
    if (this != &o) {
        // The lock this guard holds is let go before it takes over the other one, so no lock is
        // leaked.
        release();
        mutex_ = std::exchange(o.mutex_, nullptr);
    }
    return *this;
}

void AsyncMutex::Guard::release()
{
    if (mutex_)
        std::exchange(mutex_, nullptr)->unlock();
}

bool AsyncMutex::Acquire::await_ready()
{
    // Fast path: no Waiter is made, so await_resume skips the timer handling.
    if (mutex_.locked_)
        return false;
    mutex_.locked_ = true;
    return true;
}

void AsyncMutex::Acquire::await_suspend(std::coroutine_handle<> handle)
{
    waiter_ = std::make_shared<Waiter>();
    waiter_->handle = handle;
    waiter_->timeout = timeout_;
    waiter_->timer = std::make_unique<QTimer>();
    waiter_->timer->setSingleShot(true);
    std::weak_ptr<Waiter> weak = waiter_;
    AsyncMutex *mutex = &mutex_;
    QObject::connect(waiter_->timer.get(), &QTimer::timeout, [mutex, weak] {
        const auto waiter = weak.lock();
        if (!waiter)
            return;
        auto &queue = mutex->queue_;
        // Taken out of the queue first, so a later unlock cannot hand it the lock after it has
        // given up.
        queue.erase(std::remove(queue.begin(), queue.end(), waiter), queue.end());
        waiter->timedOut = true;
        waiter->handle.resume();
    });
    mutex_.queue_.push_back(waiter_);
    waiter_->timer->start(static_cast<int>(timeout_.count()));
}

AsyncMutex::Guard AsyncMutex::Acquire::await_resume()
{
    if (waiter_) {
        // The timer must not outlive this frame's use of it.
        QTimer *timer = waiter_->timer.release();
        timer->deleteLater();
        if (waiter_->timedOut)
            throw LockTimeout(waiter_->timeout);
    }
    return Guard(&mutex_);
}

void AsyncMutex::unlock()
{
    if (queue_.empty()) {
        locked_ = false;
        return;
    }
    // Ownership passes straight to the next waiter, which resumes on the next
    // turn of the event loop (never inside the releasing coroutine).
    std::shared_ptr<Waiter> next = queue_.front();
    queue_.pop_front();
    // Stopped so that the timer of a waiter that has been granted the lock cannot fire and report
    // a timeout.
    next->timer->stop();
    QTimer::singleShot(0, QCoreApplication::instance(), [next] { next->handle.resume(); });
}

} // namespace dayloom
