#pragma once

#include "model/Routine.h"

#include <QObject>
#include <QQuickItem>
#include <QSharedPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItemGrabResult;

namespace dayloom {

// "Share": the achievement card of a finished routine and "SHARE", which
// captures the card as a 400 × 400 PNG, writes it to "accomplishment.png" in
// the documents folder (replacing the last one) and hands the file to the
// desktop's share mechanism.
class ShareScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant routine READ routineValue WRITE setRoutineValue NOTIFY changed)
    Q_PROPERTY(int streak READ streak WRITE setStreak NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static const QString kRouteName; // "Share"
    static const QString kFileName;  // "accomplishment.png"
    static constexpr int kCardSize = 400;

    explicit ShareScreenState(QObject *parent = nullptr);

    QVariant routineValue() const { return QVariant::fromValue(routine_); }
    void setRoutineValue(const QVariant &value);
    int streak() const { return streak_; }
    void setStreak(int streak);
    QString name() const { return routine_.name; }
    bool busy() const { return busy_; }

    // The picture's file in the documents folder.
    static QString picturePath();
    // Writes the PNG bytes to picturePath(), replacing an earlier picture in one
    // step; answers false (printing why) when nothing could be written.
    static bool writePicture(const QByteArray &png);

    // "SHARE": captures card; with bytes, writes and shares the file.
    Q_INVOKABLE void share(QQuickItem *card);

signals:
    void changed();
    void busyChanged();
    // The picture was written and handed over (path), or nothing was shared.
    void shared(const QString &path);
    void notShared();

private:
    void finish(const QByteArray &png);

    Routine routine_;
    int streak_ = 0;
    bool busy_ = false;
    QSharedPointer<QQuickItemGrabResult> grab_;
};

} // namespace dayloom
