/*
 * Resolves Dayloom's folders from environment overrides or Qt's standard locations and creates
 * them when missing. Folders and files meant for the owner alone are restricted through stat and
 * chmod. dataDir tightens a folder's permissions only when the process first sees that folder.
 */
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom {

QString Paths::defaultDataDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt can answer empty when no location is known; the home folder's .local/share is used
    // instead.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share");
    return dir + QStringLiteral("/dayloom");
}

bool Paths::isDefaultDataDir()
{
    return QDir(dataDir()) == QDir(defaultDataDir());
}

QString Paths::dataDir()
{
    QString dir = qEnvironmentVariable("DAYLOOM_DATA_DIR");
    if (dir.isEmpty())
        dir = defaultDataDir();
    // Once per folder and process: the folder is asked for on every file access.
    static QString checked;
    // A folder seen on the previous call is only recreated if missing, not made private again;
    // switching to another folder and back repeats the chmod.
    if (dir != checked) {
        ensurePrivateDir(dir);
        checked = dir;
    } else {
        QDir().mkpath(dir);
    }
    return dir;
}

void Paths::makePrivate(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Only group and other bits are cleared: 0755 becomes 0700 and 0644 becomes 0600. A path that
    // does not exist is left alone.
    if (::stat(native.constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(native.constData(), st.st_mode & 0700);
}

void Paths::ensurePrivateFile(const QString &path)
{
    // There is no O_TRUNC, so an existing file keeps its content; makePrivate then narrows a file
    // that already had wider permissions.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    makePrivate(path);
}

void Paths::ensurePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    makePrivate(path);
}

QString Paths::dataFile(const QString &relative)
{
    const QString path = dataDir() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString Paths::appGroupDir()
{
    QString dir = qEnvironmentVariable("DAYLOOM_APP_GROUP_DIR");
    if (dir.isEmpty())
        dir = dataDir() + QStringLiteral("/group");
    QDir().mkpath(dir);
    return dir;
}

QString Paths::documentsDir()
{
    QString dir = qEnvironmentVariable("DAYLOOM_DOCUMENTS_DIR");
    if (dir.isEmpty() && !qEnvironmentVariable("DAYLOOM_DATA_DIR").isEmpty())
        dir = dataDir() + QStringLiteral("/documents");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Dayloom");
    QDir().mkpath(dir);
    return dir;
}

} // namespace dayloom
