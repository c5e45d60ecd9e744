#pragma once

#include <QString>
#include <functional>

namespace dayloom {

// Where the editors ask for the store's rating prompt. The rating service
// (with its account bookkeeping) installs the handler when the app starts;
// until one is installed a request is only logged.
class RatingPromptHook {
public:
    // location: where the request comes from ("Great job screen").
    using Handler = std::function<void(const QString &location)>;
    static void install(Handler handler);
    // Answers whether a handler took the request.
    static bool request(const QString &location);
};

} // namespace dayloom
