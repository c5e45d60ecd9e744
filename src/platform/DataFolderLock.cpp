/*
 * Takes an exclusive, non-blocking flock on the folder's lock file and holds it while the object
 * lives, or adopts a descriptor an earlier program passed on through exec. handOnAcrossExec() and
 * adopt() pair up through an environment variable that names the descriptor number.
 */
#include "DataFolderLock.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

DataFolderLock::DataFolderLock(const QString &folder) : folder_(QDir(folder).absolutePath())
{
    Paths::ensurePrivateDir(folder_);
    const QString file = QDir(folder_).filePath(QString::fromLatin1(kFileName));
    if (adopt(file))
        return;
    fd_ = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw DataFolderLockError(QStringLiteral("Dayloom cannot lock its data folder %1: %2")
                                      .arg(folder_, QString::fromLocal8Bit(std::strerror(errno))));
    // flock belongs to this open file: it goes with the process, however it ends.
    int rc;
    // EINTR only means a signal interrupted the call, so it is retried; EWOULDBLOCK means another
    // open file already holds the lock.
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw DataFolderLockError(
                QStringLiteral("Dayloom is already running with the data folder %1").arg(folder_), true);
        throw DataFolderLockError(QStringLiteral("Dayloom cannot lock its data folder %1: %2")
                                      .arg(folder_, QString::fromLocal8Bit(std::strerror(error))));
    }
}

bool DataFolderLock::adopt(const QString &file)
{
    const QByteArray handed = qgetenv(kHandedOnVariable);
    if (handed.isEmpty())
        return false;
    // Unset at once so programs started later do not see a descriptor number meant for this one.
    qunsetenv(kHandedOnVariable);
    bool ok = false;
    const int fd = handed.toInt(&ok);
    // Only the open lock file of this very folder is taken over.
    struct stat held {}, named {};
    if (!ok || fd < 0 || ::fstat(fd, &held) != 0 || ::stat(QFile::encodeName(file).constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // Close-on-exec was set back just above, since the handing-on program cleared it so the
    // descriptor would survive exec.
    fd_ = fd;
    return true;
}

void DataFolderLock::handOnAcrossExec()
{
    if (fd_ < 0)
        return;
    ::fcntl(fd_, F_SETFD, 0);
    // The lock belongs to the open file, so keeping the descriptor open through exec keeps it
    // held; fd_ = -1 stops the destructor from closing it.
    qputenv(kHandedOnVariable, QByteArray::number(fd_));
    fd_ = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace dayloom
