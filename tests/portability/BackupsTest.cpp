// The daily backups: made while the stores are in use, seven kept, checked,
// restored with nothing lost; damaged store files set aside at the start.
#include "PortabilityTest.h"

#include "platform/SqliteBackup.h"
#include "portability/Backups.h"
#include "portability/RecoveryNoticeState.h"
#include "portability/RestoreBackupScreenState.h"

#include <QDir>
#include <QFile>

namespace dayloom::test {
namespace {

class BackupsTest : public PortabilityTest {
protected:
    QString file(const QString &name) const { return dataDir() + '/' + name; }

    static void overwrite(const QString &path, qint64 at, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(bytes);
    }

    QStringList dataFiles() const
    {
        return QDir(dataDir()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(BackupsTest, ADailyBackupRestoresEverythingAndSevenDaysAreKept)
{
    fill();
    const auto before = userDocuments();
    const auto made = Backups::makeDaily(); // while the store is open and in use
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, Backups::folder() + "/2024-03-05");
    EXPECT_FALSE(Backups::makeDaily()); // once a day
    const BackupInfo backup = Backups::find("2024-03-05");
    EXPECT_TRUE(backup.isSound()) << backup.problem.toStdString();
    EXPECT_TRUE(backup.files.contains("documents.sqlite"));
    EXPECT_TRUE(backup.files.contains("accounts.sqlite"));

    // Later that day the routines go; the backup brings them back.
    const QString u = uid();
    store().removeTree(userPath(u));
    closeStores();
    const QString aside = Backups::restore("2024-03-05");
    EXPECT_TRUE(QFile::exists(aside + "/documents.sqlite")); // what it replaced is kept
    EXPECT_EQ(userDocuments(), before);
    EXPECT_EQ(uid(), u); // the same user is signed in

    // A week later: seven days kept, the oldest first to go.
    for (int day = 6; day <= 13; ++day) {
        setNow(2024, 3, day, 9);
        ASSERT_TRUE(Backups::makeDaily());
    }
    const std::vector<BackupInfo> all = Backups::list();
    ASSERT_EQ(all.size(), static_cast<size_t>(Backups::kKeep));
    EXPECT_EQ(all.front().name, "2024-03-13");
    EXPECT_EQ(all.back().name, "2024-03-07");
    EXPECT_TRUE(QDir(aside).exists()); // not a day's backup: never pruned
}

TEST_F(BackupsTest, ADamagedBackupIsNotRestored)
{
    fill();
    ASSERT_TRUE(Backups::makeDaily());
    closeStores();
    overwrite(Backups::folder() + "/2024-03-05/documents.sqlite", 0, QByteArray(100, 'x'));
    const BackupInfo backup = Backups::find("2024-03-05");
    EXPECT_FALSE(backup.isSound());
    EXPECT_TRUE(backup.problem.startsWith("documents.sqlite: ")) << backup.problem.toStdString();
    const QStringList files = dataFiles();
    EXPECT_THROW(Backups::restore("2024-03-05"), BackupError);
    EXPECT_THROW(Backups::restore("2024-02-30"), BackupError);
    EXPECT_EQ(dataFiles(), files);
    EXPECT_EQ(Backups::newestSound(), std::nullopt);
}

TEST_F(BackupsTest, ADamagedStoreIsSetAsideAtStartAndTheNewestSoundBackupOffered)
{
    fill();
    const auto before = userDocuments();
    ASSERT_TRUE(Backups::makeDaily());
    closeStores();
    EXPECT_FALSE(RecoveryNoticeState::showIfNeeded());

    // Nothing damaged: nothing moves.
    Backups::prepareStores();
    EXPECT_FALSE(Backups::recoveryNotice());

    // Pages of the document store overwritten (its header left intact).
    const QString documents = file("documents.sqlite");
    ASSERT_EQ(SqliteBackup::integrityCheck(documents), "ok");
    const qint64 size = QFileInfo(documents).size();
    overwrite(documents, 4096, QByteArray(size - 4096, '\x5a'));
    ASSERT_NE(SqliteBackup::integrityCheck(documents), "ok");
    const QByteArray damagedBytes = [&] {
        QFile f(documents);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    Backups::prepareStores();
    EXPECT_FALSE(QFile::exists(documents));
    const auto notice = Backups::recoveryNotice();
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->setAside.size(), 1);
    EXPECT_TRUE(notice->setAside[0].startsWith("documents.sqlite.damaged-"));
    QFile aside(file(notice->setAside[0]));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damagedBytes); // set aside, not deleted or changed
    EXPECT_EQ(notice->backup, "2024-03-05");
    EXPECT_TRUE(file("accounts.sqlite") != QString() && QFile::exists(file("accounts.sqlite")));

    // Days pass before the user answers: no backup of the emptied stores
    // pushes the offered one out.
    for (int day = 6; day <= 14; ++day) {
        setNow(2024, 3, day, 9);
        EXPECT_FALSE(Backups::makeDaily());
    }
    ASSERT_EQ(Backups::list().size(), 1u);
    EXPECT_TRUE(Backups::find("2024-03-05").isSound());

    // The notice offers that backup; taking it restores at the next start.
    bool quit = false;
    RestoreBackupScreenState::setQuit([&] { quit = true; });
    RecoveryNoticeState state;
    EXPECT_TRUE(state.hasBackup());
    EXPECT_TRUE(state.text().contains(notice->setAside[0]));
    state.restore();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(Backups::restartRequested());
    EXPECT_FALSE(Backups::recoveryNotice()); // seen
    Backups::prepareStores(); // the next start
    EXPECT_EQ(userDocuments(), before);
    EXPECT_TRUE(QFile::exists(file(notice->setAside[0])));
    RestoreBackupScreenState::setQuit({});
}

TEST_F(BackupsTest, TheRestoreScreenListsBackupsNewestFirst)
{
    RestoreBackupScreenState empty;
    EXPECT_TRUE(empty.backups().isEmpty());
    fill();
    ASSERT_TRUE(Backups::makeDaily());
    setNow(2024, 3, 6, 9);
    ASSERT_TRUE(Backups::makeDaily());
    overwrite(Backups::folder() + "/2024-03-05/accounts.sqlite", 0, QByteArray(100, 'x'));
    RestoreBackupScreenState state;
    const QVariantList rows = state.backups();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("label").toString(), "Wednesday, 6 March 2024");
    EXPECT_TRUE(rows[0].toMap().value("sound").toBool());
    EXPECT_FALSE(rows[1].toMap().value("sound").toBool());
    // A damaged backup is refused before anything is noted or the process ends.
    bool quit = false;
    RestoreBackupScreenState::setQuit([&] { quit = true; });
    EXPECT_TRUE(RestoreBackupScreenState::restoreAtRestart("2024-03-05").contains("damaged"));
    EXPECT_FALSE(quit);
    RestoreBackupScreenState::setQuit({});
}

} // namespace
} // namespace dayloom::test
