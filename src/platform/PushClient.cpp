/*
 * Holds the checked push service id for the process until reset clears it.
 */
#include "PushClient.h"

#include <QUuid>
#include <stdexcept>

namespace dayloom {

namespace {
std::optional<QString> g_appId;
}

void PushClient::initialize(const QString &appId)
{
    // The length check refuses braced forms that QUuid::fromString would also read.
    if (appId.size() != 36 || QUuid::fromString(appId).isNull())
        throw std::invalid_argument("the push service id \"" + appId.toStdString() + "\" is not a UUID");
    g_appId = appId;
}

std::optional<QString> PushClient::appId() { return g_appId; }

void PushClient::reset() { g_appId.reset(); }

} // namespace dayloom
