// The server's access rules, each tried by a second user against the first.
#include "CloudTestSupport.h"

#include "support/TestSupport.h"

#include "core/Log.h"

#include <QTemporaryDir>

namespace dayloom {
namespace {

using test::RemoteDevice;

// Each test has two devices signed in anonymously as two separate users on the suite's one server;
// mostly the first owns data and the second tries to reach it.
class AccessTest : public test::OneServerTest {
protected:
    void SetUp() override
    {
        OneServerTest::SetUp();
        first = newDevice();
        second = newDevice();
        alice = first->auth().signInAnonymously();
        bob = second->auth().signInAnonymously();
    }
    // One write straight to the server: its error code, empty when taken.
    static QString write(RemoteDevice &as, const char *op, const QString &path, const ValueMap &data = {})
    {
        const OrderedJson mutation {{"op", op}, {"path", path.toStdString()}, {"data", toTaggedJson(Value(data))}};
        const auto reply = as.cloud().callNow(QStringLiteral("/v1/documents/write"), OrderedJson {{"mutations", OrderedJson::array({mutation})}}, true);
        if (!reply.ok())
            return reply.code();
        const OrderedJson &r = reply.body["results"][0];
        return r.contains("error") ? QString::fromStdString(r["error"]["code"].get<std::string>()) : QString();
    }
    // A read straight from the server: its error code, empty when allowed.
    static QString read(RemoteDevice &as, const QString &path, bool authed = true)
    {
        // An even number of slashes means an odd number of segments, a collection:
        // "users/u/routines" has two slashes and is listed, "users/u" has one and is fetched as a
        // document.
        const bool collection = path.count(QLatin1Char('/')) % 2 == 0;
        const auto reply = as.cloud().callNow(collection ? QStringLiteral("/v1/documents/list") : QStringLiteral("/v1/documents/get"),
                                              OrderedJson {{"path", path.toStdString()}}, authed);
        // Only the reply status counts; any returned documents are ignored.
        return reply.ok() ? QString() : reply.code();
    }
    // Root of a user's own tree, users/<uid>.
    QString home(const AuthUser &u) const { return QStringLiteral("users/") + u.uid; }

    std::unique_ptr<RemoteDevice> first, second;
    AuthUser alice, bob;
};

TEST_F(AccessTest, AUsersOwnTreeIsTheirsAlone)
{
    // The owner may write its account document and a routine below it, and list its routines.
    ASSERT_EQ(write(*first, "set", home(alice), {{"name", "Alice"}}), "");
    ASSERT_EQ(write(*first, "set", home(alice) + "/routines/r1", {{"name", "Morning"}}), "");
    EXPECT_EQ(read(*first, home(alice) + "/routines"), "");

    EXPECT_EQ(read(*second, home(alice)), "permission-denied");
    EXPECT_EQ(read(*second, home(alice) + "/routines"), "permission-denied");
    EXPECT_EQ(read(*second, home(alice) + "/routines/r1"), "permission-denied");
    // Another user cannot even list the users collection itself.
    EXPECT_EQ(read(*second, QStringLiteral("users")), "permission-denied");
    // Every write operation is refused alike, and the read after shows the owner's routine
    // untouched.
    for (const char *op : {"set", "merge", "update", "delete", "removeTree"})
        EXPECT_EQ(write(*second, op, home(alice) + "/routines/r1", {{"name", "Bob was here"}}), "permission-denied") << op;
    EXPECT_EQ(read(*first, home(alice) + "/routines/r1"), "");

    // Through the app's store: the refused write leaves the outbox and the
    // second device's cache goes back to nothing; the first user's data stays.
    Log::Capture log;
    // The store applies the set locally first; flush sends the outbox, the server refuses it and
    // the refusal is logged.
    second->store().set(DocPath::parse(home(alice) + "/routines/r1"), {{"name", "Bob was here"}});
    ASSERT_TRUE(second->remote().flush(10000));
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("cloud: the server refused a write to ") + home(alice)));
    // The second device's cached copy is then rolled back, so the document no longer exists there.
    ASSERT_TRUE(test::waitFor([&] { return !second->store().get(DocPath::parse(home(alice) + "/routines/r1")).exists(); }));
    auto fetched = first->store().fetch(DocPath::parse(home(alice) + "/routines/r1"));
    // The first device's fetch shows the server copy still named Morning.
    EXPECT_EQ(QCoro::waitFor(fetched).data().value("name"), Value("Morning"));

    // The change feed refuses the same listens.
    std::vector<bool> seen;
    // A listen on another user's document reports one missing snapshot after the feed refuses it,
    // and nothing more.
    Listener l = second->store().listenDocument(DocPath::parse(home(alice)), [&](const DocumentSnapshot &s) { seen.push_back(s.exists()); });
    ASSERT_TRUE(test::waitFor([&] { return log.containsPrefix(QStringLiteral("cloud: the feed refused ") + home(alice)); }));
    EXPECT_EQ(seen, std::vector<bool> {false});
}

TEST_F(AccessTest, ARefusedWriteAmongOthersTakesBackOnlyItself)
{
    // Several mutations of one request are committed together; a refused one
    // between them leaves the others applied.
    const QString mine = home(alice) + QStringLiteral("/routines/a");
    // Builds one mutation in the same wire form as the write helper.
    auto mutation = [](const char *op, const QString &path, const ValueMap &data) {
        return OrderedJson {{"op", op}, {"path", path.toStdString()}, {"data", toTaggedJson(Value(data))}};
    };
    // Four mutations: a set of the first user's routine, a set in the second user's tree, a merge
    // on the first routine and an update of a document that does not exist.
    const OrderedJson mutations = OrderedJson::array({mutation("set", mine, {{"n", 1}}),
                                                      mutation("set", home(bob) + QStringLiteral("/routines/x"), {{"n", 9}}),
                                                      mutation("merge", mine, {{"m", 2}}),
                                                      mutation("update", home(alice) + QStringLiteral("/routines/missing"), {{"n", 3}})});
    const auto reply = first->cloud().callNow(QStringLiteral("/v1/documents/write"), OrderedJson {{"mutations", mutations}}, true);
    ASSERT_TRUE(reply.ok()) << reply.code().toStdString();
    const OrderedJson &results = reply.body["results"];
    ASSERT_EQ(results.size(), 4u);
    // Results come back per mutation in request order; an empty code means applied.
    const std::vector<std::string> codes {"", "permission-denied", "", "not-found"};
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(results[i].contains("error") ? results[i]["error"]["code"].get<std::string>() : std::string(), codes[i]) << i;
    auto fetched = first->store().fetch(DocPath::parse(mine));
    // The set and the merge around the refused one both applied, folding into n 1 and m 2.
    EXPECT_EQ(QCoro::waitFor(fetched).data(), (ValueMap {{"n", 1}, {"m", 2}}));
    // The second user may read its own routine path, but the refused set did not create a document
    // there.
    EXPECT_EQ(read(*second, home(bob) + QStringLiteral("/routines/x")), "");
    auto missing = second->store().fetch(DocPath::parse(home(bob) + QStringLiteral("/routines/x")));
    EXPECT_FALSE(QCoro::waitFor(missing).exists());
}

TEST_F(AccessTest, SharedRoutinesAreReadByAllAndWrittenByTheirSharer)
{
    // A shared routine may be created only when sharedBy names the writer.
    const QString shared = QStringLiteral("sharedRoutines/") + alice.uid + QStringLiteral("r");
    EXPECT_EQ(write(*first, "set", shared, {{"name", "Morning"}, {"sharedBy", bob.uid}}), "permission-denied");
    ASSERT_EQ(write(*first, "set", shared, {{"name", "Morning"}, {"sharedBy", alice.uid}}), "");
    // Any signed-in user may read a single shared routine, but not list the collection.
    EXPECT_EQ(read(*second, shared), "");
    EXPECT_EQ(read(*second, QStringLiteral("sharedRoutines")), "permission-denied");
    // Only the sharer may change or delete it: set, merge and delete by the second user are all
    // refused.
    EXPECT_EQ(write(*second, "set", shared, {{"name", "Taken"}, {"sharedBy", bob.uid}}), "permission-denied");
    EXPECT_EQ(write(*second, "merge", shared, {{"name", "Changed"}}), "permission-denied");
    EXPECT_EQ(write(*second, "delete", shared), "permission-denied");
    EXPECT_EQ(write(*first, "update", shared, {{"name", "Morning 2"}}), "");
    // Handing the routine to someone else is refused too.
    EXPECT_EQ(write(*first, "merge", shared, {{"sharedBy", bob.uid}}), "permission-denied");
    auto anonymousDevice = newDevice();
    RemoteDevice &anonymous = *anonymousDevice;
    // Without authentication even the read is refused, as unauthenticated.
    EXPECT_EQ(read(anonymous, shared, false), "unauthenticated");
}

TEST_F(AccessTest, AReferralOnlyGainsTheCallersOwnId)
{
    // The first user's referral document, keyed by its uid.
    const QString referral = QStringLiteral("referrals/") + alice.uid;
    // Wraps one id in an arrayUnion, the form of the allowed merge.
    auto union_ = [](const QString &id) { return FieldValue::arrayUnion({id}); };
    // The second user adding its own id to the first's referrals is accepted.
    EXPECT_EQ(write(*second, "merge", referral, {{"uid", alice.uid}, {"referrals", union_(bob.uid)}}), "");
    auto third = newDevice();
    const AuthUser carol = third->auth().signInAnonymously();
    // Refused: adding someone else's id, replacing the list with set, a uid field not matching the
    // document, and an extra field.
    EXPECT_EQ(write(*second, "merge", referral, {{"uid", alice.uid}, {"referrals", union_(carol.uid)}}), "permission-denied");
    EXPECT_EQ(write(*third, "set", referral, {{"uid", alice.uid}, {"referrals", ValueList {carol.uid}}}), "permission-denied");
    EXPECT_EQ(write(*third, "merge", referral, {{"uid", carol.uid}, {"referrals", union_(carol.uid)}}), "permission-denied");
    EXPECT_EQ(write(*third, "merge", referral, {{"uid", alice.uid}, {"referrals", union_(carol.uid)}, {"extra", 1}}), "permission-denied");
    // The same merge with the caller's own id and no extra field is accepted.
    EXPECT_EQ(write(*third, "merge", referral, {{"uid", alice.uid}, {"referrals", union_(carol.uid)}}), "");
    // Nobody but the owner may read the document, and the second user may not delete it.
    EXPECT_EQ(write(*second, "delete", referral), "permission-denied");
    EXPECT_EQ(read(*second, referral), "permission-denied");
    EXPECT_EQ(read(*first, referral), "");
}

TEST_F(AccessTest, TheConfigurationIsReadOnlyAndShortLinksAreReadByAnyone)
{
    // The configuration document is readable but not writable, and a path outside the known
    // collections is refused outright.
    EXPECT_EQ(read(*second, QStringLiteral("info/main")), "");
    EXPECT_EQ(write(*second, "merge", QStringLiteral("info/main"), {{"studyLink", "x"}}), "permission-denied");
    EXPECT_EQ(write(*first, "set", QStringLiteral("other/doc"), {{"a", 1}}), "permission-denied");

    // Here the short-link id is the first 17 characters of the uid.
    const QString link = QStringLiteral("shortLinks/") + alice.uid.left(17);
    ASSERT_EQ(write(*first, "set", link, {{"link", "https://example.com/routine?id=1"}}), "");
    auto anonymousDevice = newDevice();
    RemoteDevice &anonymous = *anonymousDevice;
    // Short links are readable without signing in; another user cannot overwrite one and even its
    // writer cannot delete it.
    EXPECT_EQ(read(anonymous, link, false), "");
    EXPECT_EQ(write(*second, "set", link, {{"link", "https://evil.example.com"}}), "permission-denied");
    EXPECT_EQ(write(*first, "delete", link), "permission-denied");
    // Like the app's own short links, only for absolute https addresses.
    for (const char *target : {"http://example.com/routine?id=1", "javascript:alert(1)", "/routine?id=1"})
        EXPECT_EQ(write(*first, "set", QStringLiteral("shortLinks/") + bob.uid.left(17), {{"link", target}}), "permission-denied") << target;
}

TEST_F(AccessTest, AccountsAndSessionsStayWithTheirOwner)
{
    // The address is built from the uid, so each run links an unused one.
    const AuthUser linked = first->auth().linkWithEmail(alice.uid.toLower() + QStringLiteral("@example.com"), QStringLiteral("secret-1"));
    // The second user learns nothing of the first through the account calls.
    EXPECT_EQ(second->auth().reload(), bob);
    // Ten wrong passwords each fail as wrong-password.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(test::authError([&] { second->auth().signInWithEmail(*linked.email, QStringLiteral("guess-%1").arg(i)); }), "wrong-password");
    // Then sign-ins for that address are refused for a while, even the right one.
    EXPECT_EQ(test::authError([&] { second->auth().signInWithEmail(*linked.email, QStringLiteral("secret-1")); }), "too-many-requests");

    // A token that was signed out is worth nothing.
    const CloudConnection::Session old = *second->cloud().session();
    second->auth().signOut();
    second->cloud().setSession(old);
    // The server rejects the restored token, so the read fails as invalid-token instead of being
    // allowed.
    EXPECT_EQ(read(*second, home(bob)), "invalid-token");
}

} // namespace
} // namespace dayloom
