#pragma once

#include <functional>
#include <sys/types.h>
#include <vector>

namespace dayloom::test {

// A forked copy of the test process running `body`. The child ends with the
// body's answer as its exit status (3 when the body throws); it may call
// `ready` once to tell the parent it got somewhere.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(const std::function<void()> &ready)> &body);
    ~ChildProcess(); // kills a child that is still running
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Waits until the child called ready (true) or ended without it (false).
    bool waitUntilReady();
    void kill();
    // Waits for the end: the exit status, or -1 when a signal ended it.
    int wait();
    bool killedBySignal() const { return signalled_; }

private:
    pid_t pid_ = -1;
    int readyFd_ = -1;
    bool signalled_ = false;
};

// Runs `writer` in a forked child and kills the child (SIGKILL) once it has
// called `ready`; the writer keeps writing until it is killed. Asserts that the
// child said it was ready and died of the signal: wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void killWriterOnceReady(const std::function<void(const std::function<void()> &ready)> &writer);

// Forks `count` children and lets them all start body(index) at the same
// moment (each waits until every one is forked); answers their exit statuses
// in order, -1 for a child that did not exit normally.
std::vector<int> runTogether(int count, const std::function<int(int index)> &body);

} // namespace dayloom::test
