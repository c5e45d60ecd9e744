#include "WidgetBridge.h"

#include "AppGroupStore.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace dayloom {

namespace {

QString &groupId()
{
    static QString id = QString::fromLatin1(AppGroupStore::kDefaultGroup);
    return id;
}

constexpr int kConnectMs = 500;
const QByteArray kRequest = QByteArrayLiteral("reload\n");

} // namespace

void WidgetBridge::setAppGroupId(const QString &group) { groupId() = group; }
QString WidgetBridge::appGroupId() { return groupId(); }

void WidgetBridge::saveWidgetData(const QString &key, const QString &text)
{
    AppGroupStore(groupId()).setValue(key, text);
}

QString WidgetBridge::socketName(const QString &kind)
{
    const QByteArray folder = Paths::appGroupDir().toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("dayloom-widget-%1-%2").arg(kind, hash);
}

bool WidgetBridge::updateWidget(const QString &kind)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(kind));
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kRequest);
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

std::unique_ptr<QObject> WidgetBridge::listenForReload(const QString &kind, std::function<void()> onReload)
{
    auto server = std::make_unique<QLocalServer>();
    const QString name = socketName(kind);
    QLocalServer::removeServer(name); // a socket file left behind by a widget that ended abruptly
    if (!server->listen(name)) {
        Log::print(QStringLiteral("widget reload listener not started: ") + server->errorString());
        return nullptr;
    }
    QLocalServer *raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, onReload] {
        while (QLocalSocket *client = raw->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, onReload] {
                while (client->canReadLine())
                    if (client->readLine() == kRequest && onReload)
                        onReload();
            });
        }
    });
    return server;
}

} // namespace dayloom
