// dayloom export | import | restore run as the built program on real data folders.
#include "portability/PortabilityTest.h"

#include "app/DataCommands.h"
#include "model/Routine.h"
#include "platform/AuthBackend.h"
#include "platform/DataFolderLock.h"
#include "platform/DocumentStore.h"
#include "portability/Backups.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace dayloom::test {
namespace {

// Outcome of one run of the program. A run that timed out or did not exit normally keeps status
// -1, so it can never equal any DataCommands status.
struct Result {
    int status = -1;
    QString out;
    QString err;
};

// The built binary runs as a child process for each command under test. The stores in this process
// are used only to seed and read routines, and they are closed after each such use.
class DataCommandsTest : public PortabilityTest {
protected:
    // The program on `folder`, stdin closed (no terminal to ask on).
    static Result dayloom(const QString &folder, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child's environment carries the folder here. This process's DAYLOOM_DATA_DIR is
        // left as it was.
        env.insert("DAYLOOM_DATA_DIR", folder);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DAYLOOM_BINARY), args);
        // With stdin closed, a run that would need the person's yes gets none. The import and
        // restore cases below without --yes therefore expect Refused.
        p.closeWriteChannel();
        // A run still going after 60 seconds yields a default Result, with status -1 and empty
        // output.
        if (!p.waitForFinished(60000))
            return {};
        // A crash counts as -1 rather than its exit code, so it cannot pass as Done or any other
        // outcome.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Routines in the data folder in use (by name), the stores closed after.
    static QStringList routineNames(const QString &folder)
    {
        // Unlike dayloom(), this sets the environment of the test process itself, so the stores
        // opened next read that folder. The setting stays for later calls.
        qputenv("DAYLOOM_DATA_DIR", folder.toUtf8());
        QStringList names;
        // With no signed-in user, nothing is read and the list comes back empty.
        if (auto user = AuthBackend::instance().currentUser()) {
            for (const DocumentSnapshot &d :
                 DocumentStore::instance().getCollection(DocPath::of({"users", user->uid, "routines"})).docs)
                names << d.data().value("name").toString();
        }
        closeStores();
        return names;
    }

    // Writes one routine straight into the store of whichever folder DAYLOOM_DATA_DIR names at the
    // moment. It signs in anonymously first when there is no user, so there is a uid to file the
    // routine under. `updated` is the stored time in milliseconds; without it, the clock's
    // micros()/1000 is used.
    void addRoutine(const QString &id, const QString &name, std::optional<std::int64_t> updated = std::nullopt)
    {
        AuthBackend &auth = AuthBackend::instance();
        const QString uid = auth.currentUser() ? auth.currentUser()->uid : auth.signInAnonymously().uid;
        Routine r;
        r.id = id;
        r.name = name;
        DocumentStore::instance().setAsOf(DocPath::of({"users", uid, "routines", id}), r.toMap(),
                                          updated ? updated : Clock::now().micros() / 1000);
        closeStores();
    }
};

TEST_F(DataCommandsTest, ExportAndImportBetweenDataFolders)
{
    const QString file = dataDir() + "/data.json";
    // An empty data folder is its own outcome, not Done.
    EXPECT_EQ(dayloom(dataDir(), {"export", file}).status, DataCommands::NothingToExport);
    // Each argument list is malformed for its command, and each is expected to end in Usage with
    // the usage text on stderr.
    for (const QStringList &args : {QStringList {"export"}, QStringList {"import", "a", "b"},
                                    QStringList {"export", file, "--yes"}, QStringList {"restore", "--force"}}) {
        const Result r = dayloom(dataDir(), args);
        EXPECT_EQ(r.status, DataCommands::Usage) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("usage: dayloom export FILE"));
    }

    addRoutine("morning", "Morning routine");
    addRoutine("tidy", "Tidy up");
    Result r = dayloom(dataDir(), {"export", file});
    ASSERT_EQ(r.status, DataCommands::Done) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "Exported to " + file + ".");

    QTemporaryDir other;
    // In a fresh folder both routines are new, and the report counts them.
    r = dayloom(other.path(), {"import", file});
    ASSERT_EQ(r.status, DataCommands::Done) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2 new routines")) << r.out.toStdString();
    QStringList names = routineNames(other.path());
    names.sort();
    EXPECT_EQ(names, QStringList({"Morning routine", "Tidy up"}));

    // An older copy there is replaced only when the person says so.
    qputenv("DAYLOOM_DATA_DIR", other.path().toUtf8());
    // Time 0 makes this copy older than the exported one, under the same id, so the import meets a
    // routine it would replace.
    addRoutine("morning", "Morning (old)", 0);
    r = dayloom(other.path(), {"import", file});
    // Refused leaves the old copy, and stderr names the routine that would be replaced.
    EXPECT_EQ(r.status, DataCommands::Refused);
    EXPECT_TRUE(r.err.contains("Replace 1 routine (Morning routine)")) << r.err.toStdString();
    EXPECT_TRUE(routineNames(other.path()).contains("Morning (old)"));
    r = dayloom(other.path(), {"import", file, "--yes"});
    EXPECT_EQ(r.status, DataCommands::Done) << r.err.toStdString();
    EXPECT_TRUE(routineNames(other.path()).contains("Morning routine"));
}

TEST_F(DataCommandsTest, DamagedFilesAndARunningDayloomChangeNothing)
{
    const QString file = dataDir() + "/data.json";
    addRoutine("morning", "Morning routine");
    ASSERT_EQ(dayloom(dataDir(), {"export", file}).status, DataCommands::Done);

    QTemporaryDir other;
    // A file holding only the first 200 bytes of a real export.
    QFile damaged(other.path() + "/damaged.json");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    QFile good(file);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    damaged.write(good.readAll().left(200));
    damaged.close();
    // The listing taken before the bad imports. Equality afterwards shows that neither the damaged
    // nor the missing file left anything in the folder.
    const QStringList before = QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Result r = dayloom(other.path(), {"import", damaged.fileName()});
    EXPECT_EQ(r.status, DataCommands::BadInput);
    EXPECT_TRUE(r.err.startsWith("The file is damaged")) << r.err.toStdString();
    r = dayloom(other.path(), {"import", other.path() + "/missing.json"});
    EXPECT_EQ(r.status, DataCommands::BadInput);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // While Dayloom holds the folder: export reads, import and restore refuse.
    DataFolderLock running(dataDir());
    // The lock held by this process makes the child report Busy, even with --yes.
    r = dayloom(dataDir(), {"import", file, "--yes"});
    EXPECT_EQ(r.status, DataCommands::Busy);
    EXPECT_TRUE(r.err.startsWith("Dayloom is running on this data folder")) << r.err.toStdString();
    EXPECT_EQ(dayloom(dataDir(), {"restore", "2024-03-05", "--yes"}).status, DataCommands::Busy);
    // Export only reads, so it still ends Done under the lock.
    EXPECT_EQ(dayloom(dataDir(), {"export", dataDir() + "/again.json"}).status, DataCommands::Done);
}

TEST_F(DataCommandsTest, RestoreABackup)
{
    addRoutine("morning", "Morning routine");
    // makeDaily runs in this process and reads the folder from the environment.
    qputenv("DAYLOOM_DATA_DIR", dataDir().toUtf8());
    // The backup holds only the first routine; the second is made after it.
    ASSERT_TRUE(Backups::makeDaily());
    addRoutine("later", "Made after the backup");
    ASSERT_EQ(routineNames(dataDir()).size(), 2);

    Result r = dayloom(dataDir(), {"restore", "2024-03-05"});
    EXPECT_EQ(r.status, DataCommands::Refused);
    r = dayloom(dataDir(), {"restore", "2024-03-04", "--yes"});
    EXPECT_EQ(r.status, DataCommands::BadInput);
    EXPECT_EQ(r.err.trimmed(), "There is no backup 2024-03-04.");
    // A backup can also be named by its full folder path. Restoring drops the routine made later
    // and keeps the replaced files aside.
    r = dayloom(dataDir(), {"restore", Backups::folder() + "/2024-03-05", "--yes"});
    ASSERT_EQ(r.status, DataCommands::Done) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Restored the backup of 2024-03-05; the replaced files are in ")) << r.out.toStdString();
    EXPECT_EQ(routineNames(dataDir()), QStringList({"Morning routine"}));
}

} // namespace
} // namespace dayloom::test
