/*
 * Converts the account record between the store's ValueMap form and the Account class, and builds
 * the two accounts made without a stored document. fromMap reads each key with the decode helpers,
 * mostly passing the class's own default. The check-in and login lists go through readMoments
 * instead, so one bad element does not lose the whole record. toMap writes the fields back under
 * the same key names. empty and newAccount start from the class defaults and override only the
 * fields each one sets.
 */
#include "Account.h"

#include "Decode.h"

#include "core/Log.h"

namespace dayloom {

namespace {

// Reads a list of store timestamps as local date-times; on a bad value prints
// the error and keeps what was read before it.
std::vector<LocalDateTime> readMoments(const ValueMap &map, const QString &key)
{
    std::vector<LocalDateTime> out;
    const Value &v = map.value(key);
    // A null value gives an empty list without logging.
    if (v.isNull())
        return out;
    // The try wraps the whole loop, so a bad element ends reading there while the elements already
    // pushed stay in out. For example, if "checkIns" holds two timestamps and then a number, the
    // result holds two moments and the logged error names "checkIns[2]".
    try {
        // A value that is not a list at all gives an empty list after logging.
        if (!v.isList())
            decode::fail(key, QStringLiteral("List<Timestamp>"), v);
        const ValueList &list = v.toList();
        out.reserve(list.size());
        for (qsizetype i = 0; i < static_cast<qsizetype>(list.size()); ++i) {
            if (!list[i].isTimestamp())
                decode::fail(QStringLiteral("%1[%2]").arg(key).arg(i), QStringLiteral("Timestamp"), list[i]);
            // Store timestamps are converted to the device's local time as they are read.
            out.push_back(list[i].toTimestamp().toLocal());
        }
    } catch (const DecodeError &e) {
        Log::print(e.message());
    }
    return out;
}

} // namespace

// Unlike readMoments, the decode helpers are not wrapped in a try here. Whatever they throw
// reaches the caller, and no Account is returned.
Account Account::fromMap(const ValueMap &m)
{
    using namespace decode;
    Account a;
    a.checkIns = readMoments(m, QStringLiteral("checkIns"));
    a.logins = readMoments(m, QStringLiteral("logins"));
    a.email = optionalText(m, QStringLiteral("email"));
    a.name = optionalText(m, QStringLiteral("name"));
    a.creationDate = timestamp(m, QStringLiteral("creationDate"));
    a.lastLogin = timestamp(m, QStringLiteral("lastLogin"));
    a.launchCount = integerOr(m, QStringLiteral("launchCount"), 10);
    a.onboardingStep = integerOr(m, QStringLiteral("onboardingStep"), 4);
    a.sawStreakScreenOnboarding = flagOr(m, QStringLiteral("sawStreakScreenOnboarding"), true);
    a.acceptedDisclaimer = flagOr(m, QStringLiteral("acceptedDisclaimer"), false);
    a.showAccountabilityStreak = flagOr(m, QStringLiteral("showAccountabilityStreak"), true);
    a.testStreakFeature2 = flagOr(m, QStringLiteral("testStreakFeature2"), false);
    a.testKachingAfterStep = flagOr(m, QStringLiteral("testKachingAfterStep"), false);
    a.keepAwakeDuringRoutine = flagOr(m, QStringLiteral("keepAwakeDuringRoutine"), true);
    a.playBackgroundMusic = flagOr(m, QStringLiteral("playBackgroundMusic"), false);
    a.routineAlarm = flagOr(m, QStringLiteral("routineAlarm"), false);
    a.taskAlarm = flagOr(m, QStringLiteral("taskAlarm"), false);
    a.showSetAlarmPopup = flagOr(m, QStringLiteral("showSetAlarmPopup"), false);
    a.hourFormat = optionalText(m, QStringLiteral("hourFormat"));
    a.showTapOnRoutineGuide = flagOr(m, QStringLiteral("showTapOnRoutineGuide"), true);
    a.showCompleteRoutineGuide = flagOr(m, QStringLiteral("showCompleteRoutineGuide"), false);
    a.tappedOnWriteReview = optionalFlag(m, QStringLiteral("tappedOnWriteReview"));
    a.showedRatingPopup = flagOr(m, QStringLiteral("showedRatingPopup"), false);
    a.lastReviewAsk = optionalTimestamp(m, QStringLiteral("lastReviewAsk"));
    a.routineStarts = integerOr(m, QStringLiteral("routineStarts"), 0);
    a.coreFeatureUsed = integerOr(m, QStringLiteral("coreFeatureUsed"), 0);
    a.referLink = optionalText(m, QStringLiteral("referLink"));
    a.communityPopupTime = optionalTimestamp(m, QStringLiteral("communityPopupTime"));
    a.communityEmail = optionalText(m, QStringLiteral("communityEmail"));
    a.communityTimestamp = optionalTimestamp(m, QStringLiteral("communityTimestamp"));
    a.studyConsentGivenAt = optionalTimestamp(m, QStringLiteral("studyConsentGivenAt"));
    a.mainProblem = optionalText(m, QStringLiteral("mainProblem"));
    // value_or makes tags always hold a list after decoding, an empty one when optionalList gives
    // none. As a result, toMap writes a list rather than null for decoded accounts.
    a.tags = optionalList(m, QStringLiteral("tags")).value_or(ValueList {});
    a.showWidgetBanner = flagOr(m, QStringLiteral("showWidgetBanner"), true);
    a.canSeePmfSurvey = flagOr(m, QStringLiteral("canSeePmfSurvey"), true);
    // flagOr's default of true is stored into an optional, so after fromMap these two banner
    // fields always hold a value, though the class leaves them empty by default.
    a.showProcrastinationGuideBanner = flagOr(m, QStringLiteral("showProcrastinationGuideBanner"), true);
    a.vortelleBanner = flagOr(m, QStringLiteral("vortelleBanner"), true);
    return a;
}

// Builds the map in one expression. orNull turns each empty optional into a null value, so every
// listed key is written even when its field is empty.
ValueMap Account::toMap() const
{
    using decode::orNull;
    return ValueMap {
        {QStringLiteral("email"), orNull(email)},
        {QStringLiteral("name"), orNull(name)},
        {QStringLiteral("creationDate"), creationDate},
        {QStringLiteral("lastLogin"), lastLogin},
        {QStringLiteral("launchCount"), launchCount},
        {QStringLiteral("onboardingStep"), onboardingStep},
        {QStringLiteral("sawStreakScreenOnboarding"), sawStreakScreenOnboarding},
        {QStringLiteral("acceptedDisclaimer"), acceptedDisclaimer},
        {QStringLiteral("checkIns"), decode::valueList(checkIns)},
        {QStringLiteral("logins"), decode::valueList(logins)},
        {QStringLiteral("showAccountabilityStreak"), showAccountabilityStreak},
        {QStringLiteral("testStreakFeature2"), testStreakFeature2},
        {QStringLiteral("testKachingAfterStep"), testKachingAfterStep},
        {QStringLiteral("keepAwakeDuringRoutine"), keepAwakeDuringRoutine},
        {QStringLiteral("playBackgroundMusic"), playBackgroundMusic},
        {QStringLiteral("routineAlarm"), routineAlarm},
        {QStringLiteral("showSetAlarmPopup"), showSetAlarmPopup},
        {QStringLiteral("hourFormat"), orNull(hourFormat)},
        {QStringLiteral("showTapOnRoutineGuide"), showTapOnRoutineGuide},
        {QStringLiteral("showCompleteRoutineGuide"), showCompleteRoutineGuide},
        {QStringLiteral("tappedOnWriteReview"), orNull(tappedOnWriteReview)},
        {QStringLiteral("showedRatingPopup"), showedRatingPopup},
        {QStringLiteral("lastReviewAsk"), orNull(lastReviewAsk)},
        {QStringLiteral("routineStarts"), routineStarts},
        {QStringLiteral("coreFeatureUsed"), coreFeatureUsed},
        {QStringLiteral("referLink"), orNull(referLink)},
        {QStringLiteral("communityPopupTime"), orNull(communityPopupTime)},
        {QStringLiteral("communityEmail"), orNull(communityEmail)},
        {QStringLiteral("communityTimestamp"), orNull(communityTimestamp)},
        {QStringLiteral("studyConsentGivenAt"), orNull(studyConsentGivenAt)},
        {QStringLiteral("mainProblem"), orNull(mainProblem)},
        {QStringLiteral("tags"), orNull(tags)},
        {QStringLiteral("showWidgetBanner"), showWidgetBanner},
        {QStringLiteral("canSeePmfSurvey"), canSeePmfSurvey},
        {QStringLiteral("showProcrastinationGuideBanner"), orNull(showProcrastinationGuideBanner)},
        {QStringLiteral("vortelleBanner"), orNull(vortelleBanner)},
    };
}

Account Account::empty()
{
    Account a;
    // Both dates are set to Timestamp {0, 0} rather than to the current time.
    a.creationDate = Timestamp {0, 0};
    a.lastLogin = Timestamp {0, 0};
    // Compared with the class defaults, this record turns the tap guide off and sets
    // tappedOnWriteReview, showedRatingPopup and testStreakFeature2 to true.
    a.showTapOnRoutineGuide = false;
    a.tappedOnWriteReview = true;
    a.showedRatingPopup = true;
    a.testStreakFeature2 = true;
    return a;
}

// Both dates come from the same now, converted to a store timestamp. launchCount and
// onboardingStep restart at 0 instead of the class defaults of 10 and 4, which fromMap also passes
// for missing keys. Fields not set here, such as acceptedDisclaimer and keepAwakeDuringRoutine,
// keep their class defaults of false and true.
Account Account::newAccount(const LocalDateTime &now, const QString &referLink)
{
    Account a;
    a.creationDate = Timestamp::fromLocal(now);
    a.lastLogin = Timestamp::fromLocal(now);
    a.launchCount = 0;
    a.onboardingStep = 0;
    a.sawStreakScreenOnboarding = false;
    a.testStreakFeature2 = true;
    a.testKachingAfterStep = true;
    a.showSetAlarmPopup = true;
    a.showCompleteRoutineGuide = true;
    // Set to false rather than left empty, so toMap writes false instead of null for a new
    // account.
    a.tappedOnWriteReview = false;
    a.referLink = referLink;
    return a;
}

} // namespace dayloom
