#pragma once

#include "core/DecodeError.h"
#include "core/LocalDateTime.h"
#include "core/Timestamp.h"
#include "core/Value.h"

#include <QString>
#include <optional>
#include <vector>

namespace dayloom {

// The per-user settings-and-progress record, the document users/{uid}. Rebuilt
// from the document on every snapshot; changed only through store writes.
class Account {
public:
    std::optional<QString> email;
    std::optional<QString> name;
    Timestamp creationDate;
    Timestamp lastLogin;
    std::int64_t launchCount = 10;
    std::int64_t onboardingStep = 4;
    bool sawStreakScreenOnboarding = true;
    bool acceptedDisclaimer = false;
    std::vector<LocalDateTime> checkIns;
    std::vector<LocalDateTime> logins;
    bool showAccountabilityStreak = true;
    bool testStreakFeature2 = false;
    bool testKachingAfterStep = false;
    bool keepAwakeDuringRoutine = true;
    bool playBackgroundMusic = false;
    bool routineAlarm = false;
    bool taskAlarm = false;
    bool showSetAlarmPopup = false;
    std::optional<QString> hourFormat;
    bool showTapOnRoutineGuide = true;
    bool showCompleteRoutineGuide = false;
    std::optional<bool> tappedOnWriteReview;
    bool showedRatingPopup = false;
    std::optional<Timestamp> lastReviewAsk;
    std::int64_t routineStarts = 0;
    std::int64_t coreFeatureUsed = 0;
    std::optional<QString> referLink;
    std::optional<Timestamp> communityPopupTime;
    std::optional<QString> communityEmail;
    std::optional<Timestamp> communityTimestamp;
    std::optional<Timestamp> studyConsentGivenAt;
    std::optional<QString> mainProblem;
    std::optional<ValueList> tags;
    bool showWidgetBanner = true;
    bool canSeePmfSurvey = true;
    std::optional<bool> showProcrastinationGuideBanner;
    std::optional<bool> vortelleBanner;

    // Missing or null keys take their defaults; a present value of another kind
    // (and a missing "creationDate" or "lastLogin") raises DecodeError. A bad
    // "checkIns" or "logins" list keeps the elements read before the bad one.
    static Account fromMap(const ValueMap &map);
    // Every key but "taskAlarm", absent optional fields as null; the check-in
    // and login lists as local date-times for the store to convert.
    ValueMap toMap() const;
    // The placeholder held until the first snapshot arrives.
    static Account empty();
    // The record that account creation writes.
    static Account newAccount(const LocalDateTime &now, const QString &referLink);
};

} // namespace dayloom
