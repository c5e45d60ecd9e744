#include "DBusNotificationPresenter.h"

#include "SessionBus.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace dayloom {

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}

DBusNotificationPresenter::DBusNotificationPresenter(QDBusConnection bus, QObject *parent)
    : NotificationPresenter(parent), bus_(std::move(bus))
{
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    bus_.connect(service, path, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(service, path, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

bool DBusNotificationPresenter::serviceAvailable()
{
    return SessionBus::serviceAvailable(QString::fromLatin1(kService));
}

void DBusNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel)
{
    const bool urgent = content.criticalAlert || content.category == NotificationCategory::Alarm;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(urgent ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("dayloom"));
    hints.insert(QStringLiteral("category"), content.category == NotificationCategory::Alarm
                                                 ? QStringLiteral("x-dayloom.alarm")
                                                 : QStringLiteral("x-dayloom.reminder"));
    if (!channel.playSound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    if (content.fullScreenIntent)
        hints.insert(QStringLiteral("resident"), true);

    const auto existing = serverIds_.find(content.id);
    const uint replaces = existing == serverIds_.end() ? 0u : existing->second;
    const QString summary = content.title.value_or(QCoreApplication::applicationName());
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       kInterface, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << replaces << QString() << summary
         << content.body.value_or(QString()) << QStringList {QStringLiteral("default"), QStringLiteral("Open")}
         << hints << (urgent ? 0 : -1);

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
    action.buttonKeyPressed = actionKey == QLatin1String("default") ? QString() : actionKey;
    emit activated(action);
}

void DBusNotificationPresenter::onClosed(uint serverId, uint)
{
    const auto it = shown_.find(serverId);
    if (it == shown_.end())
        return;
    serverIds_.erase(it->second.id);
    shown_.erase(it);
}

} // namespace dayloom
