#pragma once

#include <QString>
#include <optional>

namespace dayloom {

// The push-notification service. Dayloom only initialises it with the app's
// service id; nothing is sent or received on the desktop.
class PushClient {
public:
    // Raises std::invalid_argument unless appId is a 36-character UUID.
    static void initialize(const QString &appId);
    // The id it was initialised with.
    static std::optional<QString> appId();
    static void reset();
};

} // namespace dayloom
