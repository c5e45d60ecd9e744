/*
 * Exercises the local account backend, which keeps accounts in a SQLite file in the test's data
 * folder and writes password reset mail as files in an outbox folder. Each test opens a backend
 * with open() and drives it through anonymous sign-in, email linking, sign-in, deletion and
 * password reset. It then checks the returned users, the raw stored bytes, the outbox files and
 * the stateChanged signal. Refusals are thrown as AuthError, and authError turns them into their
 * code strings so expected failures compare as plain text. Reopening the same file checks what
 * survives a restart.
 */
#include "support/TestSupport.h"

#include "core/Clock.h"
#include "platform/AuthBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace dayloom {
namespace {

using test::AppTest;

// Runs body and answers the code of the AuthError it throws, or the marker text when nothing is
// thrown; any other exception escapes and fails the test.
QString authError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AuthError &e) {
        return e.code();
    }
    return QStringLiteral("(no error)");
}

class AuthBackendTest : public AppTest {
protected:
    // Every backend a test opens shares this file, so a fresh open() sees what an earlier one
    // wrote.
    QString file() const { return QDir(dataDir()).filePath("accounts.sqlite"); }
    QString outbox() const { return QDir(dataDir()).filePath("outbox"); }
    // Each call makes a new backend on the same file and outbox; resetting the pointer closes it,
    // which the restart checks rely on.
    std::unique_ptr<LocalAuthBackend> open() const { return std::make_unique<LocalAuthBackend>(file(), outbox()); }
    // Every byte SQLite has written for the accounts file.
    QByteArray fileBytes() const
    {
        QByteArray all;
        // The -wal file is read as well because recent writes can sit in the write-ahead log
        // rather than the main file; a file that cannot be opened is skipped.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            QFile f(file() + suffix);
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }
    // Only plain files are listed; a missing outbox folder gives an empty list.
    QStringList outboxFiles() const { return QDir(outbox()).entryList(QDir::Files); }
};

TEST_F(AuthBackendTest, AnonymousUserHasAServiceShapedIdAndSurvivesRestarts)
{
    auto auth = open();
    EXPECT_FALSE(auth->currentUser());
    const AuthUser user = auth->signInAnonymously();
    // The uid must be exactly 28 ASCII letters or digits.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{28}$").match(user.uid).hasMatch()) << user.uid.toStdString();
    EXPECT_TRUE(user.isAnonymous);
    EXPECT_FALSE(user.email);
    // A second anonymous sign-in makes a new account rather than reusing the first, and that
    // account becomes the current user.
    EXPECT_NE(auth->signInAnonymously().uid, user.uid);
    const AuthUser second = *auth->currentUser();
    // Closing the backend and opening a new one must restore the signed-in user from the file.
    auth.reset();
    EXPECT_EQ(open()->currentUser(), second);
}

TEST_F(AuthBackendTest, LinkingKeepsTheUidAndStoresOnlyAnArgon2idHash)
{
    auto auth = open();
    const AuthUser anon = auth->signInAnonymously();
    const QString password = QStringLiteral("correct horse 42");
    // The address is given with surrounding spaces and capitals to check that linking trims it and
    // lower-cases it.
    const AuthUser linked = auth->linkWithEmail(QStringLiteral(" Ada@Example.org "), password);
    EXPECT_EQ(linked.uid, anon.uid);
    EXPECT_EQ(linked.email, QStringLiteral("ada@example.org"));
    EXPECT_FALSE(linked.isAnonymous);
    EXPECT_EQ(auth->reload(), linked);

    const QByteArray bytes = fileBytes();
    // The plain password must not appear in either file, while an argon2id hash string must.
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    EXPECT_TRUE(bytes.contains("$argon2id$"));

    auth->signOut();
    EXPECT_FALSE(auth->currentUser());
    // The upper-case address still finds the account, so sign-in matches addresses without regard
    // to case.
    EXPECT_EQ(auth->signInWithEmail(QStringLiteral("ADA@example.org"), password), linked);
    auth.reset();
    EXPECT_EQ(open()->currentUser(), linked);
}

TEST_F(AuthBackendTest, RefusalsCarryTheServiceCodes)
{
    auto auth = open();
    // With no one signed in, both linking and deleting are refused with no-current-user.
    EXPECT_EQ(authError([&] { auth->linkWithEmail("a@b.co", "12345678"); }), "no-current-user");
    EXPECT_EQ(authError([&] { auth->deleteCurrentUser(); }), "no-current-user");
    auth->signInAnonymously();
    // A linked account makes one address taken; the second anonymous sign-in gives a fresh,
    // unlinked current user for the cases below.
    auth->linkWithEmail("taken@example.org", "12345678");
    auth->signInAnonymously();
    // Each call and the code it must be refused with: five password characters are weak while
    // eight pass, and the upper-cased taken address still counts as in use.
    const struct {
        std::function<void()> call;
        const char *code;
    } cases[] = {
        {[&] { auth->linkWithEmail("not-an-address", "12345678"); }, "invalid-email"},
        {[&] { auth->linkWithEmail("", "12345678"); }, "invalid-email"},
        {[&] { auth->linkWithEmail("new@example.org", "12345"); }, "weak-password"},
        {[&] { auth->linkWithEmail("TAKEN@example.org", "12345678"); }, "email-already-in-use"},
        {[&] { auth->signInWithEmail("nobody@example.org", "12345678"); }, "user-not-found"},
        {[&] { auth->signInWithEmail("taken@example.org", "123456789"); }, "wrong-password"},
        {[&] { auth->signInWithEmail("a@@b", "12345678"); }, "invalid-email"},
        {[&] { auth->sendPasswordResetEmail("nobody@example.org"); }, "user-not-found"},
        {[&] { auth->confirmPasswordReset("no-such-code", "12345678"); }, "invalid-action-code"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(authError(c.call), QString::fromLatin1(c.code));
    // A refused sign-in leaves the current user signed in.
    EXPECT_TRUE(auth->currentUser()->isAnonymous);
    // Once the anonymous account has an email, a second link is refused because it already has
    // one.
    auth->linkWithEmail("second@example.org", "12345678");
    EXPECT_EQ(authError([&] { auth->linkWithEmail("third@example.org", "12345678"); }), "provider-already-linked");
}

TEST_F(AuthBackendTest, DeletionNeedsARecentSignInForPasswordAccounts)
{
    auto auth = open();
    auth->signInAnonymously();
    const AuthUser user = auth->linkWithEmail("ada@example.org", "12345678");

    // More than five minutes after the link's sign-in, a password account is refused deletion;
    // after a fresh sign-in, four minutes is still recent enough.
    Clock::advance(5 * 60 * kMicrosPerSecond + 1);
    EXPECT_EQ(authError([&] { auth->deleteCurrentUser(); }), "requires-recent-login");
    EXPECT_EQ(auth->currentUser(), user);

    auth->signInWithEmail("ada@example.org", "12345678");
    Clock::advance(4 * 60 * kMicrosPerSecond);
    // A failing clean-up keeps the account.
    EXPECT_THROW(auth->deleteCurrentUser([](const QString &) { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    EXPECT_EQ(auth->currentUser(), user);
    // The clean-up callback receives the uid of the account being deleted, and the account is gone
    // only after the callback returns.
    QString cleaned;
    auth->deleteCurrentUser([&](const QString &uid) { cleaned = uid; });
    EXPECT_EQ(cleaned, user.uid);
    EXPECT_FALSE(auth->currentUser());
    // Deletion takes the email login with it, so signing in again finds no user.
    EXPECT_EQ(authError([&] { auth->signInWithEmail("ada@example.org", "12345678"); }), "user-not-found");

    // An anonymous account can never sign in again, so its age does not matter.
    auth->signInAnonymously();
    Clock::advance(60 * 60 * kMicrosPerSecond);
    auth->deleteCurrentUser();
    EXPECT_FALSE(auth->currentUser());
    // The deletion reached the file: a fresh backend has no current user.
    EXPECT_FALSE(open()->currentUser());
}

TEST_F(AuthBackendTest, PasswordResetGoesToTheOutboxAndItsCodeWorksOnce)
{
    auto auth = open();
    auth->signInAnonymously();
    auth->linkWithEmail("ada@example.org", "old-password");
    // The mixed-case address is lower-cased both to find the account and in the mail's To line.
    auth->sendPasswordResetEmail("Ada@example.org");
    ASSERT_EQ(outboxFiles().size(), 1);
    const QString firstMail = outboxFiles().first();
    QFile mail(QDir(outbox()).filePath(firstMail));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(mail.readAll());
    EXPECT_TRUE(text.startsWith("To: ada@example.org\n")) << text.toStdString();
    // The mail carries a working reset code, so neither group nor others may read it.
    EXPECT_EQ(mail.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The reset code is the value of the oobCode parameter in the mail text.
    const auto match = QRegularExpression("oobCode=([A-Za-z0-9]+)").match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    const QString code = match.captured(1);
    EXPECT_FALSE(fileBytes().contains(code.toUtf8())); // only its hash is kept

    // Confirming replaces the password: the old one is refused and the new one signs in.
    auth->confirmPasswordReset(code, "new-password");
    EXPECT_EQ(authError([&] { auth->signInWithEmail("ada@example.org", "old-password"); }), "wrong-password");
    EXPECT_FALSE(auth->signInWithEmail("ada@example.org", "new-password").isAnonymous);
    // A code that has been used once is refused as invalid, the same as a code that was never
    // issued.
    EXPECT_EQ(authError([&] { auth->confirmPasswordReset(code, "third-password"); }), "invalid-action-code");

    auth->sendPasswordResetEmail("ada@example.org");
    QStringList files = outboxFiles();
    ASSERT_EQ(files.size(), 2);
    // Removing the first mail's name leaves only the new mail.
    files.removeOne(firstMail);
    QFile second(QDir(outbox()).filePath(files.first()));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QString late = QRegularExpression("oobCode=([A-Za-z0-9]+)").match(QString::fromUtf8(second.readAll())).captured(1);
    // The unused second code answers expired-action-code 61 minutes after it was sent.
    Clock::advance(61 * 60 * kMicrosPerSecond);
    EXPECT_EQ(authError([&] { auth->confirmPasswordReset(late, "third-password"); }), "expired-action-code");
}

TEST_F(AuthBackendTest, StateChangesArriveOnTheEventLoopInOrder)
{
    auto auth = open();
    std::vector<std::optional<AuthUser>> seen;
    std::vector<std::uint64_t> numbers;
    QObject::connect(auth.get(), &AuthBackend::stateChanged, [&](const std::optional<AuthUser> &u, std::uint64_t n) {
        seen.push_back(u);
        numbers.push_back(n);
    });
    const AuthUser first = auth->signInAnonymously();
    auth->signOut();
    const AuthUser second = auth->signInAnonymously();
    // Nothing arrives synchronously: the three changes wait until the event loop runs.
    EXPECT_TRUE(seen.empty());
    // One pass of the event loop delivers all three changes in the order they happened.
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], first);
    EXPECT_FALSE(seen[1]);
    EXPECT_EQ(seen[2], second);
    // Each change carries a number counting up from 1, and changeCount ends at that last number.
    EXPECT_EQ(numbers, (std::vector<std::uint64_t> {1, 2, 3}));
    EXPECT_EQ(auth->changeCount(), 3u);
}

} // namespace
} // namespace dayloom
