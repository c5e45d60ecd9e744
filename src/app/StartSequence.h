#pragma once

#include <QString>
#include <functional>

namespace dayloom {

// The process start before the app root, in its fixed order; each step
// catches its own failure, prints it and lets the start go on:
//  1. the document store and the account service opened;
//  2. the periodic background task registered;
//  3. the crash-report sink and the attribution client;
//  4. the local boxes, the widget feed and the live-activity channel;
//  5. the push-notification service;
//  6. the audio session for normal playback (once) and the sound effects,
//     deferred: queued until the first frame of home (runDeferred());
//  7. the saved light/dark mode read;
//  8. the notification channels and the handler of notification actions.
// (The translations are installed with the rest of the process set-up.)
struct StartSequence {
    // Runs the steps; answers the saved mode (true: dark) for the app root.
    static bool run();

    // One step: runs it, printing a failure as prefix + the error text.
    static void step(const QString &failurePrefix, const std::function<void()> &body);
    // From run() until runDeferred(): steps nothing needs before the first
    // frame of home are deferred.
    static void holdUntilFirstScreen();
    static bool isHolding();
    // A step nothing needs before the first frame of home: while holding,
    // queued and run as a step by runDeferred(); otherwise run at once.
    static void defer(const QString &failurePrefix, std::function<void()> body);
    // Ends the hold and runs the queued steps in their order (the app root,
    // once the first screen after the splash is drawn).
    static void runDeferred();
    static bool hasDeferred();
};

} // namespace dayloom
