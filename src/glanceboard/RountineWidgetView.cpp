/*
 * Builds the widget's view model from a timeline entry. It keeps the routines listed for today
 * under an English weekday name and picks the one whose start time is nearest the current time.
 * From that routine it derives the name, total minutes, step count, start and finish times, and a
 * yellow flag when the start is within `kYellowMinutes`. The shown step is selected by an index
 * read from the app-group store. `summary` formats the totals, and `tap` emits a deep link that
 * carries the chosen routine's index.
 */
#include "RountineWidgetView.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "platform/AppGroupStore.h"
#include "platform/WidgetBridge.h"

#include <QUrlQuery>
#include <cstdlib>

namespace dayloom::glanceboard {

namespace {

// The English day names the feed uses, whatever the desktop's language.
const char *const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::optional<LocalDateTime> startOf(const Routine &routine)
{
    return routine.startTime ? parseDateTime(*routine.startTime) : std::nullopt;
}

// The step to show: the index under "current_step_index", 0 when absent or unreadable.
std::int64_t shownStepIndex(const QString &appGroup)
{
    try {
        const std::optional<QString> text = AppGroupStore(appGroup).value(QString::fromLatin1(RountineWidgetView::kStepIndexKey));
        bool ok = false;
        // A missing value leaves `ok` false, and a non-numeric one sets it false, so both yield 0.
        const qlonglong index = text ? text->toLongLong(&ok) : 0;
        return ok ? index : 0;
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("step index not readable: ") + QString::fromUtf8(e.what()));
    }
    return 0;
}

} // namespace

int RountineWidgetView::distance(const Routine &routine, const LocalDateTime &now)
{
    const std::optional<LocalDateTime> start = startOf(routine);
    if (!start)
        return kUnknownDistance;
    // Compared as minutes within the day, ignoring dates: a 09:30 start at 10:05 gives |570 − 605|
    // = 35, and 23:50 against 00:10 gives 1420.
    return std::abs((start->hour() * 60 + start->minute()) - (now.hour() * 60 + now.minute()));
}

RountineWidgetView::RountineWidgetView(const RoutineTimelineEntry &entry, bool dark, const QString &appGroup,
                                       QObject *parent)
    : QObject(parent), placeholder_(entry.placeholder), dark_(dark)
{
    const LocalDateTime now = Clock::now();
    // The table is Monday-first, so `weekday()` must run from 1 for Monday to 7 for Sunday.
    const QString today = QString::fromLatin1(kDayNames[now.weekday() - 1]);
    // Routines without a weekday list are never shown.
    for (const Routine &r : entry.routine)
        if (r.weekdays && r.weekdays->contains(today))
            filteredRoutines_.push_back(r);
    // With no routine for today, every derived field keeps its default and `tapUrl` clamps
    // `chosen_` to 0.
    if (filteredRoutines_.empty())
        return;

    int best = 0;
    int bestDistance = distance(filteredRoutines_[0], now);
    for (int i = 1; i < int(filteredRoutines_.size()); ++i) {
        const int d = distance(filteredRoutines_[i], now);
        if (d < bestDistance) { // on equal distances the earlier one stays
            best = i;
            bestDistance = d;
        }
    }
    chosen_ = best;
    const Routine &routine = filteredRoutines_[best];
    routineName_ = routine.name;
    for (const RoutineStep &s : routine.steps)
        stepTotalTime_ += s.minutes;
    stepCount_ = std::int64_t(routine.steps.size());
    if (const std::optional<LocalDateTime> start = startOf(routine)) {
        routineTime_ = HourFormat(QStringLiteral("Hm")).format(*start);
        // The finish time uses today's date and the start's clock time plus the steps' minutes;
        // for example, 09:30 plus 45 minutes gives 10:15.
        const LocalDateTime finish =
            LocalDateTime::fromFields(now.year(), now.month(), now.day(), start->hour(), start->minute())
                .addMinutes(stepTotalTime_);
        finishTime_ = HourFormat(QStringLiteral("jm")).format(finish);
    }
    isYellow_ = bestDistance <= kYellowMinutes;

    // A chosen routine without steps, or an index past its steps, shows no step.
    const std::int64_t index = shownStepIndex(appGroup);
    if (index >= 0 && index < stepCount_) {
        const RoutineStep &step = routine.steps[std::size_t(index)];
        emoji_ = step.emoji;
        // A yellow routine shows only the step name, since the emoji is exposed separately;
        // otherwise the text is emoji, a space, then the name.
        routineStep_ = isYellow_ ? step.name : step.emoji + QLatin1Char(' ') + step.name;
    }
}

QString RountineWidgetView::summary() const
{
    // For example, 135 minutes over 4 steps gives "02:15h - 4 steps".
    return QString::asprintf("%02lld:%02lldh", static_cast<long long>(stepTotalTime_ / 60),
                             static_cast<long long>(stepTotalTime_ % 60)) +
           QStringLiteral(" - ") + QString::number(stepCount_) + QStringLiteral(" steps");
}

QUrl RountineWidgetView::tapUrl() const
{
    QUrl url;
    url.setScheme(Settings::value(QStringLiteral("widgetLinkScheme")));
    url.setHost(QStringLiteral("message"));
    QUrlQuery query;
    // The number indexes today's filtered routines, not the feed's full list.
    query.addQueryItem(QStringLiteral("message"), QString::number(std::max(chosen_, 0)));
    url.setQuery(query);
    return WidgetBridge::markAsWidgetLaunch(url);
}

void RountineWidgetView::tap() { emit openLink(tapUrl()); }

} // namespace dayloom::glanceboard
