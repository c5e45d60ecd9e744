// Several devices, several server processes, offline stretches and a server
// that dies: what was written arrives, once.
#include "CloudTestSupport.h"

#include "support/Await.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

namespace dayloom {
namespace {

using test::CloudServer;
using test::RemoteDevice;

// Each test gets a fresh database and its own server. Devices are given temporary folders, which
// stay alive in "folders" until the fixture is destroyed, after the devices the test body holds.
class SyncTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The database name is kept so that a second CloudServer can share the same data.
        database = test::Postgres::shared().freshDatabase();
        server = std::make_unique<CloudServer>(database);
    }
    // A device with a data folder of its own.
    std::unique_ptr<RemoteDevice> newDevice(const CloudServer &on)
    {
        // The fixture owns the folder; the device only receives its path.
        folders.push_back(std::make_unique<QTemporaryDir>());
        return std::make_unique<RemoteDevice>(folders.back()->path(), on);
    }
    // What the server holds, read by a device of its own.
    ValueMap serverState(RemoteDevice &reader, const DocPath &doc)
    {
        // The read comes from the given device's store, so callers pass a device other than the
        // writer to see what reached the server.
        auto fetched = reader.store().fetch(doc);
        return test::await(fetched).data();
    }

    QString database;
    std::unique_ptr<CloudServer> server;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

DocPath userDoc(const AuthUser &u) { return DocPath::of({QStringLiteral("users"), u.uid}); }

const QString kPassword = QStringLiteral("secret-1");

// A new account with an address, so that other devices can sign in to it.
AuthUser signUp(test::Device &device)
{
    const AuthUser anon = device.auth().signInAnonymously();
    // The address comes from the lower-cased uid, so every account made here gets a distinct
    // address.
    return device.auth().linkWithEmail(anon.uid.toLower() + QStringLiteral("@example.com"), kPassword);
}

TEST_F(SyncTest, TwoDevicesOnOneAccountConverge)
{
    auto a = newDevice(*server);
    auto b = newDevice(*server);
    const AuthUser user = signUp(*a);
    const QString address = *user.email;
    // Starting from 0 and an empty list gives the increments and unions a known base.
    a->store().set(userDoc(user), {{"routineStarts", 0}, {"history", ValueList {}}});
    a->settle();
    // The second device must land on the same account as the first.
    ASSERT_EQ(b->auth().signInWithEmail(address, kPassword).uid, user.uid);

    ValueMap seenByA, seenByB;
    Listener la = a->store().listenDocument(userDoc(user), [&](const DocumentSnapshot &s) { seenByA = s.data(); });
    Listener lb = b->store().listenDocument(userDoc(user), [&](const DocumentSnapshot &s) { seenByB = s.data(); });
    // Both count and record at once; no increment and no entry is lost.
    for (int i = 0; i < 5; ++i) {
        // Each turn adds 1 on each device, and each device adds its own tag. After 5 turns the
        // count is 10, and the history holds a0..a4 and b0..b4, which is 10 distinct entries.
        a->store().merge(userDoc(user), {{"routineStarts", FieldValue::increment(std::int64_t {1})}, {"history", FieldValue::arrayUnion({QStringLiteral("a%1").arg(i)})}});
        b->store().merge(userDoc(user), {{"routineStarts", FieldValue::increment(std::int64_t {1})}, {"history", FieldValue::arrayUnion({QStringLiteral("b%1").arg(i)})}});
    }
    // A write in a subcollection travels together with the merges on the parent.
    b->store().set(userDoc(user).child("routines").child("r1"), {{"name", "Evening"}});
    a->settle();
    b->settle();
    // Both listeners must report 10. On timeout, both views are printed.
    ASSERT_TRUE(test::waitFor([&] { return seenByA.value("routineStarts") == Value(10) && seenByB.value("routineStarts") == Value(10); }))
        << Value(seenByA).debugString().toStdString() << " / " << Value(seenByB).debugString().toStdString();
    EXPECT_EQ(seenByA, seenByB);
    EXPECT_EQ(seenByA.value("history").toList().size(), 10u);
    auto routines = a->store().fetchCollection(userDoc(user).child("routines"));
    EXPECT_EQ(test::await(routines).docs.size(), 1u);
}

TEST_F(SyncTest, DevicesOnTwoServerProcessesHearEachOther)
{
    // A second server process runs on the same database. A change written through one process has
    // to reach devices on the other.
    CloudServer second(database);
    auto a = newDevice(*server);
    auto b = newDevice(second);
    const AuthUser user = signUp(*a);
    const QString address = *user.email;
    b->auth().signInWithEmail(address, kPassword);
    const DocPath routines = userDoc(user).child("routines");

    std::vector<QStringList> onB;
    // Every snapshot is appended, so back() is always the latest one.
    Listener l = b->store().listenCollection(routines, [&](const QuerySnapshot &s) {
        QStringList ids;
        for (const auto &d : s.docs)
            ids << d.id();
        onB.push_back(ids);
    });
    // The test waits for the live feed and its first snapshot before writing, so the write arrives
    // as a change.
    ASSERT_TRUE(test::waitFor([&] { return b->remote().isLive() && !onB.empty(); }));
    a->store().set(routines.child("fromA"), {{"name", "Morning"}});
    // Only the notification of process 1 reaches process 2; nothing on B asks.
    ASSERT_TRUE(test::waitFor([&] { return onB.back() == QStringList {"fromA"}; }));

    QStringList onA;
    // The list is rebuilt from each snapshot.
    Listener la = a->store().listenCollection(routines, [&](const QuerySnapshot &s) {
        onA.clear();
        for (const auto &d : s.docs)
            onA << d.id();
    });
    b->store().set(routines.child("fromB"), {{"name", "Night"}});
    EXPECT_TRUE(test::waitFor([&] { return onA == QStringList({"fromA", "fromB"}); }));
}

TEST_F(SyncTest, TwoHundredOfflineWritesAllArriveAfterReconnecting)
{
    auto a = newDevice(*server);
    const AuthUser user = signUp(*a);
    a->store().set(userDoc(user), {{"count", 0}});
    a->settle();
    // The server is killed before the loop, so all 200 writes queue on the device.
    server->kill();
    for (int i = 0; i < 200; ++i) {
        // Odd i gives an increment; there are 100 of these (1, 3, …, 199). Even i writes a stats
        // document, also 100, named with three padded digits: i = 4 gives "s004".
        if (i % 2)
            a->store().merge(userDoc(user), {{"count", FieldValue::increment(std::int64_t {1})}});
        else
            a->store().set(userDoc(user).child("stats").child(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'))), {{"i", i}});
    }
    // Offline, the device already shows all of it.
    EXPECT_EQ(a->store().get(userDoc(user)).data().value("count"), Value(100));
    EXPECT_EQ(a->remote().pendingWrites(), 200);

    // After the restart, flush waits up to 60000 for the outbox to empty and returns false if it
    // does not.
    server->restart();
    ASSERT_TRUE(a->remote().flush(60000));
    // A fresh device signed in to the same account reads from the server, not from the writer's
    // cache.
    auto reader = newDevice(*server);
    reader->auth().signInWithEmail(*user.email, kPassword);
    EXPECT_EQ(serverState(*reader, userDoc(user)).value("count"), Value(100));
    auto stats = reader->store().fetchCollection(userDoc(user).child("stats"));
    EXPECT_EQ(test::await(stats).docs.size(), 100u);
}

TEST_F(SyncTest, AServerKilledMidWritesLosesNoAcknowledgedWrite)
{
    auto a = newDevice(*server);
    const AuthUser user = signUp(*a);
    const DocPath counter = userDoc(user);
    a->store().set(counter, {{"count", 0}});
    a->settle();
    // Each write adds 1 and a distinct value i. A count of exactly 300 rules out both lost and
    // repeated increments, and 300 seen entries shows that every write is present.
    constexpr int kWrites = 300;
    for (int i = 0; i < kWrites; ++i)
        a->store().merge(counter, {{"count", FieldValue::increment(std::int64_t {1})}, {"seen", FieldValue::arrayUnion({i})}});
    // Kill the server once part of the outbox is acknowledged.
    ASSERT_TRUE(test::waitFor([&] { return a->remote().pendingWrites() < kWrites; }, 30000));
    server->kill();
    // The number is read after the kill, so it counts only what the server confirmed before dying.
    const int acknowledged = kWrites - a->remote().pendingWrites();
    server->restart();
    ASSERT_TRUE(a->remote().flush(60000));

    auto reader = newDevice(*server);
    reader->auth().signInWithEmail(*user.email, kPassword);
    const ValueMap state = serverState(*reader, counter);
    // Every write is there exactly once: those acknowledged before the kill,
    // and those sent again after it (a batch cut off by the kill is not
    // applied twice).
    EXPECT_GE(acknowledged, 1);
    EXPECT_EQ(state.value("count"), Value(kWrites));
    EXPECT_EQ(state.value("seen").toList().size(), static_cast<size_t>(kWrites));
}

TEST_F(SyncTest, TurningTheCloudOnKeepsTheEmbeddedUsersData)
{
    // One folder is used first by the embedded services and then by the remote device.
    QTemporaryDir folder;
    AuthUser user;
    {
        // The embedded services live only in this block. Their files are closed before the remote
        // device opens the same folder.
        LocalAuthBackend local(folder.path() + QStringLiteral("/accounts.sqlite"), folder.path() + QStringLiteral("/outbox"));
        DocumentStore embedded(folder.path() + QStringLiteral("/documents.sqlite"));
        user = local.signInAnonymously();
        user = local.linkWithEmail(user.uid.toLower() + QStringLiteral("@example.com"), kPassword);
        embedded.set(userDoc(user), {{"routineStarts", 4}});
        embedded.set(userDoc(user).child("routines").child("r1"), {{"name", "Morning"}});
        embedded.set(userDoc(user).child("stats").child("r1"), {{"routineId", "r1"}, {"completions", ValueList {ValueMap {{"s", 1}}}}});
        // This document sits outside the user's own tree and must still be carried over.
        embedded.set(DocPath::parse("sharedRoutines/r1"), {{"name", "Morning"}, {"sharedBy", user.uid}});
    }
    {
        // Passing the existing accounts file lets the embedded sign-in carry over to the cloud
        // device.
        RemoteDevice device(folder.path(), *server, folder.path() + QStringLiteral("/accounts.sqlite"));
        EXPECT_EQ(device.auth().currentUser(), user);
        // This takes over the embedded documents for this uid. They show at once on the device,
        // and the flush then uploads them.
        device.remote().takeOver(folder.path() + QStringLiteral("/documents.sqlite"), user.uid);
        EXPECT_EQ(device.store().get(userDoc(user)).data().value("routineStarts"), Value(4));
        ASSERT_TRUE(device.remote().flush(30000));
    }
    // Another machine signs in with the same address and password.
    auto other = newDevice(*server);
    // The other machine must get the same uid, proving the account itself moved to the server.
    EXPECT_EQ(other->auth().signInWithEmail(*user.email, kPassword).uid, user.uid);
    EXPECT_EQ(serverState(*other, userDoc(user)).value("routineStarts"), Value(4));
    auto routines = other->store().fetchCollection(userDoc(user).child("routines"));
    EXPECT_EQ(test::await(routines).docs.size(), 1u);
    auto stats = other->store().fetchCollection(userDoc(user).child("stats"));
    EXPECT_EQ(test::await(stats).docs.size(), 1u);
    EXPECT_EQ(serverState(*other, DocPath::parse("sharedRoutines/r1")).value("sharedBy"), Value(user.uid));
}

} // namespace
} // namespace dayloom
