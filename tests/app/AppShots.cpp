/*
 * Defines the named screenshots the shot renderer draws, each pairing a name with a function that
 * builds its screen on the given Navigator. All of them draw from one AppState that is made on
 * first use and set as current. openHome fills that state with routines and an account and pushes
 * a BottomNav shell without a transition. openSettings first brings the auth backend and feature
 * flags to the wanted user, then pushes settings over an empty home. Time-dependent shots fix the
 * clock to one moment so the highlighted routine stays the same.
 */
#include "app/AppState.h"
#include "app/BottomNavState.h"
#include "app/HomeScreenState.h"
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "support/Shots.h"
#include "SampleRoutines.h"
#include "core/Singleton.h"
#include "platform/AuthBackend.h"

namespace dayloom::test {
namespace {

// The shared state the home shots draw from, made once for the renderer.
AppState &sample()
{
    // Made once, set as current and never deleted, so every shot shares the same state.
    static AppState *state = [] {
        auto *s = new AppState(nullptr);
        AppState::setCurrent(s);
        return s;
    }();
    return *state;
}

// The home shell on the stack, drawn from `routines`.
HomeScreenState *openHome(Navigator &nav, std::vector<Routine> routines)
{
    sample().setRoutines(std::move(routines));
    Account account = Account::empty();
    account.showTapOnRoutineGuide = false;
    sample().setAccount(account);
    auto *shell = new BottomNavState(std::nullopt, false, &sample());
    nav.push(QStringLiteral("Home"), QStringLiteral("BottomNav"), {{"state", QVariant::fromValue<QObject *>(shell)}},
             Transition::None);
    // Returns the home state so a shot can act on it after the push, for example setMode or
    // openWeekdaySheet.
    return shell->homeState();
}

// The settings of a signed-in user: anonymous, or with a cloud account.
void openSettings(Navigator &nav, bool withEmail)
{
    AuthBackend &auth = AuthBackend::instance();
    // With email: signs in anonymously if nobody is signed in, then links an email unless a
    // non-anonymous user is already there. Without email: any missing or non-anonymous user is
    // signed out and replaced by an anonymous one.
    if (withEmail) {
        if (!auth.currentUser() || auth.currentUser()->isAnonymous) {
            if (!auth.currentUser())
                auth.signInAnonymously();
            auth.linkWithEmail(QStringLiteral("sam@example.org"), QStringLiteral("a-long-password"));
        }
    } else if (!auth.currentUser() || !auth.currentUser()->isAnonymous) {
        auth.signOut();
        auth.signInAnonymously();
    }
    // All three flags follow withEmail, so only the cloud-account shot has them on.
    Singleton::instance().streakFeature = withEmail;
    Singleton::instance().vortellePromo = withEmail;
    Singleton::instance().showQuorrelBanner = withEmail;
    sample().setAccount(Account::empty());
    // Settings is pushed on top of an empty home.
    openHome(nav, {});
    nav.push(QStringLiteral("Settings"), QStringLiteral("SettingsScreen"), {}, Transition::None);
}

const ShotList shots {
    {"settings-anonymous", {}, [](Navigator &nav) { openSettings(nav, false); }},
    {"settings-cloud-account", {}, [](Navigator &nav) { openSettings(nav, true); }},
    {"settings-licenses", {}, [](Navigator &nav) {
         openSettings(nav, false);
         nav.push(QStringLiteral("Licenses"), QStringLiteral("LicensesScreen"), {}, Transition::None);
     }},
    {"home-new-user", {}, [](Navigator &nav) { openHome(nav, {}); }},
    // A Tuesday at 07:45: the morning routine is the one to highlight.
    {"home-full-day", {}, [](Navigator &nav) {
         // Each time-dependent shot fixes the clock to the same moment before building home, so
         // its output does not depend on when it runs.
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(false));
     }},
    {"home-all-done", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         // The completion toggle is applied to the home state after the shell is on the stack.
         openHome(nav, fullDay(true))->toggleCompleted();
     }},
    {"home-flexible", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(false))->setMode(HomeScreenState::kFlexible);
     }},
    {"home-weekday-sheet", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         // The weekday sheet is opened from the returned home state after the push.
         openHome(nav, fullDay(false))->openWeekdaySheet();
     }},
    // (Last: the banner's flag stays on for the shots after it.)
    {"home-study-banner", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         Singleton::instance().studyBanner = true;
         openHome(nav, fullDay(false));
     }},
};

} // namespace
} // namespace dayloom::test
