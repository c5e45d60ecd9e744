#pragma once

#include "model/Providers.h"
#include "model/RoutineTemplate.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// "Suggested routines", where every new routine starts: a blank custom routine
// or one of the five popular templates, whose steps are picked next.
// Opened by type name ("OldRoutineLib") with the property "onboarding".
class OldRoutineLibState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool onboarding READ onboarding WRITE setOnboarding NOTIFY onboardingChanged)
    // One map per card: "name", "description", "emoji".
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)
public:
    static const QString kScreen;     // "OldRoutineLib"
    static const QString kStepsRoute; // "Suggested steps"

    explicit OldRoutineLibState(QObject *parent = nullptr);
    OldRoutineLibState(bool onboarding, SelectRoutineProvider *holder, QObject *parent = nullptr);

    bool onboarding() const { return onboarding_; }
    void setOnboarding(bool on);
    QVariantList cards() const;

    // "CUSTOM ROUTINE": the editor for a blank routine.
    Q_INVOKABLE void custom();
    // A template card: its routine goes into the holder, then its steps are picked.
    Q_INVOKABLE void pick(int index);

signals:
    void onboardingChanged();

private:
    SelectRoutineProvider &holder() const;

    QPointer<SelectRoutineProvider> holder_;
    bool onboarding_ = false;
    std::vector<RoutineTemplate> templates_;
};

} // namespace dayloom
