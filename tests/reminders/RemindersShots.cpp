/*
 * Screenshot setups for the reminder screens. Each ShotList entry gives a shot name, an optional
 * QML component and a function that prepares the navigator. The routine shots first call
 * newRoutine, which fixes the clock and the hour format and puts a fresh stored routine in the
 * selected-routine holder under its routine screen. They then open either the reminder prompt
 * sheet or the set-reminder sheet over it.
 */
#include "app/SampleRoutines.h"
#include "core/Clock.h"
#include "core/Singleton.h"
#include "model/Providers.h"
#include "reminders/ReminderScreenStates.h"
#include "support/ShotData.h"
#include "support/Shots.h"

#include <QTimer>

namespace dayloom::test {
namespace {

// A new routine (three steps, 30 minutes) in the selected-routine holder, its
// routine screen underneath; now is 07:00.
Routine newRoutine(Navigator &nav, const char *hourPattern = "Hm")
{
    Clock::setFixed(LocalDateTime::fromFields(2024, 3, 14, 7, 0));
    Singleton::instance().hourFormat = HourFormat(QString::fromLatin1(hourPattern));
    Routine r = sampleRoutine(QStringLiteral("new"), QStringLiteral("Evening wind-down"), -1, 0,
                              {"📵 Phone away", "📖 Read", "🧘 Breathe"});
    // The sample's id is dropped before storedForShot, and the id of the copy it returns is what
    // the route carries.
    r.id.reset();
    r = storedForShot(r);
    // The holder gets the routine before the routine screen is pushed.
    SelectRoutineProvider::current().setRoutine(std::make_shared<Routine>(r));
    nav.push(QStringLiteral("Routine"), QStringLiteral("RoutineScreen"), {{"routineId", *r.id}}, Transition::None);
    return r;
}

void showSetReminder(Navigator &nav, const char *hourPattern)
{
    newRoutine(nav, hourPattern);
    // The sheet opens at 18:30 and its callback ignores what is picked.
    SetReminderState::open(LocalDateTime::fromFields(2024, 3, 14, 18, 30), [](std::optional<LocalDateTime>) {});
    // The wheels are made; the shots after this one draw with the 24-hour clock.
    QTimer::singleShot(0, [] { Singleton::instance().hourFormat = HourFormat(); });
}

const ShotList shots {
    {"reminder-prompt", {}, [](Navigator &nav) {
         newRoutine(nav);
         SheetOptions options;
         options.dismissible = false;
         options.draggable = false;
         // Like the tests' prompt, it cannot be dismissed or dragged away.
         nav.showSheet(ReminderPromptState::kRouteName, "ReminderPrompt", {}, options);
     }},
    {"set-reminder", {}, [](Navigator &nav) { showSetReminder(nav, "Hm"); }},
    {"set-reminder-12h", {}, [](Navigator &nav) { showSetReminder(nav, "jm"); }},
    {"notification-permission", QStringLiteral("NotificationPermissionScreen"), {}},
};

} // namespace
} // namespace dayloom::test
