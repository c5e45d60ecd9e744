#pragma once

#include <QString>
#include <optional>

namespace dayloom {

// Facts about the device. On the desktop the operating-system version is the
// system's own pretty name (for example "Debian GNU/Linux 12 (bookworm)"), which
// is not a phone version number; tests pin another text.
class DeviceInfo {
public:
    static QString operatingSystemVersion();
    static void setOperatingSystemVersion(std::optional<QString> version); // tests
};

} // namespace dayloom
