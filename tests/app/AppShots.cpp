#include "app/AppState.h"
#include "app/BottomNavState.h"
#include "app/HomeScreenState.h"
#include "core/Clock.h"
#include "model/DateHelper.h"
#include "support/Shots.h"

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

// steps: "emoji name" each.
Routine make(const QString &id, const QString &name, int h, int mi, QStringList steps, int doneSteps = 0,
             bool completed = false, QStringList weekdays = DateHelper::englishDayNames())
{
    const LocalDateTime now = Clock::now();
    Routine r;
    r.id = id;
    r.name = name;
    r.weekdays = weekdays;
    if (h >= 0)
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, h, mi));
    std::int64_t minutes = 0;
    for (int i = 0; i < steps.size(); ++i) {
        RoutineStep s;
        s.id = QStringLiteral("%1-%2").arg(id).arg(i);
        s.emoji = steps[i].section(' ', 0, 0);
        s.name = steps[i].section(' ', 1);
        s.minutes = 5 + (i % 3) * 5;
        minutes += s.minutes;
        if (i < doneSteps || completed)
            s.completedAt = now.addMinutes(-30 + i);
        r.steps->push_back(makeStep(s));
    }
    r.minutes = minutes;
    if (completed)
        r.completions = {Timestamp::fromLocal(now.addMinutes(-10))};
    return r;
}

std::vector<Routine> fullDay(bool allDone)
{
    std::vector<Routine> list {
        make("journal", "Gratitude journal", 6, 30, {"📓 Three good things", "🎯 One intention"}, 0, true),
        make("morning", "Morning routine", 7, 30,
             {"💧 Drink a glass of water", "🤸 Stretch", "🧘 Meditate", "🚿 Shower"}, allDone ? 4 : 1, allDone),
        make("lunch", "Mindful lunch break", 12, 30, {"🥗 Cook something fresh", "🍽️ Eat without screens"}, 0, allDone),
        make("workout", "Evening workout", 18, 30, {"🏃 Run", "🤸 Stretch", "🚿 Shower"}, 0, allDone),
        make("read", "Wind down & read", 21, 45, {"🧹 Tidy the desk", "📚 Read 20 pages"}, 0, allDone),
        make("tidy", "Tidy up the flat", -1, 0, {"🍽️ Dishes", "🧹 Floor", "🧺 Laundry"}, 1, false, {}),
        make("plants", "Water the plants", -1, 0, {"🪴 Balcony", "🌿 Kitchen"}, 0, true, {}),
    };
    list[3].trigger = QStringLiteral("I get home from work");
    return list;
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
