/*
 * Runs the start-up steps in a fixed order before the app root exists, each wrapped by step() so
 * that a thrown std::exception is printed with its prefix and the start continues. A hold flag,
 * set at the top of run() and cleared by runDeferred(), decides whether defer() runs a step at
 * once or queues it. The queue is drained in insertion order. run() returns the saved dark-mode
 * choice for the app root.
 */
#include "StartSequence.h"

#include "AppSetup.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "platform/Attribution.h"
#include "platform/AuthBackend.h"
#include "platform/BackgroundTasks.h"
#include "platform/CrashReports.h"
#include "platform/DocumentStore.h"
#include "reminders/NotificationService.h"
#include "runner/Feedback.h"
#include "ui/ThemeSwitcher.h"

#include <chrono>
#include <utility>
#include <vector>

namespace dayloom {

namespace {
// Function-local, so the queue exists on first use whatever the order of static initialisation.
std::vector<std::pair<QString, std::function<void()>>> &deferred()
{
    static std::vector<std::pair<QString, std::function<void()>>> steps;
    return steps;
}
bool g_holding = false;
} // namespace

void StartSequence::step(const QString &failurePrefix, const std::function<void()> &body)
{
    // Only std::exception is caught; anything else thrown leaves both the step and its caller.
    try {
        body();
    } catch (const std::exception &e) {
        Log::print(failurePrefix + QString::fromUtf8(e.what()));
    }
}

void StartSequence::holdUntilFirstScreen() { g_holding = true; }

bool StartSequence::isHolding() { return g_holding; }

void StartSequence::defer(const QString &failurePrefix, std::function<void()> body)
{
    if (g_holding)
        deferred().emplace_back(failurePrefix, std::move(body));
    else
        step(failurePrefix, body);
}

void StartSequence::runDeferred()
{
    g_holding = false;
    // The hold is cleared and the queue swapped out before any step runs, so a step that calls
    // defer() runs at once and hasDeferred() already reports false.
    for (const auto &[prefix, body] : std::exchange(deferred(), {}))
        step(prefix, body);
}

bool StartSequence::hasDeferred() { return !deferred().empty(); }

bool StartSequence::run()
{
    // Set first so that the audio step below is queued rather than run.
    holdUntilFirstScreen();
    step(QStringLiteral("cloud services not opened: "), [] {
        DocumentStore::instance();
        AuthBackend::instance();
    });
    // The app state listens to the user's routines and statistics once the
    // window is made; they are read now and decoded meanwhile.
    step(QStringLiteral("routines not read ahead: "), [] { Database::readAhead(); });
    step(QStringLiteral("initting newwidget == "), [] {
        BackgroundTasks::registerPeriodicTask({Settings::value(QStringLiteral("backgroundTaskId")),
                                               std::chrono::minutes(15), true, false});
    });
    step(QStringLiteral("crash reports not set up: "), [] { CrashReports::install(); });
    step(QStringLiteral("attribution client not set up: "), [] { Attribution::init(); });
    AppSetup::startServices();
    step(QStringLiteral("push service not set up: "), [] { NotificationService::setupOneSignal(); });
    // The players load the sounds in the media framework, which is slow to start.
    defer(QStringLiteral("audio not set up: "), [] {
        AudioSessionService::configureNormal();
        SoundService::initialize();
    });
    // Stays light if reading the saved mode throws.
    bool dark = false;
    step(QStringLiteral("theme mode not read: "), [&] { dark = ThemeSwitcher::savedModeIsDark(); });
    step(QStringLiteral("notifications not set up: "), [] { NotificationService::initialize(); });
    return dark;
}

} // namespace dayloom
