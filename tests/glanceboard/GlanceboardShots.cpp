/*
 * Defines screenshot scenes of the widget at its medium size. Each scene builds a
 * RountineWidgetView for a fixed time on Monday 2024-03-04 from a feed, pushes the
 * GlanceboardWidget screen onto the shots navigator, then returns the clock to system time.
 */
#include "core/Clock.h"
#include "glanceboard/RountineWidgetView.h"
#include "support/Shots.h"
#include "ui/ThemeSwitcher.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dayloom_GlanceboardPlugin)

namespace dayloom::test {
namespace {

using glanceboard::RoutineTimelineEntry;
using glanceboard::RountineWidgetView;

// A Monday's feed as Dayloom publishes it: a morning routine at 07:30 and a
// workout at 18:00.
const char *const kFeed =
    R"([{"id":"m","name":"Morning routine","startTime":"2024-03-04T07:30:00.000","weekdays":["Monday"],)"
    R"("steps":[{"id":"a","name":"Drink a glass of water","minutes":5,"emoji":"💧"},)"
    R"({"id":"b","name":"Stretch","minutes":10,"emoji":"🤸"},{"id":"c","name":"Meditate","minutes":60,"emoji":"🧘"}]},)"
    R"({"id":"w","name":"Workout","startTime":"2024-03-04T18:00:00.000","weekdays":["Monday"],)"
    R"("steps":[{"id":"d","name":"Warm up","minutes":10,"emoji":"🔥"}]}])";

void pushWidget(Navigator &nav, int hour, int minute, bool placeholder, const char *feed = kFeed)
{
    Clock::setFixed(LocalDateTime::fromFields(2024, 3, 4, hour, minute));
    // The entry is stamped with the fixed time and carries the placeholder flag as given.
    RoutineTimelineEntry entry {Clock::now(), glanceboard::decodeRoutines(feed), placeholder};
    const bool dark = ThemeSwitcher::current() && ThemeSwitcher::current()->isDark();
    auto *view = new RountineWidgetView(entry, dark, QStringLiteral("group.app.dayloom"), &nav);
    nav.push("Glanceboard", "GlanceboardWidget", {{"view", QVariant::fromValue<QObject *>(view)}}, Transition::None);
    // The clock goes back to system time so that later shots do not inherit the fixed moment.
    Clock::useSystem();
}

const QSize kWidgetSize(364, 170);

// At 09:45 the morning routine at 07:30 is 135 minutes away, against 495 for the one at 18:00. At
// 07:20 it is ten minutes ahead, inside the due window, which gives the yellow shot.
const ShotList shots {
    {"glanceboard", {}, [](Navigator &nav) { pushWidget(nav, 9, 45, false); }, kWidgetSize},
    {"glanceboard-yellow", {}, [](Navigator &nav) { pushWidget(nav, 7, 20, false); }, kWidgetSize},
    {"glanceboard-placeholder", {}, [](Navigator &nav) { pushWidget(nav, 9, 45, true, "[]"); }, kWidgetSize},
    {"glanceboard-none", {}, [](Navigator &nav) { pushWidget(nav, 9, 45, false, "[]"); }, kWidgetSize},
};

} // namespace
} // namespace dayloom::test
