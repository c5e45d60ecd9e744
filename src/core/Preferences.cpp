#include "Preferences.h"
#include "Paths.h"

#include <QSettings>

namespace dayloom {

// The file is created for the owner only; QSettings keeps an existing file's
// permissions when it rewrites it.
static QSettings open()
{
    const QString file = Paths::dataDir() + QStringLiteral("/preferences.ini");
    Paths::ensurePrivateFile(file);
    return QSettings(file, QSettings::IniFormat);
}

QVariant Preferences::value(const QString &key, const QVariant &fallback) { return open().value(key, fallback); }

void Preferences::setValue(const QString &key, const QVariant &value)
{
    QSettings s = open();
    s.setValue(key, value);
    s.sync();
}

QStringList Preferences::keys() { return open().allKeys(); }

void Preferences::remove(const QString &key)
{
    QSettings s = open();
    s.remove(key);
    s.sync();
}

} // namespace dayloom
