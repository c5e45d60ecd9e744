#include "app/AppState.h"
#include "app/BottomNavState.h"
#include "app/HomeScreenState.h"
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "support/Shots.h"
#include "SampleRoutines.h"

namespace dayloom::test {
namespace {

// The shared state the home shots draw from, made once for the renderer.
AppState &sample()
{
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
    return shell->homeState();
}

const ShotList shots {
    {"home-new-user", {}, [](Navigator &nav) { openHome(nav, {}); }},
    // A Tuesday at 07:45: the morning routine is the one to highlight.
    {"home-full-day", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(false));
     }},
    {"home-all-done", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(true))->toggleCompleted();
     }},
    {"home-flexible", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(false))->setMode(HomeScreenState::kFlexible);
     }},
    {"home-weekday-sheet", {}, [](Navigator &nav) {
         Clock::setFixed(LocalDateTime::fromFields(2024, 3, 5, 7, 45));
         openHome(nav, fullDay(false))->openWeekdaySheet();
     }},
};

} // namespace
} // namespace dayloom::test
