/*
 * Tests how Account is decoded from and encoded to a document map. Absent and null keys take
 * defaults, and a bad element in the check-in or login list cuts that list short with one log
 * line. Any other mistyped key throws a DecodeError that names the key. toMap writes exactly the
 * keys of kAllKeys, in that order, and the result survives a round trip through stored().
 * Account::empty() and Account::newAccount are each checked against their own defaults, which
 * differ from the decoder's.
 */
#include "model/Account.h"

#include "core/Log.h"
#include "support/TestSupport.h"

namespace dayloom {
namespace {

class AccountTest : public test::AppTest {};

// The exact key order toMap must produce; taskAlarm is absent because it is never encoded. The
// same list supplies the keys for the all-null document in the defaults test.
const QStringList kAllKeys {
    "email", "name", "creationDate", "lastLogin", "launchCount", "onboardingStep", "sawStreakScreenOnboarding",
    "acceptedDisclaimer", "checkIns", "logins", "showAccountabilityStreak", "testStreakFeature2",
    "testKachingAfterStep", "keepAwakeDuringRoutine", "playBackgroundMusic", "routineAlarm", "showSetAlarmPopup",
    "hourFormat", "showTapOnRoutineGuide", "showCompleteRoutineGuide", "tappedOnWriteReview", "showedRatingPopup",
    "lastReviewAsk", "routineStarts", "coreFeatureUsed", "referLink", "communityPopupTime", "communityEmail",
    "communityTimestamp", "studyConsentGivenAt", "mainProblem", "tags", "showWidgetBanner", "canSeePmfSurvey",
    "showProcrastinationGuideBanner", "vortelleBanner"};

// creationDate and lastLogin are the keys fromMap cannot do without, as the last checks of the
// mistyped-key test show. lastLogin has a non-zero second field, so a decode that dropped that
// field fails the equality check at the end of the defaults test.
ValueMap required() { return {{"creationDate", Timestamp {1000, 0}}, {"lastLogin", Timestamp {2000, 500}}}; }

// The document map as the store hands it back: local date-times become timestamps.
ValueMap stored(const ValueMap &written)
{
    ValueMap out;
    for (const auto &[k, v] : written) {
        if (v.isList()) {
            ValueList l;
            for (const auto &e : v.toList())
                l.push_back(e.isDateTime() ? Value(Timestamp::fromLocal(e.toDateTime())) : e);
            out.insert(k, l);
        } else {
            out.insert(k, v);
        }
    }
    return out;
}

TEST_F(AccountTest, MissingKeysTakeTheirDefaults)
{
    // A null reads like a missing key.
    ValueMap withNulls = required();
    // Every key the document does not yet hold becomes null, so both documents in the loop below
    // must decode to the same defaults.
    for (const QString &k : kAllKeys)
        if (!withNulls.contains(k))
            withNulls.insert(k, nullptr);
    for (const ValueMap &doc : {required(), withNulls}) {
        const Account a = Account::fromMap(doc);
        EXPECT_EQ(a.launchCount, 10);
        EXPECT_EQ(a.onboardingStep, 4);
        EXPECT_TRUE(a.sawStreakScreenOnboarding);
        EXPECT_FALSE(a.acceptedDisclaimer);
        EXPECT_TRUE(a.checkIns.empty() && a.logins.empty());
        EXPECT_TRUE(a.showAccountabilityStreak && a.keepAwakeDuringRoutine && a.showTapOnRoutineGuide);
        // taskAlarm is checked here even though it is not in kAllKeys, so its default comes from
        // the decoder alone.
        EXPECT_FALSE(a.testStreakFeature2 || a.testKachingAfterStep || a.playBackgroundMusic || a.routineAlarm
                     || a.taskAlarm || a.showSetAlarmPopup || a.showCompleteRoutineGuide || a.showedRatingPopup);
        EXPECT_EQ(a.routineStarts, 0);
        EXPECT_EQ(a.coreFeatureUsed, 0);
        EXPECT_EQ(a.tags, ValueList {});
        EXPECT_TRUE(a.showWidgetBanner && a.canSeePmfSurvey);
        EXPECT_EQ(a.showProcrastinationGuideBanner, true);
        EXPECT_EQ(a.vortelleBanner, true);
        // These optional fields are tested through their boolean conversion; each must be empty
        // when its key is missing or null.
        EXPECT_FALSE(a.email || a.name || a.hourFormat || a.tappedOnWriteReview || a.lastReviewAsk || a.referLink
                     || a.communityPopupTime || a.communityEmail || a.communityTimestamp || a.studyConsentGivenAt
                     || a.mainProblem);
        // lastLogin takes no default; it is the value supplied by required().
        EXPECT_EQ(a.lastLogin, (Timestamp {2000, 500}));
    }
    // The placeholder differs from a decoded document here: a missing key gives
    // showTapOnRoutineGuide true, while Account::empty() has it false.
    EXPECT_FALSE(Account::empty().showTapOnRoutineGuide);
}

TEST_F(AccountTest, CheckInListsKeepWhatWasReadBeforeABadElement)
{
    const Timestamp t1 {1709625600, 0}, t3 {1709712000, 0};
    struct Case {
        Value checkIns;
        std::vector<LocalDateTime> expected;
    };
    // Decoding keeps the elements read before the first non-timestamp and drops that element and
    // all after it, so {t1, "x", t3} yields only t1. A bad first element yields nothing, and a
    // value that is not a list yields an empty list.
    const Case cases[] {
        {ValueList {t1, QStringLiteral("x"), t3}, {t1.toLocal()}},
        {ValueList {QStringLiteral("x"), t1}, {}},
        {QStringLiteral("not a list"), {}},
        {ValueList {t1, t3}, {t1.toLocal(), t3.toLocal()}},
    };
    for (const Case &c : cases) {
        for (const char *key : {"checkIns", "logins"}) {
            ValueMap doc = required();
            doc.insert(key, c.checkIns);
            // A non-default launchCount shows that the rest of the account still decodes when the
            // list is bad.
            doc.insert("launchCount", 3);
            Log::Capture log;
            const Account a = Account::fromMap(doc);
            EXPECT_EQ(QString::fromLatin1(key) == "checkIns" ? a.checkIns : a.logins, c.expected)
                << key << " " << c.checkIns.debugString().toStdString();
            EXPECT_EQ(a.launchCount, 3);
            // One log line for each damaged list and none for the clean one, which is the only
            // case with two expected elements.
            EXPECT_EQ(log.lines().size(), c.expected.size() == 2 ? 0 : 1);
        }
    }
}

TEST_F(AccountTest, AnyOtherMistypedKeyFailsTheWholeAccount)
{
    // Each value has the wrong kind for its key. This includes null for the required lastLogin, a
    // local date-time where lastReviewAsk holds a store timestamp, and an integer where
    // tappedOnWriteReview holds a flag.
    const std::vector<std::pair<QString, Value>> cases {
        {"launchCount", QStringLiteral("3")},
        {"onboardingStep", 2.5},
        {"showTapOnRoutineGuide", QStringLiteral("true")},
        {"creationDate", QStringLiteral("2024-01-01")},
        {"lastLogin", nullptr},
        {"email", 4},
        {"tags", QStringLiteral("x")},
        {"lastReviewAsk", LocalDateTime::fromFields(2024, 1, 1)},
        {"tappedOnWriteReview", 1},
        {"vortelleBanner", QStringLiteral("no")},
    };
    for (const auto &[key, bad] : cases) {
        ValueMap doc = required();
        doc.insert(key, bad);
        // fromMap must throw rather than return, and the error message must contain the offending
        // key.
        try {
            Account::fromMap(doc);
            ADD_FAILURE() << key.toStdString() << " decoded";
        } catch (const DecodeError &e) {
            EXPECT_TRUE(e.message().contains(key)) << e.what();
        }
    }
    EXPECT_THROW(Account::fromMap({}), DecodeError);
    EXPECT_THROW(Account::fromMap({{"creationDate", Timestamp {1, 0}}}), DecodeError);
}

TEST_F(AccountTest, EncodesEveryKeyButTaskAlarmAndRoundTrips)
{
    Account a = Account::fromMap(required());
    a.email = QStringLiteral("me@example.test");
    // The microseconds in the first check-in must survive the conversion through stored() and
    // back.
    a.checkIns = {LocalDateTime::fromFields(2024, 3, 4, 9, 0, 0, 123000), LocalDateTime::fromFields(2024, 3, 5, 9)};
    a.logins = {LocalDateTime::fromFields(2024, 3, 5, 9, 5)};
    a.launchCount = 12;
    a.hourFormat = QStringLiteral("HH:mm");
    a.lastReviewAsk = Timestamp {5, 6};
    a.tags = ValueList {QStringLiteral("x"), 1};
    // Set only to show it is lost: taskAlarm is not written, and after the round trip it reads
    // back false.
    a.taskAlarm = true;
    a.vortelleBanner = false;
    const ValueMap map = a.toMap();
    EXPECT_EQ(map.keys(), kAllKeys);
    // toMap writes list elements as local date-times, which is why stored() converts them before
    // they reach fromMap.
    EXPECT_TRUE(map.value("checkIns").toList().front().isDateTime());
    EXPECT_TRUE(map.value("name").isNull());
    // tags on the placeholder encodes as null, not as an empty list.
    EXPECT_TRUE(Account::empty().toMap().value("tags").isNull());

    const Account back = Account::fromMap(stored(map));
    // Re-encoding the decoded account reproduces the first map exactly, so every encoded value
    // reads back without loss.
    EXPECT_EQ(back.toMap(), map);
    EXPECT_FALSE(back.taskAlarm);
    EXPECT_EQ(back.checkIns, a.checkIns);
}

TEST_F(AccountTest, NewAccountAndPlaceholderValues)
{
    const LocalDateTime now = Clock::now();
    const ValueMap created = Account::newAccount(now, QStringLiteral("https://example.test/refer?code=u1")).toMap();
    // A new account starts with launchCount and onboardingStep at 0, not the 10 and 4 the decoder
    // puts in for missing keys. It writes null for tags and for both banner flags, and stores the
    // given link as referLink.
    const ValueMap expected {
        {"email", nullptr}, {"name", nullptr}, {"creationDate", Timestamp::fromLocal(now)},
        {"lastLogin", Timestamp::fromLocal(now)}, {"launchCount", 0}, {"onboardingStep", 0},
        {"sawStreakScreenOnboarding", false}, {"acceptedDisclaimer", false}, {"checkIns", ValueList {}},
        {"logins", ValueList {}}, {"showAccountabilityStreak", true}, {"testStreakFeature2", true},
        {"testKachingAfterStep", true}, {"keepAwakeDuringRoutine", true}, {"playBackgroundMusic", false},
        {"routineAlarm", false}, {"showSetAlarmPopup", true}, {"hourFormat", nullptr},
        {"showTapOnRoutineGuide", true}, {"showCompleteRoutineGuide", true}, {"tappedOnWriteReview", false},
        {"showedRatingPopup", false}, {"lastReviewAsk", nullptr}, {"routineStarts", 0}, {"coreFeatureUsed", 0},
        {"referLink", QStringLiteral("https://example.test/refer?code=u1")}, {"communityPopupTime", nullptr},
        {"communityEmail", nullptr}, {"communityTimestamp", nullptr}, {"studyConsentGivenAt", nullptr},
        {"mainProblem", nullptr}, {"tags", nullptr}, {"showWidgetBanner", true}, {"canSeePmfSurvey", true},
        {"showProcrastinationGuideBanner", nullptr}, {"vortelleBanner", nullptr}};
    EXPECT_EQ(created, expected);
    EXPECT_EQ(created.keys(), kAllKeys);

    const Account p = Account::empty();
    // The placeholder's creationDate is the all-zero timestamp, and its flags follow neither the
    // decoder's defaults nor newAccount's.
    EXPECT_EQ(p.creationDate, (Timestamp {0, 0}));
    EXPECT_EQ(p.launchCount, 10);
    EXPECT_EQ(p.onboardingStep, 4);
    EXPECT_TRUE(p.sawStreakScreenOnboarding && p.testStreakFeature2 && p.showedRatingPopup);
    EXPECT_EQ(p.tappedOnWriteReview, true);
    EXPECT_FALSE(p.testKachingAfterStep || p.showSetAlarmPopup || p.showCompleteRoutineGuide);
    EXPECT_FALSE(p.tags || p.showProcrastinationGuideBanner || p.vortelleBanner || p.referLink);
}

} // namespace
} // namespace dayloom
