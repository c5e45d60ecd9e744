/*
 * Checks how the launch turns the remote configuration and the account's test membership into
 * Singleton flags. Each case writes remote-config.json into the data directory, reloads the config
 * file, resets the remote config and the Singleton, awaits the remote config setup and then lets
 * readFlags fill the Singleton. The same resets in TearDown keep one test's values from reaching
 * the next. The tables pair an account's membership in the streak and sound tests with the answer
 * in the file and the flags expected.
 */
#include "app/LaunchConfig.h"

#include "core/Singleton.h"
#include "platform/RemoteConfig.h"
#include "support/Await.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace dayloom {
namespace {

class LaunchConfigTest : public test::AppTest {
protected:
    void TearDown() override
    {
        ConfigFile::reload();
        RemoteConfig::reset();
        Singleton::reset();
        AppTest::TearDown();
    }
    // Writes the configuration file and reads this launch's flags for the account.
    const Singleton &launch(const QByteArray &json, const Account &account)
    {
        QFile f(QDir(dataDir()).filePath("remote-config.json"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(json);
        f.close();
        // The file is written before the reload, and the Singleton is reset before readFlags, so
        // every case starts only from its own file.
        ConfigFile::reload();
        RemoteConfig::reset();
        Singleton::reset();
        test::await(FirebaseRemoteConfigService::setupFirebaseRemoteConfig());
        LaunchConfig::readFlags(account);
        return Singleton::instance();
    }
};

// Builds an empty account that is or is not in the streak test and the sound-after-step test.
Account taking(bool streakTest, bool kachingTest)
{
    Account a = Account::empty();
    a.testStreakFeature2 = streakTest;
    a.testKachingAfterStep = kachingTest;
    return a;
}

TEST_F(LaunchConfigTest, TheStreakAndSoundFlagsFollowTheAccountsTests)
{
    // Outside the streak test the streak is on whatever the file says; inside it only the "test"
    // variant turns it on. The sound plays only for accounts in its test whose variant is exactly
    // "test", so "Test" misses.
    const struct {
        const char *name;
        const char *json;
        bool streakTest, kachingTest;
        bool streak, kaching;
    } cases[] = {
        {"outside the streak test: on whatever the service says", R"({"featureFlags": {"streak-feature": "control"}})",
         false, false, true, false},
        {"outside, no answer", "{}", false, false, true, false},
        {"in the streak test, variant test", R"({"featureFlags": {"streak-feature": "test"}})", true, false, true, false},
        {"in the streak test, variant control", R"({"featureFlags": {"streak-feature": "control"}})", true, false,
         false, false},
        {"in the streak test, no answer", "{}", true, false, false, false},
        {"in the sound test, variant test", R"({"featureFlags": {"play-kaching-after-step": "test"}})", false, true,
         true, true},
        {"in the sound test, variant control", R"({"featureFlags": {"play-kaching-after-step": "control"}})", false,
         true, true, false},
        {"outside the sound test", R"({"featureFlags": {"play-kaching-after-step": "test"}})", false, false, true,
         false},
        {"the variant compared exactly", R"({"featureFlags": {"play-kaching-after-step": "Test"}})", false, true, true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Singleton &s = launch(c.json, taking(c.streakTest, c.kachingTest));
        EXPECT_EQ(s.streakFeature, c.streak);
        EXPECT_EQ(s.playKachingAfterStep, c.kaching);
    }
}

TEST_F(LaunchConfigTest, RemoteValuesVariantsAndEnabledFlags)
{
    // Each flag is given an enabling value: the string "true" for the remote value, the "test"
    // variant, a boolean true, and for the study banner any variant at all.
    const Singleton &on = launch(R"({
        "remoteConfig": {"onboarding_rating_prompt": "true"},
        "featureFlags": {"step-creation-library": "test", "context-prompt": "test", "show-prereminder": "test",
                         "show-quorrel-banner": true, "study-banner": "some-variant"}})",
                                 taking(false, false));
    EXPECT_TRUE(on.onboardingRatingPrompt);
    EXPECT_TRUE(on.stepCreationLibrary);
    EXPECT_TRUE(on.contextPrompt);
    EXPECT_TRUE(on.showPrereminder);
    EXPECT_TRUE(on.showQuorrelBanner);
    EXPECT_TRUE(on.studyBanner);

    // Every flag misses here: "TRUE", "control", a bare true for a variant flag, false, or no
    // entry at all.
    const Singleton &off = launch(R"({
        "remoteConfig": {"onboarding_rating_prompt": "TRUE"},
        "featureFlags": {"step-creation-library": "control", "context-prompt": true, "show-quorrel-banner": false}})",
                                  taking(false, false));
    EXPECT_FALSE(off.onboardingRatingPrompt); // another case is not "true"
    EXPECT_FALSE(off.stepCreationLibrary);
    EXPECT_FALSE(off.contextPrompt); // enabled without a variant is not the test variant
    EXPECT_FALSE(off.showPrereminder);
    EXPECT_FALSE(off.showQuorrelBanner);
    EXPECT_FALSE(off.studyBanner);
}

TEST_F(LaunchConfigTest, SetUpUsesTheFetchLimitsAndTheInAppDefault)
{
    // An empty file still gives a one-minute fetch timeout, a ten-hour minimum fetch interval, an
    // activated config and the in-app default for showAutomation.
    launch("{}", taking(false, false));
    const RemoteConfig &config = RemoteConfig::instance();
    EXPECT_EQ(config.configSettings().fetchTimeout, std::chrono::minutes(1));
    EXPECT_EQ(config.configSettings().minimumFetchInterval, std::chrono::hours(10));
    EXPECT_TRUE(config.isActivated());
    EXPECT_EQ(config.getString("showAutomation"), "false");
}

} // namespace
} // namespace dayloom
