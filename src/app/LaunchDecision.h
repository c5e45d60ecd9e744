#pragma once

#include "core/LocalDateTime.h"
#include "core/Singleton.h"
#include "model/Account.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What the splash screen decides once its first frame is drawn: the start
// flow for someone without an account; otherwise the account's launch
// bookkeeping (e-mail copy, referral, login time, flags, referral link, hour
// format, launch count, daily check-in), then an interrupted run (resumed,
// offered or given up), a routine named by the notification that launched the
// app, re-synchronised reminders, and the screen the onboarding step calls for,
// with the newsletter pop-up above it from the sixth launch on.
//
// Screens of the onboarding and outreach folders are opened by type name; while
// a build lacks one, the decision falls back to the home shell.
class LaunchDecision {
public:
    static constexpr std::int64_t kResumeBelowMinutes = 20;
    static constexpr std::int64_t kOfferBelowMinutes = 120;
    static constexpr std::int64_t kPopupAfterLaunches = 4;
    // How long the decision waits for the routines to be read before opening home.
    static constexpr int kDataWaitMs = 500;

    // The screens and route names the decision opens.
    static const QString kStartScreen, kStartRoute;       // "StartScreen", "Start"
    static const QString kQuizScreen, kQuizRoute;         // "OnboardingQuiz", "Quiz"
    static const QString kGuideScreen, kGuideRoute;       // "CreateRoutineGuide", "Routine Guide"
    static const QString kRoutineScreen, kRoutineRoute;   // "RoutineScreen", "Routine"
    static const QString kNewsletterScreen, kNewsletterRoute; // "NewsletterScreen", "Newsletter"

    // The whole decision. Completes once the screens are on the stack (the
    // continue screen's path completes when that screen closes).
    static QCoro::Task<void> run();

    // Replaces the whole stack with the screen the onboarding step calls for:
    // 1 the guide, 0 the quiz, 2 the onboarding streak screen (once, while the
    // streak feature is on), anything else the home shell.
    static void decideOnboardingScreen(std::int64_t onboardingStep, bool sawStreakScreenOnboarding);

    // ---- the rules, on their own ----
    enum class SavedRunChoice { Resume, Offer, GiveUp };
    // Whole minutes from the planned end to now (negative before it).
    static std::int64_t minutesPast(const LocalDateTime &scheduledEnd, const LocalDateTime &now);
    static SavedRunChoice choiceFor(std::int64_t minutesPast);
    // The stored "hourFormat" ("HH:mm" is the 24-hour clock, any other text the
    // 12-hour one); without one, the 12-hour clock for "en" locales.
    static HourFormat hourFormatFor(const std::optional<QString> &stored, const QString &localeName);
    // Whether this launch is the first of its app day (or there are no check-ins).
    static bool needsCheckIn(const Account &account, const LocalDateTime &now);
    // From the sixth counted launch, while the user neither saw the pop-up nor joined.
    static bool showsNewsletterPopup(const Account &account);
};

} // namespace dayloom
