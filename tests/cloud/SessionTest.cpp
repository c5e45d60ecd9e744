// Sign-ins that end: on another device (a new password, the account
// deleted) and on this one (signing out, then in as someone else). The
// device's feed keeps no listen of the account that has gone.
#include "CloudTestSupport.h"

#include "support/TestSupport.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace dayloom {
namespace {

using test::RemoteDevice;

const QString kPassword = QStringLiteral("secret-1");

class SessionTest : public test::OneServerTest {
protected:
    // A new account with an address, so that other devices can sign in to it.
    static AuthUser signUp(RemoteDevice &device)
    {
        const AuthUser anon = device.auth().signInAnonymously();
        return device.auth().linkWithEmail(anon.uid.toLower() + QStringLiteral("@example.com"), kPassword);
    }
    static QString resetCodeFor(const QString &address)
    {
        const QDir outbox(server()->outboxDir());
        for (const QString &name : outbox.entryList(QDir::Files)) {
            QFile f(outbox.filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(f.readAll());
                if (text.contains(address))
                    return QRegularExpression(QStringLiteral("oobCode=([A-Za-z0-9_-]+)")).match(text).captured(1);
            }
        }
        return {};
    }
    static DocPath home(const AuthUser &u) { return DocPath::of({QStringLiteral("users"), u.uid}); }
};

// What a listener of the device heard: the "n" of each snapshot.
struct Heard {
    std::vector<Value> values;
    bool has(const Value &v) const { return std::find(values.begin(), values.end(), v) != values.end(); }
};

TEST_F(SessionTest, ASessionEndedOnAnotherDeviceSignsThisOneOutAndStopsItsFeed)
{
    for (const char *way : {"a new password", "the account deleted"}) {
        SCOPED_TRACE(way);
        auto a = newDevice();
        auto b = newDevice();
        const AuthUser user = signUp(*a);
        a->store().set(home(user), {{"n", 0}});
        a->settle();
        b->auth().signInWithEmail(*user.email, kPassword);
        std::vector<std::optional<AuthUser>> states;
        QObject::connect(&b->auth(), &AuthBackend::stateChanged, [&](const std::optional<AuthUser> &u, std::uint64_t) { states.push_back(u); });
        Heard heard;
        Listener l = b->store().listenDocument(home(user), [&](const DocumentSnapshot &s) { heard.values.push_back(s.data().value("n")); });
        ASSERT_TRUE(test::waitFor([&] { return b->remote().isLive() && heard.has(Value(0)); }));
        states.clear(); // the sign-in's own announcement

        if (QString(way) == QLatin1String("a new password")) {
            a->auth().sendPasswordResetEmail(*user.email);
            const QString code = resetCodeFor(*user.email);
            ASSERT_FALSE(code.isEmpty());
            a->auth().confirmPasswordReset(code, QStringLiteral("secret-2"));
            a->auth().signInWithEmail(*user.email, QStringLiteral("secret-2"));
        } else {
            a->auth().deleteCurrentUser();
        }
        ASSERT_TRUE(test::waitFor([&] { return !states.empty(); }));
        EXPECT_EQ(states, std::vector<std::optional<AuthUser>> {std::nullopt});
        EXPECT_FALSE(b->auth().currentUser());
        EXPECT_FALSE(b->cloud().session());
        EXPECT_FALSE(b->remote().isLive());

        // What the account's new sign-in writes no longer reaches this device.
        if (a->auth().currentUser()) {
            a->store().merge(home(user), {{"n", 1}});
            a->settle();
            QTest::qWait(300);
            EXPECT_FALSE(heard.has(Value(1)));
        }
    }
}

TEST_F(SessionTest, SigningOutAndInAsAnotherUserLeavesNoListenOfTheFirst)
{
    auto device = newDevice();
    auto alicesOther = newDevice();
    const AuthUser alice = signUp(*device);
    alicesOther->auth().signInWithEmail(*alice.email, kPassword);

    // A listener on the first account that outlives its sign-in.
    Heard aliceHeard;
    Listener stale = device->store().listenDocument(home(alice), [&](const DocumentSnapshot &s) { aliceHeard.values.push_back(s.data().value("n")); });
    ASSERT_TRUE(test::waitFor([&] { return device->remote().isLive(); }));

    device->auth().signOut();
    ASSERT_TRUE(test::waitFor([&] { return !device->remote().isLive(); }));
    Log::Capture log;
    const AuthUser bob = signUp(*device);
    auto bobsOther = newDevice();
    bobsOther->auth().signInWithEmail(*bob.email, kPassword);
    Heard bobHeard;
    Listener fresh = device->store().listenDocument(home(bob), [&](const DocumentSnapshot &s) { bobHeard.values.push_back(s.data().value("n")); });
    ASSERT_TRUE(test::waitFor([&] { return device->remote().isLive(); }));

    alicesOther->store().set(home(alice), {{"n", 1}});
    alicesOther->settle();
    bobsOther->store().set(home(bob), {{"n", 2}});
    bobsOther->settle();
    ASSERT_TRUE(test::waitFor([&] { return bobHeard.has(Value(2)); }));
    QTest::qWait(300);
    EXPECT_FALSE(aliceHeard.has(Value(1)));
    // The feed never asked for the first account's document under the second sign-in.
    EXPECT_FALSE(log.containsPrefix(QStringLiteral("cloud: the feed refused ")));
}

} // namespace
} // namespace dayloom
