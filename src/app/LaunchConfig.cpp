/*
 * Prepares the remote configuration at launch and copies this launch's remote value and feature
 * flags into the Singleton. setupFirebaseRemoteConfig applies the fetch settings and fetches,
 * printing any exception, and returns the shared instance. readFlags reads that instance's string
 * and the flag variants, and ties two of the flags to the account's test membership.
 */
#include "LaunchConfig.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "platform/RemoteConfig.h"

namespace dayloom {

QCoro::Task<RemoteConfig *> FirebaseRemoteConfigService::setupFirebaseRemoteConfig()
{
    RemoteConfig &config = RemoteConfig::instance();
    try {
        config.setConfigSettings({kFetchTimeout, kMinimumFetchInterval});
        config.fetchAndActivate();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error while setting up FirebaseRemoteConfig ") + QString::fromUtf8(e.what()));
    }
    // Runs whether or not the settings or fetch above threw.
    config.setDefaults({{QStringLiteral("showAutomation"), QStringLiteral("false")}});
    co_return &config;
}

namespace {

// Only the exact variant "test" counts as on; any other variant, or none, is off.
bool isTestVariant(const QString &key) { return FeatureFlags::variant(key) == QStringLiteral("test"); }

} // namespace

void LaunchConfig::readFlags(const Account &account)
{
    Singleton &s = Singleton::instance();
    s.onboardingRatingPrompt =
        RemoteConfig::instance().getString(QStringLiteral("onboarding_rating_prompt")) == QLatin1String("true");
    s.stepCreationLibrary = isTestVariant(QStringLiteral("step-creation-library"));
    s.contextPrompt = isTestVariant(QStringLiteral("context-prompt"));
    s.showPrereminder = isTestVariant(QStringLiteral("show-prereminder"));
    // Outside the test (testStreakFeature2 false) this is true; inside it, it follows the variant.
    s.streakFeature = !account.testStreakFeature2 || isTestVariant(QStringLiteral("streak-feature"));
    // Both must hold: an account outside the test stays off whatever the variant says.
    s.playKachingAfterStep = account.testKachingAfterStep && isTestVariant(QStringLiteral("play-kaching-after-step"));
    s.showQuorrelBanner = FeatureFlags::isEnabled(QStringLiteral("show-quorrel-banner"));
    s.studyBanner = FeatureFlags::isEnabled(QStringLiteral("study-banner"));
}

} // namespace dayloom
