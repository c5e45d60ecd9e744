#pragma once

#include "StepCardModel.h"

#include "model/Providers.h"
#include "model/Routine.h"
#include "model/RoutineTemplate.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What both step pickers share: the selected step (its position and the step),
// "PICK STEP", which appends a copy with a fresh id to the holder's steps and
// closes the picker, and "CUSTOM STEP", which opens the step editor for a new
// step that closes the picker when saved. A card is highlighted when its
// position is the selected position and it shows the selected step's name.
class StepPickerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int nextStep READ nextStep WRITE setNextStep NOTIFY inputsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(StepCardModel *cards READ cards CONSTANT)
public:
    static const QString kRouteName; // "Pick Step"

    explicit StepPickerState(SelectRoutineProvider *holder = nullptr, QObject *parent = nullptr);

    void classBegin() override {}
    // (QML) the properties are set: the user's routines are read.
    void componentComplete() override { load(); }
    // Reads the user's routines and builds the lists.
    QCoro::Task<void> load();

    int nextStep() const { return nextStep_; }
    void setNextStep(int n);
    bool hasSelection() const { return selected_ != nullptr; }
    const RoutineStepPtr &selected() const { return selected_; }
    int selectedPosition() const { return selectedPosition_; }
    StepCardModel *cards() { return &cards_; }

    // A tap on the card at this position of the shown list.
    Q_INVOKABLE void select(int position);
    Q_INVOKABLE void pick();
    Q_INVOKABLE void customStep();

signals:
    void inputsChanged();
    void selectionChanged();
    void listsChanged();

protected:
    SelectRoutineProvider &holder() const;
    // The user's routines have been read.
    virtual void build(const std::vector<Routine> &userRoutines) = 0;
    // Shows these steps (with their group names) as the card list.
    void showSteps(const std::vector<std::pair<QString, RoutineStepPtr>> &entries);
    void refreshHighlight();

private:
    QPointer<SelectRoutineProvider> holder_;
    int nextStep_ = 1;
    int selectedPosition_ = -1;
    RoutineStepPtr selected_;
    StepCardModel cards_;
};

// The step library browsed by template: a chip per template ("Custom" first
// when the user has steps of their own) and the chosen template's steps.
class PickStepScreenState : public StepPickerState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routineName READ routineName WRITE setRoutineName NOTIFY inputsChanged)
    Q_PROPERTY(QStringList chipNames READ chipNames NOTIFY listsChanged)
    Q_PROPERTY(QStringList chipLabels READ chipLabels NOTIFY listsChanged)
    Q_PROPERTY(QString selectedTemplate READ selectedTemplate NOTIFY listsChanged)
public:
    explicit PickStepScreenState(QObject *parent = nullptr) : StepPickerState(nullptr, parent) {}
    PickStepScreenState(int nextStep, QString routineName, SelectRoutineProvider *holder = nullptr,
                        QObject *parent = nullptr);

    QString routineName() const { return routineName_; }
    void setRoutineName(const QString &name);
    QStringList chipNames() const;
    // The template's emoji and name (⚙️ for "Custom").
    QStringList chipLabels() const;
    QString selectedTemplate() const { return selectedTemplate_; }
    Q_INVOKABLE void selectTemplate(const QString &name);

protected:
    void build(const std::vector<Routine> &userRoutines) override;

private:
    QString routineName_;
    std::vector<RoutineTemplate> templates_;
    QString selectedTemplate_;
};

// One list of the older library's steps and the user's own, grouped under
// sticky headers, groups in ascending order of their names.
class OldPickStepScreenState : public StepPickerState {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit OldPickStepScreenState(QObject *parent = nullptr) : StepPickerState(nullptr, parent) {}
    OldPickStepScreenState(int nextStep, SelectRoutineProvider *holder = nullptr, QObject *parent = nullptr);

protected:
    void build(const std::vector<Routine> &userRoutines) override;
};

} // namespace dayloom
