#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace dayloom {

class AppGroupError : public std::runtime_error {
public:
    explicit AppGroupError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The key/value store shared between the app and its widget: one small SQLite
// file per group in Paths::appGroupDir() ("group.app.dayloom.sqlite"), text
// values by key. Each call opens the file, so the app and the widget process
// may read and write it at the same time. Failures raise AppGroupError, also
// for a file written by a newer Dayloom.
class AppGroupStore {
public:
    static constexpr const char *kDefaultGroup = "group.app.dayloom";
    static constexpr int kSchemaVersion = 1;

    explicit AppGroupStore(QString group = QString::fromLatin1(kDefaultGroup));

    std::optional<QString> value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);

    QString path() const;

private:
    QString group_;
};

} // namespace dayloom
