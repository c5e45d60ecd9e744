#pragma once

#include "model/Routine.h"

#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

using RoutineListPtr = std::shared_ptr<const std::vector<Routine>>;

// Publishes the routines that have a start time to the home-screen widget: a
// JSON array under "data" in the app group's store, then a reload request for
// the widget kind "Glanceboard". Only setRoutines changes what is published.
class NextRoutineWidgetService {
public:
    static const QString kAppGroup;  // "group.app.dayloom"
    static const QString kDataKey;   // "data"
    static const QString kWidgetKind; // "Glanceboard"

    // The list to publish; starts empty. Assigning a new list notifies every
    // listener, in the order they were added.
    static RoutineListPtr routineList();
    static void setRoutineList(RoutineListPtr list);
    static void addListener(std::function<void()> listener);

    // Registers the app group with the widget bridge and adds the one listener
    // that publishes every new list.
    static void init();
    // Keeps only the routines with a start time and assigns them as a new list.
    static void setRoutines(const std::vector<Routine> &routines);
    static QCoro::Task<void> sendAndUpdate();
    // Stores the JSON of the current list under "data"; a store failure prints
    // "Error Sending Data. " and the error.
    static QCoro::Task<void> sendData();
    // Asks the widget to reload and prints "updatedWidget == " and the answer.
    static QCoro::Task<void> updateWidget();

    // The JSON text of routines: one widget object per routine, compact, UTF-8.
    static QByteArray encode(const std::vector<Routine> &routines);

    // Forgets the list and the listeners (tests).
    static void reset();
};

} // namespace dayloom
