#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace dayloom {

// "Restore a backup": the daily backups, newest first, each with its day and
// whether its copies are sound. Restoring asks first, then Dayloom starts
// again and puts the backup in place before it opens its data (the files it
// replaces are kept in backups/).
class RestoreBackupScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList backups READ backups NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
public:
    static const QString kScreen;    // "RestoreBackupScreen"
    static const QString kRouteName; // "Restore Backup"

    explicit RestoreBackupScreenState(QObject *parent = nullptr);

    static void open();
    // Notes the restore for the next start and ends the process, which then
    // starts again (restartIfAsked). Answers an error line, or empty.
    static QString restoreAtRestart(const QString &name);
    // How the process ends for a restart; tests replace it (none: the default).
    static void setQuit(std::function<void()> quit);

    // Each: "name" (YYYY-MM-DD), "label" (the day in words), "files" ("5 data files,
    // checked"), "sound", "problem".
    QVariantList backups() const;
    QString message() const { return message_; }

    // A backup tapped: the "Are you sure?" sheet, then restoreAtRestart.
    Q_INVOKABLE void ask(const QString &name);
    Q_INVOKABLE void refresh() { emit changed(); }

signals:
    void changed();

private:
    QString message_;
};

} // namespace dayloom
