#pragma once

#include "NotificationCenter.h"

#include <QDBusConnection>
#include <map>

namespace dayloom {

// Shows notifications through org.freedesktop.Notifications on the session bus
// and turns its ActionInvoked signal into activated(). Alarms and critical
// alerts are sent with critical urgency and stay until dismissed; a repost
// with the same id replaces the notification on screen.
class DBusNotificationPresenter : public NotificationPresenter {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";

    explicit DBusNotificationPresenter(QDBusConnection bus = QDBusConnection::sessionBus(),
                                       QObject *parent = nullptr);

    // Whether a session bus is configured for this process and offers the
    // notification service (running or activatable). Never starts a bus.
    static bool serviceAvailable();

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

} // namespace dayloom
