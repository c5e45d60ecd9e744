#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dayloom {

// The device's key/value preferences (theme choice, saved light/dark mode),
// kept in preferences.ini in the data folder.
struct Preferences {
    static QVariant value(const QString &key, const QVariant &fallback = {});
    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);
    // Every key stored.
    static QStringList keys();
};

} // namespace dayloom
