/*
 * A move-only handle that owns a cancel callback and runs it at most once: on `cancel()`, when it
 * is move-assigned over, or on destruction. Moving transfers the callback and empties the source,
 * so the source's destructor does nothing.
 */
#pragma once

#include <functional>
#include <utility>

namespace dayloom {

// A running stream subscription; it ends when cancelled or destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription &&o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription &operator=(Subscription &&o) noexcept
    {
        if (this != &o) {
            cancel();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { cancel(); }

    void cancel()
    {
        // The callback is cleared before it runs, so a nested `cancel()` from inside it finds
        // nothing to call.
        if (auto c = std::exchange(cancel_, {}))
            c();
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

} // namespace dayloom
