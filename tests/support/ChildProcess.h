#pragma once

#include <functional>

namespace dayloom::test {

// Runs `writer` in a forked child and kills the child (SIGKILL) once it has
// called `ready`; the writer keeps writing until it is killed. Asserts that the
// child said it was ready and died of the signal: wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void killWriterOnceReady(const std::function<void(const std::function<void()> &ready)> &writer);

} // namespace dayloom::test
