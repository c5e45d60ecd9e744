/*
 * Checks the autostart entry, which writes a desktop entry file into a config/autostart folder
 * under the test's data folder. The entry() helper builds an entry named dayloom.desktop for a
 * given program path with the single argument --background. The tests install the entry, compare
 * the file with contents(), check its permissions and validity, and remove it. They also rewrite
 * an entry whose program has moved, keep the user's switch, and report a folder that cannot be
 * made. execLine is checked on its own for how it quotes program paths.
 */
#include "platform/Autostart.h"
#include "core/Log.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace dayloom {
namespace {

class AutostartTest : public test::AppTest {
protected:
    QString folder() const { return QDir(dataDir()).filePath(QStringLiteral("config/autostart")); }
    AutostartEntry entry(const QString &program) const
    {
        return AutostartEntry(folder(), QStringLiteral("dayloom.desktop"), program, {QStringLiteral("--background")});
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty bytes, so a missing file never equals
        // non-empty contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(AutostartExecLine, QuotesWhatTheSpecificationReserves)
{
    const struct {
        const char *program;
        const char *expected;
    } cases[] = {
        {"/usr/bin/dayloom", "/usr/bin/dayloom --background"},
        {"/home/ann/my apps/dayloom", "\"/home/ann/my apps/dayloom\" --background"},
        {"/opt/$x/day`loom`", "\"/opt/\\\\$x/day\\\\`loom\\\\`\" --background"},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\" --background"},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\" --background"},
        {"/opt/it's", "\"/opt/it's\" --background"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutostartEntry::execLine(QString::fromUtf8(c.program), {QStringLiteral("--background")}),
                  QString::fromUtf8(c.expected))
            << c.program;
}

TEST_F(AutostartTest, InstallsAValidPrivateEntryAndRemovesIt)
{
    const AutostartEntry e = entry(QStringLiteral("/home/ann/my apps/dayloom"));
    EXPECT_FALSE(e.isInstalled());
    ASSERT_TRUE(e.install());
    EXPECT_TRUE(e.isInstalled());
    // The file on disk matches what contents() produces, and its Exec line quotes the path that
    // has a space.
    EXPECT_EQ(read(e.path()), e.contents());
    EXPECT_TRUE(e.contents().contains("\nExec=\"/home/ann/my apps/dayloom\" --background\n"));
    // Group and others may neither read nor write the entry.
    EXPECT_EQ(QFileInfo(e.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(test::desktopEntryProblems(e.path()), QString());

    EXPECT_TRUE(e.remove());
    EXPECT_FALSE(QFile::exists(e.path()));
    EXPECT_TRUE(e.remove()) << "removing a missing entry is fine";
}

TEST_F(AutostartTest, AnotherProgramIsRewrittenTheUsersSwitchIsKept)
{
    // An entry for another program path already exists, so the new entry does not count as
    // installed and install rewrites it.
    ASSERT_TRUE(entry(QStringLiteral("/old/place/dayloom")).install());
    const AutostartEntry moved = entry(QStringLiteral("/usr/bin/dayloom"));
    EXPECT_FALSE(moved.isInstalled());
    ASSERT_TRUE(moved.install());
    EXPECT_EQ(read(moved.path()), moved.contents());

    // The session's start-up tool turned the entry off: the same command stays as the user left it.
    QByteArray edited = moved.contents().replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false");
    {
        QFile f(moved.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(edited);
    }
    // The Exec line already matches, so install leaves the disabled switch as it was written.
    ASSERT_TRUE(moved.install());
    EXPECT_EQ(read(moved.path()), edited);
}

TEST_F(AutostartTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file named config stands where the parent folder must go, so the autostart folder
    // cannot be created.
    QFile blocker(QDir(dataDir()).filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Log::Capture log;
    EXPECT_FALSE(entry(QStringLiteral("/usr/bin/dayloom")).install());
    // Failure is answered with false and a log line with the autostart prefix rather than an
    // exception.
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("autostart: cannot create ")));
}

} // namespace
} // namespace dayloom
