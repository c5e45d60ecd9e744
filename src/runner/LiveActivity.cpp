/*
 * Applies the version rule for live activities, and forwards each live-activity call to the
 * platform centre only while the global supported flag is set.
 */
#include "LiveActivity.h"

#include "core/Singleton.h"
#include "platform/DeviceInfo.h"
#include "platform/LiveActivityCenter.h"

namespace dayloom {

bool Utils::liveActivitiesAllowedFor(const QString &version)
{
    bool ok = false;
    // For example, "17.2" gives 17 and true, and "15.4" gives 15 and false; an empty or
    // non-numeric first part leaves ok false, which also answers true.
    const int major = version.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return !ok || major >= 16;
}

QCoro::Task<bool> Utils::canRunLiveActivities()
{
    co_return liveActivitiesAllowedFor(DeviceInfo::operatingSystemVersion());
}

void LiveActivity::setUp() { LiveActivityCenter::setUp(QString::fromLatin1(kAppGroup)); }

QString LiveActivity::create(const QString &localId, const ValueMap &payload)
{
    // When unsupported, the answer is an empty id.
    if (!Singleton::instance().liveActivitiesSupported)
        return {};
    return LiveActivityCenter::create(localId, payload);
}

void LiveActivity::update(const QString &id, const ValueMap &payload)
{
    if (!Singleton::instance().liveActivitiesSupported)
        return;
    LiveActivityCenter::update(id, payload);
}

void LiveActivity::endAllNow()
{
    if (Singleton::instance().liveActivitiesSupported)
        LiveActivityCenter::endAll();
}

QCoro::Task<void> LiveActivity::endAll()
{
    endAllNow();
    co_return;
}

} // namespace dayloom
