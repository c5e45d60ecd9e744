#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace dayloom {

// What one start of Dayloom asks of the instance that already runs, in the
// terms of the freedesktop org.freedesktop.Application interface: activate,
// open links, or run a named action.
struct InstanceRequest {
    enum class Kind { Activate, Open, Action };
    Kind kind = Kind::Activate;
    QStringList uris;          // Open
    QString action;            // Action
    QVariantList parameter;    // Action: none or one value
    QVariantMap platformData;  // e.g. "activation-token", "desktop-startup-id"

    static InstanceRequest activate(QVariantMap platformData = {});
    static InstanceRequest open(QStringList uris, QVariantMap platformData = {});
};

// Where the running instance of a data folder can be reached: a well-known
// name on the session bus (org.freedesktop.Application at the matching object
// path) and a local socket in the data folder for sessions without a bus. The
// default data folder has the plain name; any other folder (DAYLOOM_DATA_DIR)
// gets a name of its own, since one Dayloom runs per folder.
struct InstanceAddress {
    static constexpr const char *kBaseName = "org.dayloom.Dayloom";
    static constexpr const char *kInterface = "org.freedesktop.Application";
    static constexpr const char *kSocketName = "instance.socket";
    // Commands that answer (the command line's list, start and complete):
    // Perform(command, arguments) -> one JSON object, at automationPath.
    static constexpr const char *kAutomationInterface = "org.dayloom.Dayloom.Automation";

    QString busName;
    QString objectPath;
    QString automationPath;
    QString socketPath;

    // The address of `dataFolder`, which is the default folder when `isDefault`.
    static InstanceAddress forFolder(const QString &dataFolder, bool isDefault);
};

// The running instance's side: owns the name and the socket and turns what
// arrives into signals on the event loop. Callers from another user are
// refused on both ways in.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Without a bus only the socket is offered.
    InstanceServer(InstanceAddress address, std::optional<QDBusConnection> bus, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Takes the name and opens the socket; answers whether either way in is open.
    bool listen();
    bool ownsBusName() const { return ownsName_; }
    bool socketListening() const;
    const InstanceAddress &address() const { return address_; }

    // Hands a request to the signals below (the D-Bus object and the socket call it).
    void dispatch(const InstanceRequest &request);

    // Commands that answer: the handler receives the command, its arguments and
    // the function that sends its answer (one JSON object), which it calls
    // exactly once, possibly later. Without a handler the answer says so.
    using PerformReply = std::function<void(const QByteArray &answer)>;
    using PerformHandler = std::function<void(const QString &command, const QStringList &arguments, PerformReply reply)>;
    void setPerformHandler(PerformHandler handler) { performHandler_ = std::move(handler); }
    void perform(const QString &command, const QStringList &arguments, PerformReply reply);

signals:
    void activateRequested(const QVariantMap &platformData);
    void openRequested(const QStringList &uris, const QVariantMap &platformData);
    void actionRequested(const QString &name, const QVariantList &parameter, const QVariantMap &platformData);

private:
    void onConnection();
    void onSocketData(QLocalSocket *socket);

    InstanceAddress address_;
    std::optional<QDBusConnection> bus_;
    QObject *adaptor_ = nullptr;
    QObject *automation_ = nullptr;
    PerformHandler performHandler_;
    QLocalServer *server_ = nullptr;
    bool ownsName_ = false;
};

// The side of a second start: hands the request to the running instance,
// through the bus when there is one, else through the socket. An instance
// that is still starting (its lock is held but its ways in are not open yet)
// is given up to `waitMs` to appear.
struct InstanceClient {
    // The status of an answer that says: ask again shortly (the instance is
    // handing over to one that can perform the command).
    static constexpr const char *kRetryStatus = "retry";
    static bool handOver(const InstanceAddress &address, const InstanceRequest &request,
                         std::optional<QDBusConnection> bus, int waitMs = 5000);
    // One attempt each way, no waiting.
    static bool sendOverBus(const InstanceAddress &address, const InstanceRequest &request, QDBusConnection bus);
    static bool sendOverSocket(const InstanceAddress &address, const InstanceRequest &request);

    // A command that answers; the answer, or none when the instance could not
    // be reached within `waitMs` or gave none within `answerMs`.
    static std::optional<QByteArray> perform(const InstanceAddress &address, const QString &command,
                                             const QStringList &arguments, std::optional<QDBusConnection> bus,
                                             int waitMs = 5000, int answerMs = 60000);
};

} // namespace dayloom
