/*
 * Test helpers built on fork and pipes. ChildProcess runs a body in a forked child, which tells
 * the parent it is ready by writing one byte into a pipe; the parent reads that byte, then kills
 * and reaps the child by its pid. runTogether forks many children that all block reading one
 * shared pipe until the parent closes it, then gathers their exit statuses in fork order.
 */
#include "ChildProcess.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dayloom::test {

ChildProcess::ChildProcess(const std::function<int(const std::function<void()> &ready)> &body)
{
    // If the pipe cannot be made, no fork happens: pid_ and readyFd_ stay -1, so waitUntilReady
    // answers false and wait answers -1.
    int ready[2];
    if (pipe(ready) != 0)
        return;
    pid_ = fork();
    // Only the child sees 0; a failed fork leaves pid_ at -1, which the parent code below and the
    // destructor treat as no child.
    if (pid_ == 0) {
        close(ready[0]);
        // Status 3 stands when the body throws; _exit skips the exit handlers and static
        // destructors that the forked copy shares with the parent.
        int status = 3;
        try {
            status = body([&] {
                // A failed write ends the child at once with status 2.
                if (write(ready[1], "r", 1) != 1)
                    _exit(2);
            });
        } catch (...) {
        }
        _exit(status);
    }
    // The parent closes its write end, so if the child ends without writing, read in
    // waitUntilReady sees end of file instead of blocking.
    close(ready[1]);
    readyFd_ = ready[0];
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        kill();
        wait();
    }
    if (readyFd_ >= 0)
        close(readyFd_);
}

bool ChildProcess::waitUntilReady()
{
    char byte = 0;
    // Blocks until one byte arrives or every write end is closed.
    return readyFd_ >= 0 && read(readyFd_, &byte, 1) == 1;
}

void ChildProcess::kill()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

int ChildProcess::wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Reaping resets pid_ to -1, so the destructor and a second wait do nothing more.
    pid_ = -1;
    // Example: after SIGKILL, WIFSIGNALED is true and the answer is -1.
    signalled_ = WIFSIGNALED(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void killWriterOnceReady(const std::function<void(const std::function<void()> &ready)> &writer)
{
    ChildProcess child([&](const std::function<void()> &ready) {
        writer(ready);
        return 0;
    });
    // On failure ASSERT_TRUE returns from here, and the child's destructor kills and reaps it.
    ASSERT_TRUE(child.waitUntilReady());
    child.kill();
    child.wait();
    ASSERT_TRUE(child.killedBySignal());
}

std::vector<int> runTogether(int count, const std::function<int(int index)> &body)
{
    int gate[2];
    if (pipe(gate) != 0)
        return std::vector<int>(count, -1);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Each child closes its copy of the write end, so its read below blocks until the
            // parent closes its own and then answers 0.
            close(gate[1]);
            char byte;
            // The gate opens for every child at once when the parent closes it.
            while (read(gate[0], &byte, 1) > 0) {
            }
            int status = 3;
            try {
                status = body(i);
            } catch (...) {
            }
            _exit(status);
        }
        children.push_back(pid);
    }
    // Closing both ends here opens the gate; a failed fork pushed -1 into children and is reported
    // as -1.
    close(gate[0]);
    close(gate[1]);
    std::vector<int> statuses;
    for (const pid_t pid : children) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) {
            statuses.push_back(-1);
            continue;
        }
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

} // namespace dayloom::test
