/*
 * Forwards QML calls for a light haptic tap and a log line to the platform services.
 */
#include "Device.h"

#include "core/Log.h"
#include "platform/Haptics.h"

namespace dayloom {

void Device::lightImpact() { Haptics::lightImpact(); }
void Device::print(const QString &line) { Log::print(line); }

} // namespace dayloom
