/*
 * Sends notifications to the desktop's notification service over D-Bus and maps the service's
 * numeric ids back to the app's own ids. show() issues an asynchronous Notify and, on the reply,
 * records the mapping both ways with what a click should report; close() and the
 * NotificationClosed signal clear it, and ActionInvoked becomes activated().
 * DesktopNotificationPresenter chooses per call between that presenter and a log presenter, by
 * whether the service is registered or can be started by the bus.
 */
#include "DBusNotificationPresenter.h"

#include "SessionBus.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace dayloom {

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}

DBusNotificationPresenter::DBusNotificationPresenter(QDBusConnection bus, QObject *parent)
    : NotificationPresenter(parent), bus_(std::move(bus))
{
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    // The SLOT strings must match the slots' declared signatures exactly, or connect() returns
    // false and no signal arrives.
    bus_.connect(service, path, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(service, path, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

void DBusNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel)
{
    // Urgency 2 is critical and 1 normal in the notification spec; urgent ones also get an expiry
    // of 0 below, meaning they never time out, while -1 leaves the timeout to the server.
    const bool urgent = content.criticalAlert || content.category == NotificationCategory::Alarm;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(urgent ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
    hints.insert(QStringLiteral("category"), content.category == NotificationCategory::Alarm
                                                 ? QStringLiteral("x-dayloom.alarm")
                                                 : QStringLiteral("x-dayloom.reminder"));
    if (!channel.playSound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (content.fullScreenIntent)
        hints.insert(QStringLiteral("resident"), true);

    const auto existing = serverIds_.find(content.id);
    // A replaces id of 0 asks for a new notification; the service id from an earlier show of the
    // same id replaces that one on screen.
    const uint replaces = existing == serverIds_.end() ? 0u : existing->second;
    const QString summary = content.title.value_or(QCoreApplication::applicationName());
    // Actions go as flat key, label pairs; "default" is the action for a click on the body itself.
    QStringList actions {QStringLiteral("default"), QStringLiteral("Open")};
    for (const NotificationAction &a : content.actions)
        actions << a.key << a.label;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       kInterface, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << replaces << QString::fromLatin1(kAppIcon) << summary
         << content.body.value_or(QString()) << actions << hints << (urgent ? 0 : -1);

    // Built now and captured by value, so the reply handler records what this call showed whenever
    // the reply arrives.
    ReceivedAction action;
    action.id = content.id;
    action.channelKey = content.channelKey;
    action.title = content.title;
    action.body = content.body;
    action.payload = content.payload;
    const std::int64_t id = content.id;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, id, action] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            Log::print(QStringLiteral("could not show notification %1: %2").arg(id).arg(reply.error().message()));
            return;
        }
        const uint serverId = reply.value();
        // When the service gave a new id rather than reusing the replaced one, the old id's entry
        // is dropped so a late action on it is ignored.
        if (auto old = serverIds_.find(id); old != serverIds_.end() && old->second != serverId)
            shown_.erase(old->second);
        serverIds_[id] = serverId;
        shown_[serverId] = action;
    });
}

void DBusNotificationPresenter::close(std::int64_t id)
{
    const auto it = serverIds_.find(id);
    if (it == serverIds_.end())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       kInterface, QStringLiteral("CloseNotification"));
    call << it->second;
    // The close is not waited for; both maps are cleared at once, so any later signal for that
    // service id is treated as another program's.
    bus_.asyncCall(call);
    shown_.erase(it->second);
    serverIds_.erase(it);
}

void DBusNotificationPresenter::onActionInvoked(uint serverId, const QString &actionKey)
{
    const auto it = shown_.find(serverId);
    if (it == shown_.end())
        return; // another program's notification
    ReceivedAction action = it->second;
    // An empty buttonKeyPressed tells the receiver the body was clicked rather than a button.
    action.buttonKeyPressed = actionKey == QLatin1String("default") ? QString() : actionKey;
    emit activated(action);
}

void DBusNotificationPresenter::onClosed(uint serverId, uint)
{
    const auto it = shown_.find(serverId);
    if (it == shown_.end())
        return;
    // The reason is ignored: however it closed, the notification can no longer be replaced or
    // clicked.
    serverIds_.erase(it->second.id);
    shown_.erase(it);
}

// ---- the app's presenter ---------------------------------------------------------

DesktopNotificationPresenter::DesktopNotificationPresenter(std::optional<QDBusConnection> bus, QObject *parent)
    : NotificationPresenter(parent)
{
    // The log presenter's activations are forwarded whether or not a bus is used.
    connect(&log_, &NotificationPresenter::activated, this, &NotificationPresenter::activated);
    // Without a usable bus, bus_ stays null and both flags stay false, so show() always goes to
    // the log.
    if (!bus || !bus->isConnected() || !bus->interface())
        return;
    const QString service = QString::fromLatin1(DBusNotificationPresenter::kService);
    bus_ = std::make_unique<DBusNotificationPresenter>(*bus);
    connect(bus_.get(), &NotificationPresenter::activated, this, &NotificationPresenter::activated);
    watcher_ = new QDBusServiceWatcher(service, *bus,
                                       QDBusServiceWatcher::WatchForRegistration |
                                           QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { registered_ = true; });
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { registered_ = false; });
    QDBusConnectionInterface *iface = bus->interface();
    // The watcher reports only later changes, so the current registration and whether the bus can
    // start the service are asked once here.
    registered_ = iface->isServiceRegistered(service).value();
    const QDBusReply<QStringList> activatable = iface->call(QStringLiteral("ListActivatableNames"));
    activatable_ = activatable.isValid() && activatable.value().contains(service);
}

DesktopNotificationPresenter::~DesktopNotificationPresenter() = default;

std::unique_ptr<DesktopNotificationPresenter> DesktopNotificationPresenter::forSession()
{
    if (!SessionBus::available())
        return std::make_unique<DesktopNotificationPresenter>(std::nullopt);
    return std::make_unique<DesktopNotificationPresenter>(QDBusConnection::sessionBus());
}

void DesktopNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel)
{
    if (bus_ && serviceUp())
        bus_->show(content, channel);
    else
        log_.show(content, channel);
}

void DesktopNotificationPresenter::close(std::int64_t id)
{
    // Notifications that went to the log have nothing to close.
    if (bus_ && serviceUp())
        bus_->close(id);
}

} // namespace dayloom
