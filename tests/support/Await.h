#pragma once

#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace dayloom::test {

// Waiting for a task in a test. QCoro::waitFor never returns for a task that
// throws (its loop is only told to quit when the task returns), so tests wait
// through a wrapper that always returns and hands the error back here.

namespace detail {

template <typename T>
struct Settled {
    std::optional<T> value;
    std::exception_ptr error;
};

template <>
struct Settled<void> {
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Settled<T>> settle(QCoro::Task<T> &task)
{
    Settled<T> out;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            out.value.emplace(co_await task);
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

} // namespace detail

// Runs the event loop until the task ends; answers its result or rethrows
// the error it ended with, so a failing task fails the test.
template <typename T>
T await(QCoro::Task<T> &task)
{
    detail::Settled<T> settled = QCoro::waitFor(detail::settle(task));
    if (settled.error)
        std::rethrow_exception(settled.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled.value);
}

template <typename T>
T await(QCoro::Task<T> &&task)
{
    return await(task);
}

// The error the task ends with, or null.
template <typename T>
std::exception_ptr errorOf(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(detail::settle(task)).error;
}

} // namespace dayloom::test
