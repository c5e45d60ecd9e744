/*
 * Runs the widget's background intent. It refuses a missing or empty app group, otherwise passes
 * the URL and group to the widget bridge and logs whether a background handler received them.
 */
#include "BackgroundIntent.h"

#include "core/Log.h"
#include "platform/WidgetBridge.h"

namespace dayloom::glanceboard {

QCoro::Task<void> BackgroundIntent::perform() const
{
    const std::optional<QUrl> u = url;
    const std::optional<QString> group = appGroup;
    if (!group || group->isEmpty()) {
        Log::print(QStringLiteral("background intent without an app group: nothing handed over"));
        co_return;
    }
    const bool received = WidgetBridge::runBackgroundWorker(u, *group);
    Log::print(received ? QStringLiteral("background intent handed over")
                        : QStringLiteral("background intent: no background handler registered"));
}

} // namespace dayloom::glanceboard
