// One suite of document-store and account behaviour, run against the embedded
// services and against the cloud's (through a dayloom-cloud process on
// PostgreSQL): both must behave alike.
#include "CloudTestSupport.h"

#include "support/Await.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace dayloom {
namespace {

using test::authError;
using test::storeError;

// Backend of local files in the test's data folder, with no per-suite setup.
struct Embedded {
    static std::unique_ptr<test::Device> make(const QString &dir) { return std::make_unique<test::EmbeddedDevice>(dir); }
    static void setUpSuite() {}
    static void tearDownSuite() {}
};

// Backend of one CloudServer per typed suite, started on a fresh PostgreSQL database in setUpSuite
// and dropped in tearDownSuite; make needs it running, so it only works between those two.
struct Remote {
    static std::unique_ptr<test::CloudServer> &server()
    {
        static std::unique_ptr<test::CloudServer> s;
        return s;
    }
    static std::unique_ptr<test::Device> make(const QString &dir) { return std::make_unique<test::RemoteDevice>(dir, *server()); }
    static void setUpSuite() { server() = std::make_unique<test::CloudServer>(test::Postgres::shared().freshDatabase()); }
    static void tearDownSuite() { server().reset(); }
};

// The suite hooks delegate to the backend, and each test gets a new device on its own data folder.
template <typename Backend>
class ConformanceTest : public test::AppTest {
protected:
    static void SetUpTestSuite() { Backend::setUpSuite(); }
    static void TearDownTestSuite() { Backend::tearDownSuite(); }
    void SetUp() override
    {
        AppTest::SetUp();
        device = Backend::make(dataDir());
    }
    void TearDown() override
    {
        // The device is destroyed before the base teardown runs.
        device.reset();
        AppTest::TearDown();
    }
    DocumentStore &store() { return device->store(); }
    AuthBackend &auth() { return device->auth(); }
    // A signed-in user's own place in the tree, where every backend lets it write.
    DocPath mine(const QString &rest)
    {
        if (!auth().currentUser())
            auth().signInAnonymously();
        return DocPath::parse(QStringLiteral("users/") + auth().currentUser()->uid + QLatin1Char('/') + rest);
    }
    // The document as this device holds it and, once settled, as a fresh read
    // (from the server, for the cloud) answers it.
    void expectDocument(const DocPath &path, const std::optional<ValueMap> &expected)
    {
        // The local answer is checked before any settle, then the store is settled and fetched so
        // the fetched copy must match too.
        const DocumentSnapshot local = store().get(path);
        EXPECT_EQ(local.exists(), expected.has_value()) << path.toString().toStdString();
        if (expected)
            EXPECT_EQ(local.data(), *expected) << Value(local.data()).debugString().toStdString();
        device->settle();
        auto fetched = store().fetch(path);
        const DocumentSnapshot server = test::await(fetched);
        EXPECT_EQ(server.exists(), expected.has_value()) << path.toString().toStdString();
        if (expected)
            EXPECT_EQ(server.data(), *expected) << Value(server.data()).debugString().toStdString();
    }

    std::unique_ptr<test::Device> device;
};

using Backends = ::testing::Types<Embedded, Remote>;
// Names the typed instances in test output; every type other than Embedded is called Remote.
class BackendNames {
public:
    template <typename T>
    static std::string GetName(int) { return std::is_same_v<T, Embedded> ? "Embedded" : "Remote"; }
};
TYPED_TEST_SUITE(ConformanceTest, Backends, BackendNames);

TYPED_TEST(ConformanceTest, SetMergeUpdateAndDeleteFoldAsDocumented)
{
    const DocPath doc = this->mine(QStringLiteral("routines/r1"));
    this->store().set(doc, {{"name", "Morning"}, {"nested", ValueMap {{"a", 1}, {"b", 2}}}, {"list", ValueList {1, 2}}});
    // merge folds nested maps key by key, keeps an empty map as a value and removes name through
    // deleteField: nested becomes a 1, b 3, c 4, and list stays.
    this->store().merge(doc, {{"nested", ValueMap {{"b", 3}, {"c", 4}}}, {"empty", ValueMap {}}, {"name", FieldValue::deleteField()}});
    this->expectDocument(doc, ValueMap {{"nested", ValueMap {{"a", 1}, {"b", 3}, {"c", 4}}}, {"list", ValueList {1, 2}}, {"empty", ValueMap {}}});

    // update replaces whole top-level values, set replaces the document.
    this->store().update(doc, {{"nested", ValueMap {{"z", true}}}});
    this->expectDocument(doc, ValueMap {{"nested", ValueMap {{"z", true}}}, {"list", ValueList {1, 2}}, {"empty", ValueMap {}}});
    this->store().set(doc, {{"only", 1.5}});
    this->expectDocument(doc, ValueMap {{"only", 1.5}});

    // update of a missing document fails with not-found.
    EXPECT_EQ(storeError([&] { this->store().update(this->mine(QStringLiteral("routines/missing")), {{"a", 1}}); }), "not-found");
    this->store().remove(doc);
    this->store().remove(doc); // a missing document is no error
    this->expectDocument(doc, std::nullopt);
}

TYPED_TEST(ConformanceTest, IncrementsAndUnionsApplyToTheStoredValue)
{
    // Called only for its sign-in; the account document users/<uid> is then addressed directly.
    this->mine(QStringLiteral("x"));
    const DocPath account = DocPath::of({QStringLiteral("users"), this->auth().currentUser()->uid});
    this->store().merge(account, {{"count", 2}, {"real", 1.5}, {"history", ValueList {"a"}}});
    // Increments add to stored numbers: count 2 + 3 = 5, real 1.5 + 1.0 = 2.5, and the absent
    // fresh starts from its increment, 7. arrayUnion adds only absent elements, once: "a" exists
    // already and "b" is added once though given twice.
    this->store().merge(account, {{"count", FieldValue::increment(std::int64_t {3})},
                                  {"real", FieldValue::increment(1.0)},
                                  {"fresh", FieldValue::increment(std::int64_t {7})},
                                  {"history", FieldValue::arrayUnion({"a", "b", "b"})}});
    this->expectDocument(account, ValueMap {{"count", 5}, {"real", 2.5}, {"history", ValueList {"a", "b"}}, {"fresh", 7}});

    // The server timestamp already reads as a timestamp in the local copy.
    this->store().merge(account, {{"at", FieldValue::serverTimestamp()}});
    EXPECT_TRUE(this->store().get(account).data().value("at").isTimestamp());
}

TYPED_TEST(ConformanceTest, CollectionsReadInIdOrderAndTreesGoWhole)
{
    const DocPath routines = this->mine(QStringLiteral("routines"));
    // Written in the order b, a, c; getCollection returns them sorted by id.
    for (const char *id : {"b", "a", "c"})
        this->store().set(routines.child(QString::fromLatin1(id)), {{"id", id}});
    // A document in a's subcollection does not count among routines, so only three ids come back.
    this->store().set(routines.child("a").child("steps").child("s1"), {{"n", 1}});
    QStringList ids;
    for (const DocumentSnapshot &d : this->store().getCollection(routines).docs)
        ids << d.id();
    EXPECT_EQ(ids, QStringList({"a", "b", "c"}));

    // removeTree takes a together with its steps; once settled, two routines remain and steps is
    // empty.
    this->store().removeTree(routines.child("a"));
    this->device->settle();
    auto fetched = this->store().fetchCollection(routines);
    EXPECT_EQ(test::await(fetched).docs.size(), 2u);
    auto steps = this->store().fetchCollection(routines.child("a").child("steps"));
    EXPECT_TRUE(test::await(steps).docs.empty());
}

TYPED_TEST(ConformanceTest, ListenersHearTheCurrentStateThenEachChange)
{
    const DocPath routines = this->mine(QStringLiteral("routines"));
    this->store().set(routines.child("r1"), {{"n", 1}});
    std::vector<std::optional<Value>> docSeen;
    std::vector<int> sizes;
    // Records n, or nullopt once the document is missing.
    Listener d = this->store().listenDocument(routines.child("r1"), [&](const DocumentSnapshot &s) {
        docSeen.push_back(s.exists() ? std::optional<Value>(s.data().value("n")) : std::nullopt);
    });
    Listener c = this->store().listenCollection(routines, [&](const QuerySnapshot &s) { sizes.push_back(static_cast<int>(s.docs.size())); });
    // Each listener first reports the current state: n 1 and one routine.
    ASSERT_TRUE(test::waitFor([&] { return !docSeen.empty() && !sizes.empty(); }));
    EXPECT_EQ(docSeen.front(), std::optional<Value>(Value(1)));
    EXPECT_EQ(sizes.front(), 1);

    // The increment raises n to 2 and the second set makes two routines; removing r1 then gives
    // nullopt and one routine.
    this->store().merge(routines.child("r1"), {{"n", FieldValue::increment(std::int64_t {1})}});
    this->store().set(routines.child("r2"), {{"n", 5}});
    ASSERT_TRUE(test::waitFor([&] { return docSeen.back() == std::optional<Value>(Value(2)) && sizes.back() == 2; }));
    this->store().remove(routines.child("r1"));
    ASSERT_TRUE(test::waitFor([&] { return !docSeen.back() && sizes.back() == 1; }));
    // Once the server has taken every write, listeners hold the same state.
    this->device->settle();
    // After settling, the last reports still show r1 gone and one routine.
    EXPECT_FALSE(docSeen.back());
    EXPECT_EQ(sizes.back(), 1);
}

TYPED_TEST(ConformanceTest, BadPathsAndValuesAreRefused)
{
    // A ".." segment is refused while parsing.
    EXPECT_EQ(storeError([&] { DocPath::parse("users/../x"); }), "invalid-argument");
    // get on a collection path is refused.
    EXPECT_EQ(storeError([&] { this->store().get(this->mine(QStringLiteral("routines"))); }), "invalid-argument");
    // NaN cannot be stored.
    EXPECT_EQ(storeError([&] { this->store().set(this->mine(QStringLiteral("routines/r")), {{"x", std::nan("")}}); }), "invalid-argument");
    // A field transform inside a list is refused.
    EXPECT_EQ(storeError([&] { this->store().merge(this->mine(QStringLiteral("routines/r")), {{"l", ValueList {FieldValue::increment(std::int64_t {1})}}}); }),
              "invalid-argument");
    // None of the refused writes created the document.
    EXPECT_FALSE(this->store().get(this->mine(QStringLiteral("routines/r"))).exists());
}

TYPED_TEST(ConformanceTest, AnAnonymousUserLinkedToAnAddressKeepsItsUid)
{
    std::vector<std::optional<AuthUser>> states;
    // Records every signed-in user the backend reports; the second argument is ignored.
    QObject::connect(&this->auth(), &AuthBackend::stateChanged, [&](const std::optional<AuthUser> &u, std::uint64_t) { states.push_back(u); });
    const AuthUser anon = this->auth().signInAnonymously();
    // Anonymous uids are 28 letters and digits.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{28}$").match(anon.uid).hasMatch());
    EXPECT_TRUE(anon.isAnonymous);
    const QString address = anon.uid.toLower() + QStringLiteral("@example.com");
    // Linking keeps the uid and sets the address.
    const AuthUser linked = this->auth().linkWithEmail(address, QStringLiteral("secret-1"));
    EXPECT_EQ(linked.uid, anon.uid);
    EXPECT_EQ(linked.email, address);
    EXPECT_FALSE(linked.isAnonymous);
    EXPECT_EQ(this->auth().reload(), linked);

    this->auth().signOut();
    EXPECT_FALSE(this->auth().currentUser());
    // The address matches regardless of case: the upper-cased form signs in to the same account.
    EXPECT_EQ(this->auth().signInWithEmail(address.toUpper(), QStringLiteral("secret-1")), linked);
    // Four changes in order: anonymous sign-in, link, sign-out (nullopt), sign-in.
    ASSERT_TRUE(test::waitFor([&] { return states.size() == 4; }));
    EXPECT_EQ(states[0], anon);
    EXPECT_EQ(states[1], linked);
    EXPECT_FALSE(states[2]);
    EXPECT_EQ(states[3], linked);
}

TYPED_TEST(ConformanceTest, RefusalsCarryTheCodesTheAppKnows)
{
    const AuthUser first = this->auth().signInAnonymously();
    const QString address = first.uid.toLower() + QStringLiteral("@example.com");
    EXPECT_EQ(authError([&] { this->auth().linkWithEmail(QStringLiteral("not an address"), QStringLiteral("secret-1")); }), "invalid-email");
    EXPECT_EQ(authError([&] { this->auth().linkWithEmail(address, QStringLiteral("short")); }), "weak-password");
    this->auth().linkWithEmail(address, QStringLiteral("secret-1"));
    // A linked user cannot link again, even to another address.
    EXPECT_EQ(authError([&] { this->auth().linkWithEmail(QStringLiteral("x") + address, QStringLiteral("secret-1")); }), "provider-already-linked");

    // A new anonymous user replaces the linked one; linking it to the taken address fails.
    this->auth().signInAnonymously();
    EXPECT_EQ(authError([&] { this->auth().linkWithEmail(address, QStringLiteral("secret-2")); }), "email-already-in-use");
    EXPECT_EQ(authError([&] { this->auth().signInWithEmail(address, QStringLiteral("wrong-one")); }), "wrong-password");
    EXPECT_EQ(authError([&] { this->auth().signInWithEmail(QStringLiteral("nobody-") + address, QStringLiteral("secret-1")); }), "user-not-found");
}

TYPED_TEST(ConformanceTest, AResetCodeSetsANewPasswordOnce)
{
    const AuthUser user = this->auth().signInAnonymously();
    const QString address = user.uid.toLower() + QStringLiteral("@example.com");
    this->auth().linkWithEmail(address, QStringLiteral("secret-1"));
    this->auth().sendPasswordResetEmail(address);
    QString code;
    // Scans the reset outbox for the message naming this address and takes the oobCode parameter
    // from its text.
    for (const QString &name : QDir(this->device->resetOutbox()).entryList(QDir::Files)) {
        QFile f(QDir(this->device->resetOutbox()).filePath(name));
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        if (text.contains(address))
            code = QRegularExpression("oobCode=([A-Za-z0-9_-]+)").match(text).captured(1);
    }
    ASSERT_FALSE(code.isEmpty());
    this->auth().confirmPasswordReset(code, QStringLiteral("secret-2"));
    // A code works once: reusing it is refused, and the old password no longer signs in.
    EXPECT_EQ(authError([&] { this->auth().confirmPasswordReset(code, QStringLiteral("secret-3")); }), "invalid-action-code");
    EXPECT_EQ(authError([&] { this->auth().signInWithEmail(address, QStringLiteral("secret-1")); }), "wrong-password");
    EXPECT_EQ(this->auth().signInWithEmail(address, QStringLiteral("secret-2")).uid, user.uid);
}

TYPED_TEST(ConformanceTest, DeletingTheUserSignsOutAndEndsTheAccount)
{
    // With nobody signed in, deleting fails.
    EXPECT_EQ(authError([&] { this->auth().deleteCurrentUser(); }), "no-current-user");
    const AuthUser user = this->auth().signInAnonymously();
    const QString address = user.uid.toLower() + QStringLiteral("@example.com");
    this->auth().linkWithEmail(address, QStringLiteral("secret-1"));
    QString seen;
    // The callback receives the uid being deleted.
    this->auth().deleteCurrentUser([&](const QString &uid) { seen = uid; });
    EXPECT_EQ(seen, user.uid);
    EXPECT_FALSE(this->auth().currentUser());
    // The address went with the account, so signing in finds no user.
    EXPECT_EQ(authError([&] { this->auth().signInWithEmail(address, QStringLiteral("secret-1")); }), "user-not-found");
}

} // namespace
} // namespace dayloom
