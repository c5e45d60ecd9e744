/*
 * Reads the routine feed from the app-group store under `kDataKey` and decodes it. `snapshot`
 * stamps the routines with the current time, and `timeline` wraps that single entry with the
 * `AtEnd` reload policy. Any read or decode failure is logged and yields no entry. `placeholder`
 * is an empty entry stamped now with its flag set.
 */
#include "Provider.h"

#include "core/Clock.h"
#include "core/DecodeError.h"
#include "core/Log.h"
#include "platform/AppGroupStore.h"

namespace dayloom::glanceboard {

Provider::Provider(QString appGroup) : appGroup_(std::move(appGroup)) {}

RoutineTimelineEntry Provider::placeholder() const { return {Clock::now(), {}, true}; }

std::optional<std::vector<Routine>> Provider::readFeed() const
{
    std::optional<QString> text;
    try {
        text = AppGroupStore(appGroup_).value(QString::fromLatin1(WidgetConfiguration::kDataKey));
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("app-group store not readable: ") + QString::fromUtf8(e.what()));
    }
    // A store exception leaves `text` empty, so that failure also logs these missing-data lines.
    if (!text) {
        Log::print(QStringLiteral(" data == nil = nil"));
        Log::print(QStringLiteral("Error retrieving JSON string from UserDefaults"));
        return std::nullopt;
    }
    if (!text->isValidUtf16()) {
        Log::print(QStringLiteral("Error converting JSON string to Data"));
        return std::nullopt;
    }
    try {
        return decodeRoutines(text->toUtf8());
    } catch (const DecodeError &e) {
        Log::print(QStringLiteral("Error decoding JSON: ") + e.message());
    }
    return std::nullopt;
}

std::optional<RoutineTimelineEntry> Provider::snapshot() const
{
    std::optional<std::vector<Routine>> routines = readFeed();
    if (!routines)
        return std::nullopt;
    return RoutineTimelineEntry {Clock::now(), std::move(*routines), false};
}

std::optional<Timeline> Provider::timeline() const
{
    std::optional<RoutineTimelineEntry> entry = snapshot();
    if (!entry)
        return std::nullopt;
    return Timeline {{std::move(*entry)}, Timeline::ReloadPolicy::AtEnd};
}

} // namespace dayloom::glanceboard
