/*
 * Backs the first onboarding guide screen. Construction records the onboarding step and fixes
 * today's app day for the likeness of the home screen. Its one action opens the routine library
 * flagged for onboarding.
 */
#include "CreateRoutineGuideState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

namespace dayloom {

const QString CreateRoutineGuideState::kRouteName = QStringLiteral("Routine Guide");
const QString CreateRoutineGuideState::kLibraryRoute = QStringLiteral("First Routine Suggestions");
const QString CreateRoutineGuideState::kLibraryScreen = QStringLiteral("OldRoutineLib");

CreateRoutineGuideState::CreateRoutineGuideState(QObject *parent) : QObject(parent)
{
    // Written on every construction, so reopening the guide writes step 1 again.
    Database::writeUserData({{QStringLiteral("onboardingStep"), Value(std::int64_t(1))}});
    // Normalised to the app day, so the shown day name and weekday follow DateHelper's day
    // boundary rather than midnight.
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    weekday_ = today.weekday();
    dayName_ = DateHelper::getShortenedDayString(today);
}

QStringList CreateRoutineGuideState::weekdays() const { return Singleton::instance().weekdays; }

QString CreateRoutineGuideState::supportEmail() const { return Settings::value(QStringLiteral("supportEmail")); }

bool CreateRoutineGuideState::openLibrary()
{
    // Without the library screen nothing is logged and false is returned.
    if (!Navigator::hasScreen(kLibraryScreen))
        return false;
    Analytics::capture(QStringLiteral("onboarding_guide_plus_tapped"));
    return Utils::openIfPresent(kLibraryRoute, kLibraryScreen, {{QStringLiteral("onboarding"), true}});
}

} // namespace dayloom
