#pragma once

#include "model/Routine.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

class StepCardState;

// The import sheet of a shared routine: its start time, name, length and
// steps, and "IMPORT ROUTINE", which hands it to the routine editor to be
// saved as a new routine of the signed-in user.
class ImportRoutineScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant routine READ routineValue WRITE setRoutineValue NOTIFY changed)
    Q_PROPERTY(QString startTimeText READ startTimeText NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QList<QObject *> steps READ steps NOTIFY changed)
public:
    static const QString kRouteName;  // "Import Routine"
    static const QString kScreen;     // "ImportRoutineScreen"

    explicit ImportRoutineScreenState(QObject *parent = nullptr);

    QVariant routineValue() const { return QVariant::fromValue(routine_); }
    void setRoutineValue(const QVariant &value);
    void setRoutine(Routine routine);
    const Routine &routine() const { return routine_; }

    // "" when the routine has no start time.
    QString startTimeText() const;
    QString name() const { return routine_.name; }
    // "0 min. • N steps" without minutes, else "HH:MMh • N steps".
    QString durationText() const;
    QList<QObject *> steps() const;

    // The routine as the editor receives it: a copy of its own without an id,
    // no longer marked as someone's shared copy.
    Routine routineForEditor() const;
    // "IMPORT ROUTINE".
    Q_INVOKABLE void importRoutine();

signals:
    void changed();

private:
    Routine routine_;
    QList<StepCardState *> cards_;
};

} // namespace dayloom
