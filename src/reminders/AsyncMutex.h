#pragma once

#include <QString>
#include <chrono>
#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>

class QTimer;

namespace dayloom {

// The lock was not acquired in time.
class LockTimeout : public std::runtime_error {
public:
    explicit LockTimeout(std::chrono::milliseconds waited);
    QString message() const { return QString::fromStdString(what()); }
};

// A mutual-exclusion lock for coroutines on the event loop. Waiters are served
// in arrival order; each gives up after the timeout with LockTimeout.
//
//     AsyncMutex::Acquire acquire = mutex.lock();
//     AsyncMutex::Guard guard = co_await acquire;   // throws LockTimeout
//
// (Keep the awaiter a named local: GCC 12 mishandles temporary awaiters.)
class AsyncMutex {
public:
    explicit AsyncMutex(std::chrono::milliseconds timeout) : timeout_(timeout) {}
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    // Releases the lock when it goes out of scope.
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex *mutex) : mutex_(mutex) {}
        Guard(Guard &&o) noexcept : mutex_(std::exchange(o.mutex_, nullptr)) {}
        Guard &operator=(Guard &&o) noexcept;
        ~Guard() { release(); }
        void release();

    private:
        AsyncMutex *mutex_ = nullptr;
    };

    struct Waiter;

    class Acquire {
    public:
        Acquire(AsyncMutex &mutex, std::chrono::milliseconds timeout) : mutex_(mutex), timeout_(timeout) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        Guard await_resume();

    private:
        AsyncMutex &mutex_;
        std::chrono::milliseconds timeout_;
        std::shared_ptr<Waiter> waiter_;
    };

    Acquire lock() { return Acquire(*this, timeout_); }
    Acquire lock(std::chrono::milliseconds timeout) { return Acquire(*this, timeout); }

    bool isLocked() const { return locked_; }
    std::size_t waiting() const { return queue_.size(); }
    std::chrono::milliseconds timeout() const { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

private:
    void unlock();

    std::chrono::milliseconds timeout_;
    bool locked_ = false;
    std::deque<std::shared_ptr<Waiter>> queue_;
};

} // namespace dayloom
