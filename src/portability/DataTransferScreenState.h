#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {

struct ImportPlan;

// "Export data" and "Import data" of the settings: a file path (a suggestion
// in the documents folder to start from), one button, and what happened.
// An import that would replace routines or the account's preferences asks
// first ("Are you sure?"); declining changes nothing.
class DataTransferScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool importing READ importing WRITE setImporting NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
public:
    static const QString kScreen;      // "DataTransferScreen"
    static const QString kExportRoute; // "Export Data"
    static const QString kImportRoute; // "Import Data"

    explicit DataTransferScreenState(QObject *parent = nullptr);
    ~DataTransferScreenState() override;

    // Pushes the screen for an export or an import.
    static void open(bool importing);
    // Where an export goes unless the person types another path.
    static QString suggestedPath();

    bool importing() const { return importing_; }
    void setImporting(bool importing);
    QString title() const;
    QString hint() const;
    QString actionText() const;
    QString path() const { return path_; }
    void setPath(const QString &path);
    QString message() const { return message_; }
    bool failed() const { return failed_; }

    // The button: export to path, or read path and import it.
    Q_INVOKABLE void run();
    // The confirmed import (the sheet's button); awaited by tests.
    QCoro::Task<void> applyPending();

signals:
    void changed();

private:
    void exportNow();
    void importNow();
    void report(const QString &message, bool failed);

    bool importing_ = false;
    QString path_;
    QString message_;
    bool failed_ = false;
    std::unique_ptr<ImportPlan> pending_;
};

} // namespace dayloom
