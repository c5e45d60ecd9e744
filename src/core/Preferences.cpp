#include "Preferences.h"
#include "Paths.h"

#include <QSettings>

namespace dayloom {

static QSettings open() { return QSettings(Paths::dataDir() + QStringLiteral("/preferences.ini"), QSettings::IniFormat); }

QVariant Preferences::value(const QString &key, const QVariant &fallback) { return open().value(key, fallback); }

void Preferences::setValue(const QString &key, const QVariant &value)
{
    QSettings s = open();
    s.setValue(key, value);
    s.sync();
}

void Preferences::remove(const QString &key)
{
    QSettings s = open();
    s.remove(key);
    s.sync();
}

} // namespace dayloom
