/*
 * Handles single-instance behaviour. The running instance (InstanceServer) listens both on the
 * session bus, through the org.freedesktop.Application interface and an automation interface, and
 * on a local socket in the data folder. A second start (InstanceClient) hands over its activate,
 * open or action request, or runs a command, by trying the bus first and then the socket, and
 * retries every 100 ms until its deadline. Both transports refuse callers from another user id.
 * Requests are emitted as signals on a later event-loop turn. Commands go to performHandler_,
 * which answers through a callback whenever it finishes. On the socket each request is one JSON
 * line and gets one line in reply.
 */
#include "AppInstance.h"

#include "core/Log.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <sys/socket.h>
#include <unistd.h>

namespace dayloom {

namespace {

// A request on the socket is one JSON object on one line; anything longer is refused.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
// Each connect, write and plain reply wait is limited to 2000 ms.
constexpr int kCallTimeoutMs = 2000;
constexpr const char *kPerformMethod = "Perform";

// These names serve both as the D-Bus method names and as the socket's "method" field, so Action
// maps to "ActivateAction".
QString kindName(InstanceRequest::Kind kind)
{
    switch (kind) {
    case InstanceRequest::Kind::Activate: return QStringLiteral("Activate");
    case InstanceRequest::Kind::Open: return QStringLiteral("Open");
    case InstanceRequest::Kind::Action: return QStringLiteral("ActivateAction");
    }
    return {};
}

QByteArray encode(const InstanceRequest &r)
{
    QJsonObject o;
    o.insert(QStringLiteral("method"), kindName(r.kind));
    o.insert(QStringLiteral("uris"), QJsonArray::fromStringList(r.uris));
    o.insert(QStringLiteral("action"), r.action);
    o.insert(QStringLiteral("parameter"), QJsonArray::fromVariantList(r.parameter));
    o.insert(QStringLiteral("platformData"), QJsonObject::fromVariantMap(r.platformData));
    // The trailing newline ends the request, which the server reads with readLine.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<InstanceRequest> decode(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    // A parse error or a non-object document yields nullopt, and the server answers that with
    // "error".
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    InstanceRequest r;
    const QString method = o.value(QStringLiteral("method")).toString();
    // The method must exactly match one of the three names. Anything else, including "Perform", is
    // rejected here.
    if (method == kindName(InstanceRequest::Kind::Activate))
        r.kind = InstanceRequest::Kind::Activate;
    else if (method == kindName(InstanceRequest::Kind::Open))
        r.kind = InstanceRequest::Kind::Open;
    else if (method == kindName(InstanceRequest::Kind::Action))
        r.kind = InstanceRequest::Kind::Action;
    else
        return std::nullopt;
    // Missing fields give empty lists or strings, and a uri that is not a string becomes an empty
    // string.
    for (const QJsonValue &uri : o.value(QStringLiteral("uris")).toArray())
        r.uris.append(uri.toString());
    r.action = o.value(QStringLiteral("action")).toString();
    r.parameter = o.value(QStringLiteral("parameter")).toArray().toVariantList();
    r.platformData = o.value(QStringLiteral("platformData")).toObject().toVariantMap();
    return r;
}

} // namespace

// An object on the bus that only its owner may call.
class OwnerOnly : public QObject, protected QDBusContext {
    Q_OBJECT // so that the bus finds the QDBusContext of the objects below
public:
    using QObject::QObject;

protected:
    // A session bus is the user's own, but a bus shared with other users must
    // not let them drive this one.
    bool fromOwner()
    {
        // A direct call from inside this process carries no D-Bus message and is allowed.
        if (!calledFromDBus())
            return true;
        // The bus daemon reports the user id of the sender's connection. An invalid reply or a
        // different uid leads to the refusal below.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
        if (uid.isValid() && uid.value() == ::getuid())
            return true;
        // The caller receives AccessDenied, and the slot's caller then skips the request.
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only the owner may use this instance"));
        return false;
    }
};

// org.freedesktop.Application on the session bus, for the instance server.
class FreedesktopApplication : public OwnerOnly {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit FreedesktopApplication(InstanceServer *server) : OwnerOnly(server), server_(server) {}

public slots:
    void Activate(const QVariantMap &platformData)
    {
        if (fromOwner())
            server_->dispatch(InstanceRequest::activate(platformData));
    }
    void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        if (fromOwner())
            server_->dispatch(InstanceRequest::open(uris, platformData));
    }
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData)
    {
        if (!fromOwner())
            return;
        // The action's name, parameters and platform data are copied into an Action request, which
        // goes through the same queued dispatch as the other two kinds.
        InstanceRequest r;
        r.kind = InstanceRequest::Kind::Action;
        r.action = name;
        r.parameter = parameter;
        r.platformData = platformData;
        server_->dispatch(r);
    }

private:
    InstanceServer *server_;
};

// org.dayloom.Dayloom.Automation: commands answered with one JSON object, sent
// when the command has finished.
class AutomationObject : public OwnerOnly {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dayloom.Dayloom.Automation")
public:
    explicit AutomationObject(InstanceServer *server) : OwnerOnly(server), server_(server) {}

public slots:
    QString Perform(const QString &command, const QStringList &arguments)
    {
        if (!fromOwner())
            return {};
        // With a delayed reply the returned empty string is not sent. The real answer goes out
        // later through the callback.
        setDelayedReply(true);
        // The message and the connection are copied so that the callback can reply after this slot
        // has returned.
        const QDBusMessage call = message();
        QDBusConnection bus = connection();
        server_->perform(command, arguments, [call, bus](const QByteArray &answer) mutable {
            bus.send(call.createReply(QString::fromUtf8(answer)));
        });
        return {};
    }

private:
    InstanceServer *server_;
};

InstanceRequest InstanceRequest::activate(QVariantMap platformData)
{
    InstanceRequest r;
    r.platformData = std::move(platformData);
    return r;
}

InstanceRequest InstanceRequest::open(QStringList uris, QVariantMap platformData)
{
    InstanceRequest r;
    r.kind = Kind::Open;
    r.uris = std::move(uris);
    r.platformData = std::move(platformData);
    return r;
}

InstanceAddress InstanceAddress::forFolder(const QString &dataFolder, bool isDefault)
{
    InstanceAddress a;
    a.busName = QString::fromLatin1(kBaseName);
    if (!isDefault) {
        // The canonical path makes the same folder reached through different spellings or symlinks
        // map to one name. It is empty for a folder that does not exist, and then the raw path is
        // hashed.
        const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
        const QByteArray digest = QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(),
                                                           QCryptographicHash::Sha256);
        // A name element must not start with a digit.
        a.busName += QStringLiteral(".Folder") + QString::fromLatin1(digest.toHex().left(16));
    }
    // Dots become slashes after a leading slash, so a bus name "a.b.C" gives the object path
    // "/a/b/C".
    a.objectPath = QLatin1Char('/') + QString(a.busName).replace(QLatin1Char('.'), QLatin1Char('/'));
    a.automationPath = a.objectPath + QStringLiteral("/Automation");
    // The socket sits inside the data folder, so each folder has its own.
    a.socketPath = QDir(dataFolder).filePath(QString::fromLatin1(kSocketName));
    return a;
}

// ---- the running instance ------------------------------------------------------

InstanceServer::InstanceServer(InstanceAddress address, std::optional<QDBusConnection> bus, QObject *parent)
    : QObject(parent), address_(std::move(address)), bus_(std::move(bus))
{
}

InstanceServer::~InstanceServer()
{
    // Bus objects and the name are released only when this instance claimed the name.
    if (bus_ && ownsName_) {
        bus_->unregisterObject(address_.automationPath);
        bus_->unregisterObject(address_.objectPath);
        bus_->unregisterService(address_.busName);
    }
    if (server_)
        server_->close();
}

bool InstanceServer::listen()
{
    if (bus_ && bus_->isConnected() && bus_->interface()) {
        adaptor_ = new FreedesktopApplication(this);
        // The object is exported before the name is claimed, so a caller that sees the name also
        // finds the object.
        if (!bus_->registerObject(address_.objectPath, adaptor_, QDBusConnection::ExportAllSlots))
            Log::print(QStringLiteral("instance: could not export ") + address_.objectPath);
        else if (!bus_->registerService(address_.busName))
            Log::print(QStringLiteral("instance: the name %1 is taken: %2")
                           .arg(address_.busName, bus_->lastError().message()));
        else
            ownsName_ = true;
        // Without the name, the exported object is withdrawn and the automation object is never
        // exported.
        if (!ownsName_) {
            bus_->unregisterObject(address_.objectPath);
        } else {
            automation_ = new AutomationObject(this);
            if (!bus_->registerObject(address_.automationPath, automation_, QDBusConnection::ExportAllSlots))
                Log::print(QStringLiteral("instance: could not export ") + address_.automationPath);
        }
    }
    server_ = new QLocalServer(this);
    // UserAccessOption limits the socket file to this user. The peer check in onConnection still
    // runs for each connection.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The data folder is locked by this process: a socket file left there is stale.
    QLocalServer::removeServer(address_.socketPath);
    // A failed listen is only logged. The bus may still carry requests.
    if (!server_->listen(address_.socketPath))
        Log::print(QStringLiteral("instance: no socket at %1: %2").arg(address_.socketPath, server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::onConnection);
    // Success means at least one transport is available. For example, a taken bus name with a
    // listening socket still returns true.
    return ownsName_ || server_->isListening();
}

bool InstanceServer::socketListening() const { return server_ && server_->isListening(); }

void InstanceServer::dispatch(const InstanceRequest &request)
{
    // Answered first, handled on the next turn: the caller does not wait for a window.
    QMetaObject::invokeMethod(
        this,
        [this, request] {
            switch (request.kind) {
            case InstanceRequest::Kind::Activate: emit activateRequested(request.platformData); break;
            case InstanceRequest::Kind::Open: emit openRequested(request.uris, request.platformData); break;
            case InstanceRequest::Kind::Action:
                emit actionRequested(request.action, request.parameter, request.platformData);
                break;
            }
        },
        Qt::QueuedConnection);
}

void InstanceServer::perform(const QString &command, const QStringList &arguments, PerformReply reply)
{
    // With no handler set, the caller receives an immediate failure object instead of waiting.
    if (!performHandler_) {
        QJsonObject answer;
        answer.insert(QStringLiteral("status"), QStringLiteral("failed"));
        answer.insert(QStringLiteral("message"), QStringLiteral("this Dayloom takes no commands"));
        reply(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        return;
    }
    performHandler_(command, arguments, std::move(reply));
}

void InstanceServer::onConnection()
{
    // The loop drains every pending connection, because a single signal may cover several.
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // SO_PEERCRED yields the peer's uid. A failed query is refused in the same way as another
        // user.
        ucred peer {};
        socklen_t length = sizeof peer;
        if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0
            || peer.uid != ::getuid()) {
            Log::print(QStringLiteral("instance: refused a connection from another user"));
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onSocketData(socket); });
        // Data may have arrived before readyRead was connected, and that data is handled right
        // away.
        if (socket->bytesAvailable() > 0)
            onSocketData(socket);
    }
}

void InstanceServer::onSocketData(QLocalSocket *socket)
{
    // The handler waits for a full line. More than 64 KiB without a newline aborts the connection.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            Log::print(QStringLiteral("instance: request too long"));
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxRequestBytes);
    // A command that answers: {"method": "Perform", "command": …, "arguments": […]},
    // answered with one line of JSON when it has finished.
    const QJsonObject object = QJsonDocument::fromJson(line.trimmed()).object();
    if (object.value(QStringLiteral("method")).toString() == QLatin1String(kPerformMethod)) {
        QStringList arguments;
        for (const QJsonValue &a : object.value(QStringLiteral("arguments")).toArray())
            arguments << a.toString();
        // The guard drops a late answer when the socket has already been deleted after a
        // disconnect.
        QPointer<QLocalSocket> guarded(socket);
        perform(object.value(QStringLiteral("command")).toString(), arguments, [guarded](const QByteArray &answer) {
            if (!guarded)
                return;
            // One answer line is written, and the connection then closes. Each connection carries
            // exactly one request.
            guarded->write(answer + '\n');
            guarded->disconnectFromServer();
        });
        return;
    }
    const std::optional<InstanceRequest> request = decode(line.trimmed());
    if (!request) {
        Log::print(QStringLiteral("instance: unreadable request"));
        socket->write("error\n");
    } else {
        dispatch(*request);
        socket->write("ok\n");
    }
    // The disconnect after "ok" or "error" triggers the deleteLater set in onConnection.
    socket->disconnectFromServer();
}

// ---- a second start ------------------------------------------------------------

bool InstanceClient::sendOverBus(const InstanceAddress &address, const InstanceRequest &request, QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    // The method name comes from kindName and the interface from kInterface, matching the slots of
    // FreedesktopApplication.
    QDBusMessage call = QDBusMessage::createMethodCall(address.busName, address.objectPath,
                                                       QString::fromLatin1(InstanceAddress::kInterface),
                                                       kindName(request.kind));
    // The argument order matches each slot's signature.
    switch (request.kind) {
    case InstanceRequest::Kind::Activate: call << request.platformData; break;
    case InstanceRequest::Kind::Open: call << request.uris << request.platformData; break;
    case InstanceRequest::Kind::Action: call << request.action << request.parameter << request.platformData; break;
    }
    // Never start anything on the bus's behalf: the instance is either there or not.
    call.setAutoStartService(false);
    // Waits in a local event loop, so a caller in the same process can still be answered.
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kCallTimeoutMs);
    // Any error reply, including AccessDenied, a missing owner or a timeout, counts as not handed
    // over.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool InstanceClient::sendOverSocket(const InstanceAddress &address, const InstanceRequest &request)
{
    QLocalSocket socket;
    socket.connectToServer(address.socketPath);
    if (!socket.waitForConnected(kCallTimeoutMs))
        return false;
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(kCallTimeoutMs))
        return false;
    // A single deadline covers all read waits, so partial data cannot stretch the wait past 2000
    // ms.
    QDeadlineTimer deadline(kCallTimeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    // Only an exact "ok" line succeeds. "error", silence or a partial line all fail.
    return socket.readLine().trimmed() == "ok";
}

namespace {

std::optional<QByteArray> performOverBus(const InstanceAddress &address, const QString &command,
                                         const QStringList &arguments, QDBusConnection bus, int answerMs)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(address.busName, address.automationPath,
                                                       QString::fromLatin1(InstanceAddress::kAutomationInterface),
                                                       QString::fromLatin1(kPerformMethod));
    call << command << arguments;
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, answerMs);
    // An error reply or a reply without arguments gives nullopt.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().toString().toUtf8();
}

// Connected: whether the command reached the instance (then it is not sent again).
std::optional<QByteArray> performOverSocket(const InstanceAddress &address, const QString &command,
                                            const QStringList &arguments, int answerMs, bool *connected)
{
    QLocalSocket socket;
    socket.connectToServer(address.socketPath);
    *connected = socket.waitForConnected(kCallTimeoutMs);
    if (!*connected)
        return std::nullopt;
    QJsonObject o;
    o.insert(QStringLiteral("method"), QString::fromLatin1(kPerformMethod));
    o.insert(QStringLiteral("command"), command);
    o.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(arguments));
    socket.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(kCallTimeoutMs))
        return std::nullopt;
    QDeadlineTimer deadline(answerMs);
    while (!socket.canReadLine() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    // When no full line arrives within answerMs the result is nullopt, but *connected stays true,
    // so the caller does not resend.
    if (!socket.canReadLine())
        return std::nullopt;
    return socket.readLine().trimmed();
}

} // namespace

std::optional<QByteArray> InstanceClient::perform(const InstanceAddress &address, const QString &command,
                                                  const QStringList &arguments, std::optional<QDBusConnection> bus,
                                                  int waitMs, int answerMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        // If the bus name has an owner, its answer is returned even when it is nullopt, and the
        // socket is not tried.
        if (bus && bus->isConnected()) {
            // Only the name's owner can answer on the bus; asking for it does not start anything.
            if (bus->interface() && bus->interface()->isServiceRegistered(address.busName).value())
                return performOverBus(address, command, arguments, *bus, answerMs);
        }
        if (QFileInfo::exists(address.socketPath)) {
            bool connected = false;
            std::optional<QByteArray> answer = performOverSocket(address, command, arguments, answerMs, &connected);
            // Once the socket connected, the result is final, so a command that may have run is
            // never sent twice.
            if (connected)
                return answer;
        }
        // The deadline is checked after each attempt, so a waitMs of 0 still tries once.
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(100);
    }
}

// Each round tries the bus and then the socket. Each attempt can take up to 2000 ms, so the total
// may run past waitMs.
bool InstanceClient::handOver(const InstanceAddress &address, const InstanceRequest &request,
                              std::optional<QDBusConnection> bus, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (bus && sendOverBus(address, request, *bus))
            return true;
        if (sendOverSocket(address, request))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

} // namespace dayloom

#include "AppInstance.moc"
