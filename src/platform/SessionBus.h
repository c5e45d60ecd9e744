#pragma once

#include <QString>

namespace dayloom {

// The desktop session bus, used only when the session already has one: nothing
// here starts or autolaunches a bus.
struct SessionBus {
    // Whether a session bus is configured for this process and connected.
    static bool available();
    // Whether the bus is available and the service is running or activatable.
    static bool serviceAvailable(const QString &service);
};

} // namespace dayloom
