/*
 * Starts a private dbus-daemon with the session configuration on a socket in its own temporary
 * folder, and reads the bus address it prints so tests can open named connections to it.
 * FakeNotificationService exports its slots on such a connection under the notification service
 * name and records each Notify and CloseNotification call. The bus keeps the connection names so
 * its destructor can disconnect them before killing the daemon.
 */
#include "PrivateBus.h"

#include <QDBusMessage>

namespace dayloom::test {

PrivateBus::PrivateBus()
{
    // Any failure leaves address_ empty, which started() reports.
    if (!dir_.isValid())
        return;
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1"),
                          QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
    daemon_.start();
    if (!daemon_.waitForStarted(5000))
        return;
    QByteArray address;
    // --print-address=1 writes the address to standard output, ending in a newline; reading stops
    // at that newline or after five seconds with no output.
    while (!address.contains('\n') && daemon_.waitForReadyRead(5000))
        address += daemon_.readAllStandardOutput();
    address_ = QString::fromUtf8(address.trimmed());
}

PrivateBus::~PrivateBus()
{
    // Connections are dropped before the daemon dies.
    for (const QString &name : connections_)
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    connections_ << name;
    // Names are recorded even if the connection fails, and a name used twice is recorded twice.
    return QDBusConnection::connectToBus(address_, name);
}

bool FakeNotificationService::serveOn(QDBusConnection bus)
{
    // Keeps its own copy of the connection for later signals; invokeAction and emitSignal need
    // this call to have run first, since bus_ starts empty.
    bus_ = std::make_unique<QDBusConnection>(bus);
    // The service name is requested only if registering the object succeeded.
    return bus_->registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAllSlots)
        && bus_->registerService(QString::fromLatin1(kService));
}

void FakeNotificationService::invokeAction(uint serverId, const QString &actionKey)
{
    emitSignal("ActionInvoked", {QVariant::fromValue(serverId), actionKey});
}

void FakeNotificationService::emitSignal(const char *name, const QVariantList &args)
{
    // The second argument is the signal's interface, which equals the service name here.
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kService),
                                                     QString::fromLatin1(name));
    signal.setArguments(args);
    bus_->send(signal);
}

uint FakeNotificationService::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                     const QString &summary, const QString &body, const QStringList &actions,
                                     const QVariantMap &hints, int timeout)
{
    notified.push_back({appName, replacesId, appIcon, summary, body, actions, hints, timeout});
    // A replacing call keeps its id; otherwise the id is 100 plus the count of recorded calls, so
    // the first call answers 101, and a new call after one replacement answers 103.
    return replacesId != 0 ? replacesId : static_cast<uint>(100 + notified.size());
}

void FakeNotificationService::CloseNotification(uint id) { closed.push_back(id); }

QStringList FakeNotificationService::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

// The reference parameters become extra D-Bus out-arguments after the returned name.
QString FakeNotificationService::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Dayloom tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

} // namespace dayloom::test
