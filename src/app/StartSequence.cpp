#include "StartSequence.h"

#include "AppSetup.h"

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/Attribution.h"
#include "platform/AuthBackend.h"
#include "platform/BackgroundTasks.h"
#include "platform/CrashReports.h"
#include "platform/DocumentStore.h"
#include "reminders/NotificationService.h"
#include "runner/Feedback.h"
#include "ui/ThemeSwitcher.h"

#include <chrono>

namespace dayloom {

void StartSequence::step(const QString &failurePrefix, const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        Log::print(failurePrefix + QString::fromUtf8(e.what()));
    }
}

bool StartSequence::run()
{
    step(QStringLiteral("cloud services not opened: "), [] {
        DocumentStore::instance();
        AuthBackend::instance();
    });
    step(QStringLiteral("initting newwidget == "), [] {
        BackgroundTasks::registerPeriodicTask({Settings::value(QStringLiteral("backgroundTaskId")),
                                               std::chrono::minutes(15), true, false});
    });
    step(QStringLiteral("crash reports not set up: "), [] { CrashReports::install(); });
    step(QStringLiteral("attribution client not set up: "), [] { Attribution::init(); });
    AppSetup::startServices();
    step(QStringLiteral("push service not set up: "), [] { NotificationService::setupOneSignal(); });
    step(QStringLiteral("audio not set up: "), [] {
        AudioSessionService::configureNormal();
        SoundService::initialize();
    });
    bool dark = false;
    step(QStringLiteral("theme mode not read: "), [&] { dark = ThemeSwitcher::savedModeIsDark(); });
    step(QStringLiteral("notifications not set up: "), [] { NotificationService::initialize(); });
    return dark;
}

} // namespace dayloom
