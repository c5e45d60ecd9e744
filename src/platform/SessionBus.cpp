/*
 * Tells whether a desktop session bus exists and, for a service, whether it runs or can be started
 * on demand. The environment is checked before QDBusConnection::sessionBus() is touched, so a
 * process with no bus configured never makes Qt connect.
 */
#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>

namespace dayloom {

bool SessionBus::available()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool configured = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
        || (!runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus"))));
    if (!configured)
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface();
}

bool SessionBus::serviceAvailable(const QString &service)
{
    if (!available())
        return false;
    QDBusConnectionInterface *iface = QDBusConnection::sessionBus().interface();
    // A service not running yet may still be started by the bus, so the activatable names are
    // asked for as well.
    if (iface->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> activatable = iface->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

} // namespace dayloom
