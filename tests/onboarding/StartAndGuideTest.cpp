/*
 * Tests the start screen state and the routine guide. Getting started signs in anonymously,
 * creates the account at onboarding step 0, records the install referrer for the new user and
 * replaces the stack with the splash. loading is raised for the whole run, and a repeated call is
 * refused. The link actions go through a replaceable URL opener and the navigator. The guide works
 * out today's app day and writes onboarding step 1.
 */
#include "OnboardingTest.h"

#include "core/Settings.h"
#include "onboarding/CreateRoutineGuideState.h"
#include "onboarding/StartScreenState.h"
#include "platform/Attribution.h"
#include "platform/UrlLauncher.h"

#include <gtest/gtest.h>

using namespace dayloom;

namespace {

class StartScreenTest : public test::OnboardingTest {};

TEST_F(StartScreenTest, GetStartedCreatesAnAnonymousAccountAndHandsOverToTheSplash)
{
    // This override is what gets recorded as the referrer. It is cleared at the end so it does not
    // carry into other tests.
    Settings::set("installReferrer", "deb-package");
    StartScreenState start;
    QList<bool> loading;
    // Recording every change shows that loading switched exactly twice, first to true and then to
    // false.
    QObject::connect(&start, &StartScreenState::loadingChanged, [&] { loading << start.loading(); });
    Log::Capture log;
    auto first = start.getStarted();
    EXPECT_TRUE(start.loading()); // the overlay is up before the first wait
    // A second tap while the first runs does nothing.
    EXPECT_FALSE(run(start.getStarted()));
    EXPECT_TRUE(run(std::move(first)));
    deliver();

    ASSERT_TRUE(auth().currentUser());
    EXPECT_TRUE(auth().currentUser()->isAnonymous);
    EXPECT_EQ(account().value("onboardingStep").toInt(), 0);
    EXPECT_TRUE(log.contains("received user cred"));
    EXPECT_EQ(nav->routeNames(), QStringList({"Splash"}));
    EXPECT_EQ(loading, QList<bool>({true, false}));
    // The new user's install source went to the attribution record.
    const ValueList attribution = Attribution::entries();
    ASSERT_EQ(attribution.size(), 1u);
    const ValueMap reported = attribution[0].toMap();
    EXPECT_EQ(reported.value("kind").toString(), "installReferrer");
    EXPECT_EQ(reported.value("values").toMap().value("userId").toString(), auth().currentUser()->uid);
    EXPECT_EQ(reported.value("values").toMap().value("referrer").toString(), "deb-package");
    Settings::clearOverrides();
}

TEST_F(StartScreenTest, LinksOpenTheConfiguredAddresses)
{
    QList<QUrl> opened;
    // The test opener only collects URLs and reports success. It is removed at the end.
    UrlLauncher::setOpener([&](const QUrl &u) {
        opened << u;
        return true;
    });
    Settings::set("termsUrl", "https://example.org/terms");
    Settings::set("privacyPolicyUrl", "https://example.org/privacy");
    StartScreenState start;
    start.openTerms();
    start.openPrivacyPolicy();
    // The cloud login opens no URL; it pushes the Signup route instead.
    start.loginFromCloud();
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.org/terms"), QUrl("https://example.org/privacy")}));
    EXPECT_EQ(nav->routeNames(), QStringList({"/", "Signup"}));
    UrlLauncher::setOpener({});
    Settings::clearOverrides();
}

class GuideTest : public test::OnboardingTest {};

TEST_F(GuideTest, MarksTodaysAppDayAndRecordsStepOne)
{
    signUp();
    const struct {
        int day, hour;
        const char *name;
        int weekday;
    } cases[] = {{5, 2, "Mon", 1}, {5, 4, "Tue", 2}, {10, 23, "Sun", 7}, {11, 3, "Sun", 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the step to 0 for each case shows that each new guide writes step 1 itself.
        run(Database::writeUserData({{"onboardingStep", Value(std::int64_t(0))}}));
        setNow(2024, 3, c.day, c.hour, 0);
        CreateRoutineGuideState guide;
        // Creating the guide starts the step write, and deliver() lets it land.
        deliver();
        EXPECT_EQ(guide.dayName(), c.name);
        EXPECT_EQ(guide.weekday(), c.weekday);
        EXPECT_EQ(account().value("onboardingStep").toInt(), 1);
    }
}

TEST_F(GuideTest, ThePlusOpensTheLibraryOnlyWhenTheBuildHasIt)
{
    CreateRoutineGuideState guide;
    // The expected result depends on whether this build registers that screen.
    const bool hasLibrary = Navigator::hasScreen("OldRoutineLib");
    EXPECT_EQ(guide.openLibrary(), hasLibrary);
    if (hasLibrary) {
        EXPECT_EQ(nav->routeNames(), QStringList({"/", "First Routine Suggestions"}));
        EXPECT_EQ(routeProps(0).value("onboarding").toBool(), true);
    } else {
        EXPECT_EQ(nav->routeNames(), QStringList({"/"}));
    }
}

} // namespace
