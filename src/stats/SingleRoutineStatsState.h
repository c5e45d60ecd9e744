#pragma once

#include "InsightsFigures.h"

#include "model/Routine.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// One routine's statistics page: the 28-day grid, the time block and a card per
// step. Built from figures already computed; the texts are made when the page
// is first drawn, so a long routine list costs only the pages shown.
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

    QString name() const { return routine_.name; }
    QVariantList cells() const;
    bool hasTimes() const { return figures_.hasTimes(); }
    QString averageLength() const;
    QString medianStart() const;
    QString medianEnd() const;
    bool hasSteps() const { return !routine_.steps->empty(); }
    QVariantList steps() const;

private:
    Routine routine_;
    RoutineFigures figures_;
};

} // namespace dayloom
