#pragma once

#include "InsightsFigures.h"

#include "model/Routine.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// One routine's statistics page: the 28-day grid, the time block and a card per
// step. Built from figures already computed; holds no state of its own.
class SingleRoutineStatsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the statistics tab")
    Q_PROPERTY(QString name READ name CONSTANT)
    // {day: day of the month, completed: bool}, oldest first; the first cell is
    // 27 days before today, whatever its weekday.
    Q_PROPERTY(QVariantList cells READ cells CONSTANT)
    Q_PROPERTY(bool hasTimes READ hasTimes CONSTANT)
    Q_PROPERTY(QString averageLength READ averageLength CONSTANT)
    Q_PROPERTY(QString medianStart READ medianStart CONSTANT)
    Q_PROPERTY(QString medianEnd READ medianEnd CONSTANT)
    Q_PROPERTY(bool hasSteps READ hasSteps CONSTANT)
    // {emoji, name, planned, average, median, skips}, in step order.
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
public:
    SingleRoutineStatsState(const Routine &routine, const RoutineFigures &figures, QObject *parent = nullptr);

    QString name() const { return name_; }
    QVariantList cells() const { return cells_; }
    bool hasTimes() const { return hasTimes_; }
    QString averageLength() const { return averageLength_; }
    QString medianStart() const { return medianStart_; }
    QString medianEnd() const { return medianEnd_; }
    bool hasSteps() const { return !steps_.isEmpty(); }
    QVariantList steps() const { return steps_; }

private:
    QString name_;
    QVariantList cells_;
    bool hasTimes_ = false;
    QString averageLength_, medianStart_, medianEnd_;
    QVariantList steps_;
};

} // namespace dayloom
