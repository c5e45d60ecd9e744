/*
 * Returns the pinned text when one is set, otherwise the system's pretty product name; pinning
 * nullopt returns to the system's.
 */
#include "DeviceInfo.h"

#include <QSysInfo>

namespace dayloom {

namespace {
std::optional<QString> &pinned()
{
    static std::optional<QString> v;
    return v;
}
} // namespace

QString DeviceInfo::operatingSystemVersion()
{
    if (pinned())
        return *pinned();
    return QSysInfo::prettyProductName();
}

void DeviceInfo::setOperatingSystemVersion(std::optional<QString> version) { pinned() = std::move(version); }

} // namespace dayloom
