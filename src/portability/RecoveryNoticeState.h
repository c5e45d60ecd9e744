#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The sheet shown once the app has opened after the start set a damaged
// store file aside: which file, where it lies now, and the newest sound
// backup to restore (if there is one). Seen once: either answer clears it.
class RecoveryNoticeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool hasBackup READ hasBackup CONSTANT)
    Q_PROPERTY(QString restoreText READ restoreText CONSTANT)
public:
    static const QString kScreen;    // "RecoveryNoticeSheet"
    static const QString kRouteName; // "Recovery"

    explicit RecoveryNoticeState(QObject *parent = nullptr);

    // Opens the sheet when the start left a notice; answers whether it did.
    static bool showIfNeeded();

    QString text() const;
    bool hasBackup() const { return !backup_.isEmpty(); }
    QString restoreText() const;

    Q_INVOKABLE void restore();
    Q_INVOKABLE void dismiss();

private:
    QStringList setAside_;
    QString backup_;
};

} // namespace dayloom
