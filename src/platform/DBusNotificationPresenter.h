#pragma once

#include "NotificationCenter.h"

#include <QDBusConnection>
#include <map>
#include <memory>

class QDBusServiceWatcher;

namespace dayloom {

// Shows notifications through org.freedesktop.Notifications on the session bus
// and turns its ActionInvoked signal into activated(). Each carries the app's
// icon and names its desktop entry, so the desktop shows and groups it as
// Dayloom's and a click on it can start Dayloom. Alarms and critical
// alerts are sent with critical urgency and stay until dismissed; a repost
// with the same id replaces the notification on screen.
class DBusNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";
    // The installed desktop entry (dayloom.desktop) and its icon in the icon theme.
    static constexpr const char *kDesktopEntry = "dayloom";
    static constexpr const char *kAppIcon = "dayloom";

    explicit DBusNotificationPresenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                       QObject *parent = nullptr);

    void show(const NotificationContent &content, const NotificationChannel &channel) override;
    void close(std::int64_t id) override;

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onClosed(uint serverId, uint reason);

private:
    QDBusConnection bus_;
    std::map<std::int64_t, uint> serverIds_;           // our id -> the service's id
    std::map<uint, ReceivedAction> shown_;             // the service's id -> what a tap reports
};

// The app's presenter: each notification goes to the desktop's notification
// service when one is there at that moment, otherwise to the log. The service's
// name is watched on the bus, so a daemon that starts or stops while Dayloom runs
// is noticed without a bus call per notification.
class DesktopNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    // Without a session bus every notification goes to the log.
    explicit DesktopNotificationPresenter(std::optional<QDBusConnection> bus, QObject *parent = nullptr);
    ~DesktopNotificationPresenter() override;
    // The session bus when one is configured for this process.
    static std::unique_ptr<DesktopNotificationPresenter> forSession();

    void show(const NotificationContent &content, const NotificationChannel &channel) override;
    void close(std::int64_t id) override;
    // Whether the next notification goes to the service.
    bool serviceUp() const { return registered_ || activatable_; }

private:
    std::unique_ptr<DBusNotificationPresenter> bus_;
    LogNotificationPresenter log_;
    QDBusServiceWatcher *watcher_ = nullptr;
    bool registered_ = false;
    bool activatable_ = false; // the bus starts the service on the first call
};

} // namespace dayloom
