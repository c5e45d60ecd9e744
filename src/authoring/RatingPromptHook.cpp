/*
 * Keeps one process-wide rating-prompt handler in a function-local static. A later install
 * replaces the earlier handler, and each request goes to whichever handler is installed at that
 * moment.
 */
#include "RatingPromptHook.h"

#include "core/Log.h"

namespace dayloom {

namespace {
RatingPromptHook::Handler &installed()
{
    static RatingPromptHook::Handler handler;
    return handler;
}
} // namespace

void RatingPromptHook::install(Handler handler) { installed() = std::move(handler); }

bool RatingPromptHook::request(const QString &location)
{
    if (const Handler &handler = installed()) {
        handler(location);
        return true;
    }
    Log::print(QStringLiteral("no rating prompt available for ") + location);
    return false;
}

} // namespace dayloom
