#pragma once

#include "StepCardModel.h"

#include "core/LocalDateTime.h"
#include "model/Account.h"
#include "model/Providers.h"
#include "model/Routine.h"
#include "ui/QmlPromise.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The routine editor: name, weekdays or Flexible, the steps held by the
// selected-routine holder and, for an existing routine, its trigger and
// reminder time. Creating writes a new routine and walks through the reminder
// (and, under its flag, trigger) prompts; editing rewrites the routine; an
// edited routine can be deleted. Nothing is written before save or delete.
//
// Opened by type name ("CreateRoutineScreen", route "Create routine") with the
// properties "editing" (bool), "routine" (a QVariant holding a Routine, or
// absent) and "onboarding" (bool); the screen makes this state from them.
class CreateRoutineScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool editing READ editing WRITE setEditing NOTIFY inputsChanged)
    Q_PROPERTY(QVariant routine READ routineValue WRITE setRoutineValue NOTIFY inputsChanged)
    Q_PROPERTY(bool onboarding READ onboarding WRITE setOnboarding NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY inputsChanged)
    Q_PROPERTY(QString saveText READ saveText NOTIFY inputsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(QString triggerText READ triggerText NOTIFY formChanged)
    Q_PROPERTY(bool hasTrigger READ hasTrigger NOTIFY formChanged)
    Q_PROPERTY(QStringList dayLabels READ dayLabels CONSTANT)
    Q_PROPERTY(QStringList dayValues READ dayValues CONSTANT)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY formChanged)
    Q_PROPERTY(bool flexible READ flexible WRITE setFlexible NOTIFY formChanged)
    Q_PROPERTY(bool hasStartTime READ hasStartTime NOTIFY formChanged)
    Q_PROPERTY(QString startTimeText READ startTimeText NOTIFY formChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY stepsChanged)
    Q_PROPERTY(QString stepCountText READ stepCountText NOTIFY stepsChanged)
    Q_PROPERTY(bool canAddStep READ canAddStep NOTIFY stepsChanged)
    Q_PROPERTY(StepCardModel *steps READ stepModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    static const QString kRouteName;   // "Create routine"
    static const QString kScreen;      // "CreateRoutineScreen"
    static constexpr int kNameLimit = 35;
    static constexpr int kMaxSteps = 52;
    static constexpr int kTriggerPromptHeight = 820;

    struct Inputs {
        bool editing = false;
        std::optional<Routine> routine;
        bool onboarding = false;
    };

    // For QML: the inputs arrive as properties, then the form is filled.
    explicit CreateRoutineScreenState(QObject *parent = nullptr);
    CreateRoutineScreenState(Inputs inputs, SelectRoutineProvider *holder = nullptr, QObject *parent = nullptr);
    ~CreateRoutineScreenState() override;

    // The properties the screen is opened with.
    static QVariantMap routeProperties(bool editing, const std::optional<Routine> &routine, bool onboarding);

    void classBegin() override {}
    void componentComplete() override;

    bool editing() const { return inputs_.editing; }
    void setEditing(bool on);
    QVariant routineValue() const;
    void setRoutineValue(const QVariant &value);
    bool onboarding() const { return inputs_.onboarding; }
    void setOnboarding(bool on);

    QString title() const;
    bool canDelete() const { return inputs_.editing && inputs_.routine.has_value(); }
    QString saveText() const;
    QString name() const { return name_; }
    void setName(const QString &name);
    int nameLimit() const { return kNameLimit; }
    const std::optional<QString> &trigger() const { return trigger_; }
    QString triggerText() const;
    bool hasTrigger() const { return trigger_.has_value(); }
    QStringList dayLabels() const;
    QStringList dayValues() const;
    QStringList weekdays() const { return weekdays_; }
    bool flexible() const { return flexible_; }
    void setFlexible(bool on);
    const std::optional<LocalDateTime> &startTime() const { return startTime_; }
    bool hasStartTime() const { return startTime_.has_value(); }
    QString startTimeText() const;
    QString durationText() const;
    QString stepCountText() const;
    int stepCount() const;
    std::int64_t totalMinutes() const;
    bool canAddStep() const { return stepCount() < kMaxSteps; }
    StepCardModel *stepModel() { return &cards_; }
    bool loading() const { return loading_; }

    // The days row hands over the whole selection after every tap.
    Q_INVOKABLE void setWeekdays(const QVariantList &selection);
    // After the first frame: a given routine goes into the holder.
    Q_INVOKABLE void shown();
    // "Trigger": the trigger editor in a sheet; it answers through triggerChosen.
    Q_INVOKABLE void openTrigger();
    Q_INVOKABLE void triggerChosen(const QVariant &trigger);
    // "Reminder time": the time sheet; it answers through reminderChanged.
    Q_INVOKABLE void openReminder();
    Q_INVOKABLE void reminderChanged(const QVariant &time);
    // The plus button and a tap on a step card.
    Q_INVOKABLE void addStep();
    Q_INVOKABLE void editStep(int index);
    // A card dropped in a new place.
    Q_INVOKABLE void moveStep(int from, int to);
    // "CREATE ROUTINE" / "SAVE CHANGES".
    Q_INVOKABLE QmlPromise *save();
    QCoro::Task<void> runSave();
    // The trash button: "Delete Routine" in the confirmation sheet.
    Q_INVOKABLE void askDelete();
    QCoro::Task<void> runDelete();

    // The routine a save in each mode writes (accountRoutines: the user's
    // routines, whose reminder ids the new one must not reuse).
    Routine buildNew(const std::vector<Routine> &accountRoutines) const;
    Routine buildEdited() const;

signals:
    void inputsChanged();
    void formChanged();
    void stepsChanged();
    void loadingChanged();

private:
    void fill();
    Routine fromForm() const;
    void rebuildSteps();
    void setLoading(bool on);
    SelectRoutineProvider &holder() const;
    QCoro::Task<void> create();
    QCoro::Task<void> saveChanges();
    QCoro::Task<void> openStepSheet(QString routeName, QString screen, QVariantMap props);

    Inputs inputs_;
    QPointer<SelectRoutineProvider> holder_;
    bool filled_ = false;
    QString name_;
    std::optional<QString> trigger_;
    std::optional<LocalDateTime> startTime_;
    QStringList weekdays_;
    bool flexible_ = false;
    bool taskAlarm_ = false;
    bool loading_ = false;
    StepCardModel cards_;
};

} // namespace dayloom
