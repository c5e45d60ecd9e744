#pragma once

#include "model/Providers.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// "Choose steps": the older library's steps of the chosen template, picked in
// the order wanted. Every change of the picks numbers them 1, 2, … and hands
// them to the holder as the routine's steps. Opened by type name
// ("OldSuggestedSteps") with the property "onboarding"; reads the holder's routine.
class OldSuggestedStepsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboarding READ onboarding WRITE setOnboarding NOTIFY onboardingChanged)
    Q_PROPERTY(QString routineName READ routineName CONSTANT)
    Q_PROPERTY(QStringList names READ names CONSTANT)
    // name → {"emoji", "minutes"}
    Q_PROPERTY(QVariantMap details READ details CONSTANT)
    // name → pick number text ("1", "2", …) of the picked steps
    Q_PROPERTY(QVariantMap pickNumbers READ pickNumbers NOTIFY picksChanged)
public:
    explicit OldSuggestedStepsState(QObject *parent = nullptr);
    OldSuggestedStepsState(bool onboarding, SelectRoutineProvider *holder, QObject *parent = nullptr);

    bool onboarding() const { return onboarding_; }
    void setOnboarding(bool on);
    QString routineName() const { return routineName_; }
    QStringList names() const;
    QVariantMap details() const;
    QVariantMap pickNumbers() const { return pickNumbers_; }
    const StepList &picked() const { return picked_; }

    // The whole selection, in the order the steps were tapped.
    Q_INVOKABLE void setSelection(const QVariantList &selection);
    // "CONTINUE": the editor with the holder's routine.
    Q_INVOKABLE void next();

signals:
    void onboardingChanged();
    void picksChanged();

private:
    SelectRoutineProvider &holder() const;

    QPointer<SelectRoutineProvider> holder_;
    bool onboarding_ = false;
    QString routineName_;
    StepList steps_;
    StepList picked_;
    QVariantMap pickNumbers_;
};

} // namespace dayloom
