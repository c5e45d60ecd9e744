#pragma once

#include "Routine.h"

#include <QObject>
#include <memory>

namespace dayloom {

// The routine being put together or run, with its step list. One instance for
// the whole application. It keeps the objects it is given: a caller that later
// changes a handed-over list changes the held list too. Every call notifies.
class SelectRoutineProvider : public QObject {
    Q_OBJECT
public:
    explicit SelectRoutineProvider(QObject *parent = nullptr);

    std::shared_ptr<Routine> routine; // absent: none selected
    Steps steps = makeSteps();

    // Holds the routine; steps becomes a new list with the routine's step objects.
    void setRoutine(std::shared_ptr<Routine> routine);
    void setSteps(Steps list);
    // Also makes the held routine's step list the same list object.
    void setStepsWithRoutine(Steps list);
    void reset();

    // The application's instance: the one the app root registered, else one
    // made on first use for the process.
    static SelectRoutineProvider &current();
    static void setCurrent(SelectRoutineProvider *provider);

signals:
    void changed();
};

// The subtasks being edited. One instance for the whole application.
class SubtaskProvider : public QObject {
    Q_OBJECT
public:
    explicit SubtaskProvider(QObject *parent = nullptr);

    Subtasks subtasks = makeSubtasks();

    void setSubtasks(Subtasks list);
    void reset();

    // The application's instance: the one the app root registered, else one
    // made on first use for the process.
    static SubtaskProvider &current();
    static void setCurrent(SubtaskProvider *provider);

signals:
    void changed();
};

} // namespace dayloom
