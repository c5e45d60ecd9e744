#pragma once

#include "model/Providers.h"
#include "ui/QmlPromise.h"
#include "model/RoutineStep.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The step editor: builds a new step record when it opens and, on "SAVE STEP",
// appends it to or puts it in place in the selected routine's step list. It
// never writes to the database; the screen that opened it saves the list.
class CreateStepScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that opens the step editor")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY stepChanged)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY stepChanged)
    Q_PROPERTY(bool explicitTime READ explicitTime NOTIFY stepChanged)
    Q_PROPERTY(bool noExplicitTime READ noExplicitTime WRITE setNoExplicitTime NOTIFY stepChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY stepChanged)
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(int subtaskCount READ subtaskCount NOTIFY stepChanged)
public:
    static constexpr int kNameLimit = 50;
    static constexpr int kMaxMinutes = 120;
    static constexpr std::int64_t kDefaultMinutes = 15;
    static constexpr int kPickerHeight = 500;
    static const QString kRouteName;       // "Create Step"
    static const QString kCustomRouteName; // "Custom Step": opened from a step picker
    static const QString kPickerRouteName; // "Emoji"

    struct Inputs {
        bool editing = false;
        std::optional<QString> name;
        std::optional<std::int64_t> minutes;
        std::optional<QString> emoji;
        int stepNumber = 1;  // position in the holder's list + 1
        Subtasks subtasks;   // null: none
        bool closePicker = false;
    };

    explicit CreateStepScreenState(Inputs inputs, SelectRoutineProvider *steps = nullptr,
                                   SubtaskProvider *subtasks = nullptr, QObject *parent = nullptr);

    const RoutineStep &step() const { return step_; }
    QString title() const;
    QString nameHint() const;
    QString name() const { return step_.name; }
    void setName(const QString &name);
    int minutes() const { return int(step_.minutes); }
    void setMinutes(int minutes);
    bool explicitTime() const { return explicitTime_; }
    bool noExplicitTime() const { return !explicitTime_; }
    void setNoExplicitTime(bool on);
    QString emoji() const { return step_.emoji; }
    bool editing() const { return inputs_.editing; }
    int subtaskCount() const { return step_.subtasks ? int(step_.subtasks->size()) : 0; }

    // The picked emoji (the picker closes itself).
    Q_INVOKABLE void setEmoji(const QString &emoji);
    // The emoji tile: the picker in a 500-high sheet.
    Q_INVOKABLE void openEmojiPicker();
    // "SAVE STEP" and "Delete Step"; both close the editor.
    Q_INVOKABLE void save();
    Q_INVOKABLE void deleteStep();
    // "AI Support 💡": the disclaimer when not yet accepted, then the breakdown.
    Q_INVOKABLE QmlPromise *aiSupport();
    QCoro::Task<void> runAISupport();

signals:
    void stepChanged();

private:
    void close(bool alsoPicker);

    Inputs inputs_;
    QPointer<SelectRoutineProvider> steps_;
    QPointer<SubtaskProvider> subtasks_;
    RoutineStep step_;
    bool explicitTime_ = true;
};

} // namespace dayloom
