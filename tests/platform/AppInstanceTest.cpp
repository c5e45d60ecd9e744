// One Dayloom per data folder: the running instance is reached through
// org.freedesktop.Application on a private bus this test starts, or through
// the socket in the data folder when there is no bus.
#include "platform/AppInstance.h"
#include "core/Log.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace dayloom {
namespace {

// What reached the server's signals.
struct Received {
    // Signal arguments are kept in arrival order, one vector per signal. The platform-data maps of
    // Open and ActivateAction are dropped.
    std::vector<QVariantMap> activated;
    std::vector<QStringList> opened;
    std::vector<std::pair<QString, QVariantList>> actions;

    // The connections have no context object, so they stay connected for as long as the server
    // exists.
    explicit Received(InstanceServer &server)
    {
        QObject::connect(&server, &InstanceServer::activateRequested,
                         [this](const QVariantMap &data) { activated.push_back(data); });
        QObject::connect(&server, &InstanceServer::openRequested,
                         [this](const QStringList &uris, const QVariantMap &) { opened.push_back(uris); });
        QObject::connect(&server, &InstanceServer::actionRequested,
                         [this](const QString &name, const QVariantList &parameter, const QVariantMap &) {
                             actions.emplace_back(name, parameter);
                         });
    }
    // The total number of requests that reached any of the three signals.
    std::size_t count() const { return activated.size() + opened.size() + actions.size(); }
};

std::vector<InstanceRequest> everyKind()
{
    // The action request is built field by field: one action name and one string parameter.
    InstanceRequest action;
    action.kind = InstanceRequest::Kind::Action;
    action.action = QStringLiteral("open-link");
    action.parameter = {QStringLiteral("dayloom://routine?id=r1")};
    // One request of each kind: an activation with a token, an open with two URIs, and the action.
    return {InstanceRequest::activate({{QStringLiteral("activation-token"), QStringLiteral("t-1")}}),
            InstanceRequest::open({QStringLiteral("dayloom://routine?id=r1"),
                                   QStringLiteral("https://dayloom.page.link/refer?code=u2")}),
            action};
}

void expectAllArrived(const Received &got)
{
    // These ASSERTs stop only this helper, not the calling test.
    ASSERT_EQ(got.activated.size(), 1u);
    EXPECT_EQ(got.activated[0].value(QStringLiteral("activation-token")).toString(), QStringLiteral("t-1"));
    ASSERT_EQ(got.opened.size(), 1u);
    EXPECT_EQ(got.opened[0], QStringList({"dayloom://routine?id=r1", "https://dayloom.page.link/refer?code=u2"}));
    ASSERT_EQ(got.actions.size(), 1u);
    EXPECT_EQ(got.actions[0].first, QStringLiteral("open-link"));
    EXPECT_EQ(got.actions[0].second, QVariantList({QStringLiteral("dayloom://routine?id=r1")}));
}

class AppInstanceTest : public test::AppTest {
protected:
    // false asks for the per-folder address. The first test shows that true gives fixed standard
    // names.
    InstanceAddress address() const { return InstanceAddress::forFolder(dataDir(), false); }
};

TEST_F(AppInstanceTest, AddressesAreValidBusNamesAndDifferPerFolder)
{
    const InstanceAddress standard = InstanceAddress::forFolder(dataDir(), true);
    EXPECT_EQ(standard.busName, QStringLiteral("org.dayloom.Dayloom"));
    EXPECT_EQ(standard.objectPath, QStringLiteral("/org/dayloom/Dayloom"));
    EXPECT_EQ(standard.socketPath, QDir(dataDir()).filePath(QStringLiteral("instance.socket")));

    QDir(dataDir()).mkpath(QStringLiteral("other"));
    const InstanceAddress one = InstanceAddress::forFolder(dataDir(), false);
    const InstanceAddress other = InstanceAddress::forFolder(QDir(dataDir()).filePath(QStringLiteral("other")), false);
    EXPECT_NE(one.busName, standard.busName);
    EXPECT_NE(one.busName, other.busName);
    // The same folder with "/." appended must give the same bus name, so the path is normalised
    // before the name is derived.
    EXPECT_EQ(one.busName, InstanceAddress::forFolder(dataDir() + QStringLiteral("/."), false).busName)
        << "the same folder, however it is written, has one name";
    // Bus-name rules: at least two dot-separated elements of letters, digits and underscores, none
    // starting with a digit, at most 255 characters in total. Object paths are slash-separated
    // elements of the same characters.
    const QRegularExpression busName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    const QRegularExpression path(QStringLiteral("^(/[A-Za-z0-9_]+)+$"));
    for (const auto &a : {standard, one, other}) {
        EXPECT_TRUE(busName.match(a.busName).hasMatch()) << a.busName.toStdString();
        EXPECT_LE(a.busName.size(), 255);
        EXPECT_TRUE(path.match(a.objectPath).hasMatch()) << a.objectPath.toStdString();
    }
}

TEST_F(AppInstanceTest, TheBusHandsEveryRequestToTheRunningInstance)
{
    test::PrivateBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon could not be started";
    // The server owns the "first" connection. "second" stands in for another process on the same
    // bus.
    InstanceServer server(address(), bus.connect(QStringLiteral("first")));
    Received got(server);
    ASSERT_TRUE(server.listen());
    EXPECT_TRUE(server.ownsBusName());
    QDBusConnection second = bus.connect(QStringLiteral("second"));
    EXPECT_TRUE(second.interface()->isServiceRegistered(address().busName).value());

    // The interface is the freedesktop one, so desktops and other tools can call it.
    QDBusMessage introspect = QDBusMessage::createMethodCall(address().busName, address().objectPath,
                                                             QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    // BlockWithGui keeps the event loop running while it waits, so the server in this same thread
    // can answer.
    const QDBusMessage xml = second.call(introspect, QDBus::BlockWithGui, 5000);
    ASSERT_EQ(xml.type(), QDBusMessage::ReplyMessage);
    const QString description = xml.arguments().value(0).toString();
    EXPECT_TRUE(description.contains(QStringLiteral("<interface name=\"org.freedesktop.Application\">")));
    for (const char *signature : {"<method name=\"Activate\">", "<method name=\"Open\">", "<method name=\"ActivateAction\">"})
        EXPECT_TRUE(description.contains(QString::fromLatin1(signature))) << signature;

    // Each call is answered at once, and handled on the next turn of the event loop.
    for (const InstanceRequest &request : everyKind())
        EXPECT_TRUE(InstanceClient::sendOverBus(address(), request, second));
    // The calls return before the signals fire, so the test waits until all three have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.count() == 3; }, 5000));
    expectAllArrived(got);

    // A second server on the same bus cannot take the name away.
    InstanceAddress elsewhere = address();
    // The rival gets its own socket so that its listen succeeds. Only the bus name is contested.
    elsewhere.socketPath = QDir(dataDir()).filePath(QStringLiteral("rival.socket"));
    InstanceServer rival(elsewhere, bus.connect(QStringLiteral("rival")));
    EXPECT_TRUE(rival.listen()) << "its socket opens";
    EXPECT_FALSE(rival.ownsBusName());
    EXPECT_TRUE(InstanceClient::sendOverBus(address(), InstanceRequest::activate(), second));
    // The activation is sent to the bus name and still reaches the first server, bringing its
    // activations to two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.activated.size() == 2; }, 5000)) << "the first still answers";
}

TEST_F(AppInstanceTest, WithoutABusTheSocketServesAndRefusesGarbage)
{
    // With no bus connection the server serves only the socket in the data folder.
    InstanceServer server(address(), std::nullopt);
    Received got(server);
    ASSERT_TRUE(server.listen());
    EXPECT_FALSE(server.ownsBusName());
    EXPECT_TRUE(server.socketListening());
    const QFileInfo socket(address().socketPath);
    // All group and other read/write bits must be clear on the socket file.
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions()) << "only the owner may connect";

    // The client blocks while it waits for the answer, so it runs beside the event loop.
    std::vector<bool> sent;
    for (const InstanceRequest &request : everyKind()) {
        std::atomic<bool> done {false}, ok {false};
        // sendOverSocket blocks, so it runs on a thread while qWaitFor turns the event loop here
        // and lets the server reply. Each thread is joined before the next request.
        std::thread client([&] {
            ok = InstanceClient::sendOverSocket(address(), request);
            done = true;
        });
        // done and ok are atomic because the client thread writes them and this thread reads them.
        QTest::qWaitFor([&] { return done.load(); }, 5000);
        client.join();
        sent.push_back(ok.load());
    }
    EXPECT_EQ(sent, std::vector<bool>({true, true, true}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.count() == 3; }, 5000));
    expectAllArrived(got);

    // Something that is no request is answered "error" and reaches nobody.
    Log::Capture log;
    // Both non-JSON text and JSON with an unknown method are answered with the line "error". The
    // answer is read as one newline-terminated line.
    for (const QByteArray &junk : {QByteArray("not json\n"), QByteArray("{\"method\":\"Quit\"}\n")}) {
        QLocalSocket raw;
        raw.connectToServer(address().socketPath);
        ASSERT_TRUE(raw.waitForConnected(2000));
        raw.write(junk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return raw.canReadLine(); }, 5000));
        EXPECT_EQ(raw.readLine(), QByteArray("error\n"));
    }
    // A short pause lets any stray signal arrive before the count is checked again.
    QTest::qWait(20);
    EXPECT_EQ(got.count(), 3u);
    // Each refused request logs exactly one line.
    EXPECT_EQ(log.lines().count(QStringLiteral("instance: unreadable request")), 2);
}

// std::nullopt leaves only the socket route, and nothing listens on it here, so handOver answers
// false.
TEST_F(AppInstanceTest, ASecondStartWithNobodyToReachGivesUp)
{
    // No server at all: neither way in answers, and the wait is bounded.
    EXPECT_FALSE(InstanceClient::handOver(address(), InstanceRequest::activate(), std::nullopt, 300));
}

} // namespace
} // namespace dayloom
