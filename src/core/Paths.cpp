#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dayloom {

QString Paths::dataDir()
{
    QString dir = qEnvironmentVariable("DAYLOOM_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty())
            dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/dayloom");
    }
    QDir().mkpath(dir);
    return dir;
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

} // namespace dayloom
