#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace dayloom::test {

// A session bus of the test's own: a dbus-daemon on a socket in a temporary
// folder, never the desktop's bus. Check started() before use.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool started() const { return !address_.isEmpty(); }
    // The address, for DBUS_SESSION_BUS_ADDRESS.
    const QString &address() const { return address_; }
    // A named connection to the bus; closed with the bus.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

struct NotifyCall {
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// A notification service (org.freedesktop.Notifications) that shows nothing:
// answers Notify with increasing ids and records every call.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";

    std::vector<NotifyCall> notified;
    std::vector<uint> closed;

    // Takes the service's name on `bus`.
    bool serveOn(QDBusConnection bus);
    // Emits the service's ActionInvoked signal, as a click on a notification does.
    void invokeAction(uint serverId, const QString &actionKey = QStringLiteral("default"));
    void emitSignal(const char *name, const QVariantList &args);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    std::unique_ptr<QDBusConnection> bus_;
};

} // namespace dayloom::test
