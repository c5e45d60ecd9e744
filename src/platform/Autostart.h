#pragma once

#include <QString>
#include <QStringList>

namespace dayloom {

// A desktop entry in the user's XDG autostart folder: the session starts its
// command at login. Dayloom writes one that starts its background reminders.
class AutostartEntry {
public:
    // `fileName` inside `folder`; the entry runs `program` with `arguments`.
    AutostartEntry(QString folder, QString fileName, QString program, QStringList arguments);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
    static QString userFolder();
    // A command line for an Exec key: each argument in double quotes, with
    // quotes, backslashes, backticks and dollar signs escaped.
    static QString execLine(const QString &program, const QStringList &arguments);

    QString path() const;
    // The whole file as it is written.
    QByteArray contents() const;
    // Whether an entry with this command is there (other keys the user's session
    // tools changed, such as a switch to turn it off, are left as they are).
    bool isInstalled() const;
    // Writes the entry (0600) when it is missing or starts another command;
    // answers false, with one log line, when the file cannot be written.
    bool install() const;
    // Removes the entry; a missing one is fine.
    bool remove() const;

private:
    QString folder_;
    QString fileName_;
    QString program_;
    QStringList arguments_;
};

} // namespace dayloom
