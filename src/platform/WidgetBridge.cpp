/*
 * Links the app with its widgets and background handler through local sockets, and saves widget
 * texts in an AppGroupStore. Each socket name comes from a hash of the app-group folder combined
 * with a widget kind or an app-group hash. A sender connects, writes one newline-ended line and
 * disconnects. A listener is a QLocalServer that passes each complete line to a callback, which
 * acts only on the exact reload line or on the background prefix. The group id is a process-wide
 * value used only by saveWidgetData; links can also be marked and recognised as widget launches by
 * a query item.
 */
#include "WidgetBridge.h"

#include "AppGroupStore.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUrlQuery>
#include <stdexcept>

namespace dayloom {

namespace {

QString &groupId()
{
    // Process-wide; it starts as the store's default group and changes through setAppGroupId.
    static QString id = QString::fromLatin1(AppGroupStore::kDefaultGroup);
    return id;
}

constexpr int kConnectMs = 500;
// The newline ends each message; listeners act only on complete lines.
const QByteArray kRequest = QByteArrayLiteral("reload\n");
const QByteArray kBackground = QByteArrayLiteral("background ");

QString folderHash()
{
    const QByteArray folder = Paths::appGroupDir().toUtf8();
    // The first 12 hex digits of the path's SHA-1 keep the name short while giving different data
    // folders different socket names.
    return QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
}

QString backgroundSocketName(const QString &appGroup)
{
    // Hashing the group as well gives every group, whatever its characters, a name of fixed length
    // made of hex digits.
    const QString group =
        QString::fromLatin1(QCryptographicHash::hash(appGroup.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("dayloom-background-%1-%2").arg(group, folderHash());
}

// Sends one line to a local server; false when nobody listens there.
bool sendLine(const QString &name, const QByteArray &line)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // Each wait can block for up to 500 ms, so one call can take about a second against a slow
    // listener.
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(line);
    // True means the bytes were written to the socket, not that the listener acted on them.
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

// A local server at name that hands every complete line to onLine.
std::unique_ptr<QObject> lineServer(const QString &name, const char *what, std::function<void(const QByteArray &)> onLine)
{
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(name); // a socket file left behind by a process that ended abruptly
    if (!server->listen(name)) {
        Log::print(QStringLiteral("%1 listener not started: ").arg(QString::fromLatin1(what)) + server->errorString());
        return nullptr;
    }
    QLocalServer *raw = server.get();
    // Using raw as the context ties the connection's life to the server; each client is deleted
    // once it disconnects.
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, onLine] {
        while (QLocalSocket *client = raw->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, onLine] {
                // A partial line stays buffered until its newline arrives, and several lines that
                // arrive together are each passed on.
                while (client->canReadLine())
                    onLine(client->readLine());
            });
        }
    });
    return server;
}

} // namespace

void WidgetBridge::setAppGroupId(const QString &group) { groupId() = group; }
QString WidgetBridge::appGroupId() { return groupId(); }

void WidgetBridge::saveWidgetData(const QString &key, const QString &text)
{
    // A store is opened for the current group on each call; errors from setValue propagate to the
    // caller.
    AppGroupStore(groupId()).setValue(key, text);
}

QString WidgetBridge::socketName(const QString &kind)
{
    // The kind is inserted as given.
    return QStringLiteral("dayloom-widget-%1-%2").arg(kind, folderHash());
}

bool WidgetBridge::updateWidget(const QString &kind) { return sendLine(socketName(kind), kRequest); }

std::unique_ptr<QObject> WidgetBridge::listenForReload(const QString &kind, std::function<void()> onReload)
{
    return lineServer(socketName(kind), "widget reload", [onReload](const QByteArray &line) {
        // Only the exact line, newline included, triggers a reload; anything else is ignored.
        if (line == kRequest && onReload)
            onReload();
    });
}

QUrl WidgetBridge::markAsWidgetLaunch(QUrl link)
{
    QUrlQuery query(link);
    // Added once with an empty value, so marking twice leaves one item; the link's other query
    // items are kept.
    if (!query.hasQueryItem(QString::fromLatin1(kLaunchMarker)))
        query.addQueryItem(QString::fromLatin1(kLaunchMarker), QString());
    link.setQuery(query);
    return link;
}

bool WidgetBridge::isWidgetLaunch(const QUrl &link)
{
    // The marker's presence counts, whatever its value.
    return QUrlQuery(link).hasQueryItem(QString::fromLatin1(kLaunchMarker));
}

bool WidgetBridge::runBackgroundWorker(const std::optional<QUrl> &url, const QString &appGroup)
{
    if (appGroup.isEmpty())
        throw std::invalid_argument("the background worker needs an app group");
    // No URL sends "background \n", which the listener turns back into nullopt.
    const QByteArray text = url ? url->toEncoded() : QByteArray();
    return sendLine(backgroundSocketName(appGroup), kBackground + text + '\n');
}

std::unique_ptr<QObject> WidgetBridge::listenForBackground(const QString &appGroup,
                                                           std::function<void(std::optional<QUrl>)> handler)
{
    return lineServer(backgroundSocketName(appGroup), "widget background", [handler](const QByteArray &line) {
        if (!line.startsWith(kBackground) || !line.endsWith('\n') || !handler)
            return;
        const QByteArray text = line.mid(kBackground.size()).chopped(1);
        // fromEncoded reverses the toEncoded done in runBackgroundWorker.
        handler(text.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl::fromEncoded(text)));
    });
}

} // namespace dayloom
