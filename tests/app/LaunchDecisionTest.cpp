/*
 * Tests the launch decision: what happens to a run saved when the app was interrupted, how each
 * launch updates the account and the shared settings, and which route the launch ends on. Each
 * test signs in with chosen account fields, stores data, calls decide() and then reads the route
 * names, the boxes, the stored documents and the log. A parameterised suite sweeps the saved-run
 * timing thresholds; other tests loop over small case tables under SCOPED_TRACE so that a failing
 * row is named. Where a screen may be missing from the build, the expectations branch on
 * Navigator::hasScreen.
 */
#include "LaunchTest.h"

#include "core/Log.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/ContinueRoutineScreenState.h"

#include <QRegularExpression>

namespace dayloom {
namespace {

using test::LaunchTest;

// ---- the interrupted run ------------------------------------------------------

struct SavedRunCase {
    const char *name;
    int minutesPast;      // from the planned end to now
    bool routineKept;     // false: the routine was deleted since
    // False clears the completion stats box right after saving, so the run is left without a
    // record.
    bool statsSaved;
    const char *top;      // the route on top of home afterwards ("" for home alone)
    // Whether the active run box and the stats box are still filled afterwards, and whether a
    // cancelled completion is written to the routine's stats.
    bool runBoxKept, statsBoxKept, cancelledWritten;
};

// Up to 19 minutes past the planned end the run resumes; from 20 to 119 minutes it is offered to
// continue; at 120 it is given up, with both boxes cleared and a cancelled completion written only
// when a stats record exists. A deleted routine leaves home alone, clears the run box and keeps
// the stats box.
const SavedRunCase kSavedRuns[] = {
    {"killed mid-run (end still ahead)", -30, true, true, "Complete Routine", true, true, false},
    {"19 minutes past", 19, true, true, "Complete Routine", true, true, false},
    {"20 minutes past", 20, true, true, "Continue Routine", true, true, false},
    {"119 minutes past", 119, true, true, "Continue Routine", true, true, false},
    {"120 minutes past", 120, true, true, "", false, false, true},
    {"120 minutes past without a record", 120, true, false, "", false, false, false},
    {"routine deleted since", 19, false, true, "", false, true, false},
};

class SavedRunTest : public LaunchTest, public ::testing::WithParamInterface<SavedRunCase> {};

TEST_P(SavedRunTest, ResumedOfferedOrGivenUp)
{
    const SavedRunCase &c = GetParam();
    signedIn();
    Routine morning = routine("Morning", 3);
    run(Database::createRoutine(morning, false));
    // A deleted routine is modelled by saving the run under an id that no routine has.
    const QString runId = c.routineKept ? *morning.id : QStringLiteral("gone");
    CompletionStats stats;
    stats.start = Timestamp::fromLocal(Clock::now().addMinutes(-60));
    // Two of the three steps were left to run.
    const StepList left {(*morning.steps)[1], (*morning.steps)[2]};
    // The planned end, the sixth argument, lies minutesPast minutes before now: -30 puts it half
    // an hour ahead, 120 puts it two hours behind.
    ActiveRunStore::save(runId, "s2", left, Clock::now().addMinutes(-c.minutesPast - 5), 42,
                         Clock::now().addMinutes(-c.minutesPast), stats);
    if (!c.statsSaved)
        ActiveRunStore::clearStats();

    decide();

    // An empty top means home alone.
    const QStringList expected = QString(c.top).isEmpty() ? QStringList {"Home"} : QStringList {"Home", c.top};
    EXPECT_EQ(routes(), expected);
    EXPECT_EQ(BoxStore::instance().box(ActiveRunStore::kActiveRoutineBox).isEmpty(), !c.runBoxKept);
    EXPECT_EQ(BoxStore::instance().box(ActiveRunStore::kCompletionStatsBox).isEmpty(), !c.statsBoxKept);
    const Value completions = data("users/" + uid + "/stats/" + *morning.id).value("completions");
    // A missing completions field counts as nothing written.
    const ValueList written = completions.isList() ? completions.toList() : ValueList {};
    EXPECT_EQ(written.size(), c.cancelledWritten ? 1 : 0);
    if (c.cancelledWritten)
        EXPECT_EQ(written.at(0).toMap().value("wasCancelled"), Value(true));
    if (QString(c.top) == CompleteRoutineScreenState::kRouteName) {
        auto *screen = qobject_cast<CompleteRoutineScreenState *>(topState());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->routine().id, morning.id);
        EXPECT_EQ(screen->stepCount(), 2); // the saved steps, not the routine's three
        EXPECT_EQ(screen->currentIndex(), 1); // at the step left off
    }
    if (c.top != QString()) // the routine the screen shows is the selected one
        EXPECT_EQ(SelectRoutineProvider::current().routine->id, morning.id);
}

INSTANTIATE_TEST_SUITE_P(Launch, SavedRunTest, ::testing::ValuesIn(kSavedRuns),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore, e.g. "19 minutes past"
                             // becomes "19_minutes_past".
                             QString n = QString::fromLatin1(info.param.name);
                             n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                             return n.toStdString();
                         });

TEST_F(LaunchTest, SavedStepsThatAreMissingOrUnreadableResumeWithTheRoutinesOwn)
{
    signedIn();
    Routine morning = routine("Morning", 3);
    run(Database::createRoutine(morning, false));
    // The first case has no steps key at all; the second has a list holding a number, which cannot
    // be read as steps.
    for (const Value &steps : {Value(), Value(ValueList {Value(std::int64_t(7))})}) {
        SCOPED_TRACE(steps.debugString().toStdString());
        ActiveRunStore::save(*morning.id, "s0", {}, Clock::now(), 0, Clock::now().addMinutes(10), CompletionStats {});
        Box &box = BoxStore::instance().box(ActiveRunStore::kActiveRoutineBox);
        if (steps.isNull())
            box.remove("steps");
        else
            box.put("steps", steps);
        Log::Capture log;
        decide();
        auto *screen = qobject_cast<CompleteRoutineScreenState *>(topState());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->stepCount(), 3);
        // Only the unreadable list logs an error; a missing one falls back to the routine's steps
        // without an error.
        EXPECT_EQ(log.containsPrefix("error while loading saved steps"), !steps.isNull());
    }
}

TEST_F(LaunchTest, AMistypedSavedRunIsPrintedAndCleared)
{
    signedIn();
    Routine morning = routine("Morning", 2);
    run(Database::createRoutine(morning, false));
    ActiveRunStore::save(*morning.id, "s0", {}, Clock::now(), 0, Clock::now(), CompletionStats {});
    // Stores a string under stepTime where the run box expects a time.
    BoxStore::instance().box(ActiveRunStore::kActiveRoutineBox).put("stepTime", QStringLiteral("a while"));
    Log::Capture log;
    decide();
    EXPECT_EQ(routes(), QStringList {"Home"});
    EXPECT_TRUE(BoxStore::instance().box(ActiveRunStore::kActiveRoutineBox).isEmpty());
    // The error names the box; on failure the captured log lines are printed.
    EXPECT_TRUE(log.containsPrefix("box \"activeRoutine\"")) << log.lines().join('\n').toStdString();
}

// ---- the account's launch bookkeeping -------------------------------------------

TEST_F(LaunchTest, CheckInsCountOncePerAppDay)
{
    // The account last logged in and checked in at noon on the 5th.
    const LocalDateTime yesterday = at(2024, 3, 5, 12);
    signedIn({{"lastLogin", Timestamp::fromLocal(yesterday)},
              {"checkIns", ValueList {Timestamp::fromLocal(yesterday)}},
              {"testStreakFeature2", false}});
    const struct {
        LocalDateTime now;
        std::size_t checkIns;
        bool planned;
    } launches[] = {
        {at(2024, 3, 6, 3, 30), 1, false}, // still the 5th's app day
        {at(2024, 3, 6, 4, 30), 2, true},  // a new app day
        {at(2024, 3, 6, 22, 0), 2, false}, // the same one again
    };
    for (const auto &l : launches) {
        SCOPED_TRACE(l.now.toIso().toStdString());
        Clock::setFixed(l.now);
        // Streak reminders from the previous pass are cancelled, so each pass sees only what its
        // own launch planned.
        center().cancelSchedulesByChannel(NotificationService::kStreakChannel);
        Log::Capture log;
        decide();
        const Account a = account();
        EXPECT_EQ(a.checkIns.size(), l.checkIns);
        EXPECT_EQ(log.contains("updating reminder schedule"), l.planned);
        bool streakReminders = false;
        for (const auto &n : center().listScheduled())
            streakReminders |= n.content.channelKey == QLatin1String(NotificationService::kStreakChannel);
        EXPECT_EQ(streakReminders, l.planned);
    }
    // The 22:00 launch leaves lastLogin at the time of the 04:30 launch.
    EXPECT_EQ(account().lastLogin, Timestamp::fromLocal(at(2024, 3, 6, 4, 30)));
}

TEST_F(LaunchTest, StreakRemindersNeedTheFeatureAndTheAccountsChoice)
{
    const struct {
        bool inStreakTest; // in the test without the variant: the feature is off
        bool showStreak;
        bool planned;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.inStreakTest << c.showStreak);
        signedIn({{"checkIns", ValueList {}},
                  {"testStreakFeature2", c.inStreakTest},
                  {"showAccountabilityStreak", c.showStreak}});
        Log::Capture log;
        decide();
        EXPECT_EQ(account().checkIns.size(), 1u); // an empty history always checks in
        EXPECT_EQ(log.contains("updating reminder schedule"), c.planned);
    }
}

TEST_F(LaunchTest, EachLaunchIsCountedAndTheHourFormatFollowsTheAccount)
{
    const struct {
        std::optional<QString> stored;
        bool twentyFour;
    } cases[] = {{QString("HH:mm"), true}, {QString("h:mm a"), false}, {QString("H:mm"), false}};
    signedIn({{"launchCount", std::int64_t(2)}});
    // launchCount starts at 2, and each decide raises it by one: 3, 4, then 5.
    std::int64_t count = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored->toStdString());
        store().merge(DocPath::parse("users/" + uid), {{"hourFormat", *c.stored}});
        // The Singleton is reset so each case's hour format comes only from the account.
        Singleton::reset();
        decide();
        // Only "HH:mm" gives 24-hour time here, so "H:mm" formats 19:05 as 7:05 PM.
        EXPECT_EQ(Singleton::instance().hourFormat.is24Hour(), c.twentyFour);
        EXPECT_EQ(Singleton::instance().hourFormat.format(19, 5), c.twentyFour ? "19:05" : "7:05 PM");
        EXPECT_EQ(account().launchCount, ++count);
    }
}

TEST_F(LaunchTest, TheStudyConsentIsCopiedForTheStudyEvents)
{
    const LocalDateTime consent = at(2024, 3, 1, 9, 30);
    signedIn({{"studyConsentGivenAt", Timestamp::fromLocal(consent)}});
    decide();
    EXPECT_EQ(Singleton::instance().studyConsentGivenAt, consent);
    // An account without consent leaves nothing of an earlier copy.
    store().merge(DocPath::parse("users/" + uid), {{"studyConsentGivenAt", Value()}});
    decide();
    EXPECT_FALSE(Singleton::instance().studyConsentGivenAt.has_value());
}

TEST(LaunchRules, WithoutAStoredFormatTheLocaleDecides)
{
    const struct {
        const char *locale;
        bool twentyFour;
    } cases[] = {{"en_US", false}, {"en_GB", false}, {"en", false}, {"de_DE", true}, {"C", true}, {"", true}};
    for (const auto &c : cases)
        EXPECT_EQ(LaunchDecision::hourFormatFor(std::nullopt, c.locale).is24Hour(), c.twentyFour) << c.locale;
    // A stored format wins over the locale either way, and "HH:mm a" is not taken as 24-hour.
    EXPECT_TRUE(LaunchDecision::hourFormatFor(QString("HH:mm"), "en_US").is24Hour());
    EXPECT_FALSE(LaunchDecision::hourFormatFor(QString("HH:mm a"), "de_DE").is24Hour());
}

TEST_F(LaunchTest, APendingReferralIsSentOnceAndAnEmptyCodeIsKept)
{
    signedIn();
    Box &referral = BoxStore::instance().box("referral");
    // An empty code is left in the box and is not sent.
    referral.put("code", QStringLiteral(""));
    decide();
    EXPECT_TRUE(referral.containsKey("code"));

    // A real code is sent, which adds this user to the inviter's referrals document and empties
    // the box.
    referral.put("code", QStringLiteral("inviter"));
    decide();
    EXPECT_TRUE(referral.isEmpty());
    EXPECT_EQ(data("referrals/inviter").value("referrals"), Value(ValueList {uid}));
}

TEST_F(LaunchTest, TheNewsletterPopUpFromTheSixthLaunch)
{
    const struct {
        std::int64_t launchCount;
        bool popupSeen, joined;
        bool shows;
    } cases[] = {{4, false, false, false}, {5, false, false, true}, {9, true, false, false}, {9, false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.launchCount << c.popupSeen << c.joined);
        ValueMap changes {{"launchCount", c.launchCount}};
        changes.insert("communityPopupTime", c.popupSeen ? Value(Timestamp::fromLocal(Clock::now())) : Value());
        changes.insert("communityEmail", c.joined ? Value(QStringLiteral("a@b.c")) : Value());
        signedIn(changes);
        EXPECT_EQ(LaunchDecision::showsNewsletterPopup(account()), c.shows);
        decide();
        const bool pushed = c.shows && Navigator::hasScreen(LaunchDecision::kNewsletterScreen);
        EXPECT_EQ(routes(), pushed ? QStringList({"Home", "Newsletter"}) : QStringList {"Home"});
        if (pushed)
            EXPECT_EQ(topProps().value("isPopup"), QVariant(true));
    }
}

TEST_F(LaunchTest, RemindersAreResynchronised)
{
    signedIn();
    Routine morning = routine("Morning", 2, {"Wednesday"});
    morning.startTime = Timestamp::fromLocal(at(2024, 1, 1, 7, 30));
    run(Database::createRoutine(morning, false));
    // True when any scheduled notification is on the routine channel.
    const auto planned = [&] {
        bool reminder = false;
        for (const auto &n : center().listScheduled())
            reminder |= n.content.channelKey == QLatin1String(NotificationService::kRoutineChannel);
        return reminder;
    };
    center().cancelAll();
    decide();
    EXPECT_TRUE(planned());

    // Started by the app, the re-synchronisation waits for the first screen to be drawn.
    center().cancelAll();
    // Holds deferred start work back until runDeferred below, and only after that are the
    // reminders planned.
    StartSequence::holdUntilFirstScreen();
    decide();
    EXPECT_EQ(nav->routeNames(), QStringList({"Home"}));
    EXPECT_FALSE(planned());
    StartSequence::runDeferred();
    deliver();
    EXPECT_TRUE(planned());
}

// ---- where the launch ends ------------------------------------------------------

TEST_F(LaunchTest, TheOnboardingStepChoosesTheScreen)
{
    // The routes expected for the guide and quiz onboarding steps.
    const QString guide = orHome(LaunchDecision::kGuideScreen, LaunchDecision::kGuideRoute);
    const QString quiz = orHome(LaunchDecision::kQuizScreen, LaunchDecision::kQuizRoute);
    const struct {
        std::int64_t step;
        bool saw;
        bool streakTest; // in the streak test without its variant: the feature is off
        QString route;
    } cases[] = {{1, false, false, guide}, {0, true, false, quiz},    {2, false, false, "Streak"},
                 {2, true, false, "Home"}, {2, false, true, "Home"},  {3, false, false, "Home"},
                 {-1, false, false, "Home"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << c.saw << c.streakTest);
        signedIn({{"onboardingStep", c.step}, {"sawStreakScreenOnboarding", c.saw}, {"testStreakFeature2", c.streakTest}});
        decide();
        EXPECT_EQ(routes(), QStringList {c.route});
        if (c.route == "Streak") {
            EXPECT_EQ(topProps().value("onboarding"), QVariant(true));
            // Showing the streak screen during onboarding marks it seen on the account.
            EXPECT_TRUE(account().sawStreakScreenOnboarding);
        }
    }
}

TEST_F(LaunchTest, ARoutineNamedByTheLaunchingNotificationOpensAboveHome)
{
    signedIn();
    Routine evening = routine("Evening", 2, {"Tuesday"});
    run(Database::createRoutine(evening, false));
    ReceivedAction action;
    // The launch action names one of the Evening routine's reminders through its notification id.
    action.id = NotificationService::reminderId(evening.notificationId, 2);
    action.channelKey = NotificationService::kRoutineChannel;
    center().setLaunchAction(action);
    decide();
    const bool opens = Navigator::hasScreen(LaunchDecision::kRoutineScreen);
    EXPECT_EQ(routes(), opens ? QStringList({"Home", "Routine"}) : QStringList {"Home"});
    if (opens)
        EXPECT_EQ(topProps().value("routineId"), QVariant(*evening.id));
    // The routine is selected even when the routine screen is missing from the build.
    ASSERT_TRUE(SelectRoutineProvider::current().routine);
    EXPECT_EQ(SelectRoutineProvider::current().routine->id, evening.id);
    EXPECT_FALSE(center().takeLaunchAction()); // handed out once
}

TEST_F(LaunchTest, WithoutAnAccountTheStartFlowOpens)
{
    // The expectation depends on whether the start screen exists in this build.
    const bool hasStart = Navigator::hasScreen(LaunchDecision::kStartScreen);
    decide(); // nobody signed in
    if (hasStart) {
        EXPECT_EQ(routes(), QStringList {"Start"});
        EXPECT_FALSE(auth().currentUser());
    } else {
        // Until the start screen is built, the anonymous account it would make.
        ASSERT_TRUE(auth().currentUser());
        EXPECT_TRUE(auth().currentUser()->isAnonymous);
        EXPECT_EQ(account().onboardingStep, 0);
        EXPECT_EQ(routes(), QStringList {orHome(LaunchDecision::kQuizScreen, LaunchDecision::kQuizRoute)});
    }
}

TEST_F(LaunchTest, AnUnreadableAccountEndsInTheStartFlow)
{
    // A string where launchCount expects a number makes the account unreadable.
    signedIn({{"launchCount", QStringLiteral("many")}});
    Log::Capture log;
    decide();
    EXPECT_TRUE(log.containsPrefix("error during splash ")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(routes(), QStringList {orHome(LaunchDecision::kStartScreen, LaunchDecision::kStartRoute)});
}

} // namespace
} // namespace dayloom
