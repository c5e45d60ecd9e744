#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include "platform/DataFolderLock.h"

#include <QDir>
#include <optional>
#include <unistd.h>

namespace dayloom {
namespace {

class DataFolderLockTest : public test::AppTest {
protected:
    QString folder(const char *name) const { return QDir(dataDir()).filePath(QString::fromLatin1(name)); }
};

// The error line of a lock attempt on folder; empty when the lock was taken.
QString refusal(const QString &folder)
{
    try {
        DataFolderLock lock(folder);
    } catch (const DataFolderLockError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// While one process holds a folder, a second is refused with one line naming
// the folder; other folders stay free; a killed holder leaves no stale lock.
TEST_F(DataFolderLockTest, OneProcessPerFolder)
{
    const QString shared = folder("shared");
    test::ChildProcess holder([&](const std::function<void()> &ready) {
        DataFolderLock lock(shared);
        ready();
        for (;;)
            pause();
        return 0;
    });
    ASSERT_TRUE(holder.waitUntilReady());

    const QString line = refusal(shared);
    EXPECT_EQ(line, QStringLiteral("Dayloom is already running with the data folder ") + shared);
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_TRUE(refusal(folder("other")).isEmpty());

    holder.kill();
    holder.wait();
    EXPECT_TRUE(refusal(shared).isEmpty());
}

// A lock handed on to the next program is adopted there, held all along; only
// the open lock file of the same folder is taken over.
TEST_F(DataFolderLockTest, AHandedOnLockIsAdoptedWithoutAGap)
{
    const QString shared = folder("shared");
    {
        std::optional<DataFolderLock> first(std::in_place, shared);
        first->handOnAcrossExec();
        first.reset(); // lets go of the object, not of the lock
        // Another start (a process not handed the lock) is refused meanwhile.
        const auto otherStartTakesIt = [&](int) {
            qunsetenv(DataFolderLock::kHandedOnVariable);
            return refusal(shared).isEmpty() ? 1 : 0;
        };
        EXPECT_EQ(test::runTogether(1, otherStartTakesIt), std::vector<int> {0});
        DataFolderLock adopted(shared);
        EXPECT_TRUE(qgetenv(DataFolderLock::kHandedOnVariable).isEmpty()) << "adopted once";
        EXPECT_EQ(test::runTogether(1, otherStartTakesIt), std::vector<int> {0});
    }
    EXPECT_TRUE(refusal(shared).isEmpty()) << "free once the adopter goes";

    // A handed-on lock of another folder is not this folder's.
    DataFolderLock other(folder("other"));
    other.handOnAcrossExec();
    EXPECT_TRUE(refusal(shared).isEmpty());
    EXPECT_TRUE(qgetenv(DataFolderLock::kHandedOnVariable).isEmpty());
}

// Within one process the lock is held until its object goes, then free again.
TEST_F(DataFolderLockTest, HeldUntilReleased)
{
    const QString shared = folder("shared");
    {
        DataFolderLock lock(shared);
        EXPECT_EQ(lock.folder(), shared);
        EXPECT_FALSE(refusal(shared).isEmpty());
        EXPECT_EQ(test::runTogether(1, [&](int) { return refusal(shared).isEmpty() ? 1 : 0; }), std::vector<int> {0});
    }
    EXPECT_TRUE(refusal(shared).isEmpty());
    EXPECT_EQ(test::runTogether(1, [&](int) { return refusal(shared).isEmpty() ? 0 : 1; }), std::vector<int> {0});
}

} // namespace
} // namespace dayloom
