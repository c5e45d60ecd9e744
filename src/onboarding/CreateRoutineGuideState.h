#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// Onboarding step 1: a dimmed likeness of the home screen with a pulsing plus
// that opens the routine library to make the first routine. Creating the state
// records step 1 on the account, so any path to the guide stays there until a
// routine is made.
class CreateRoutineGuideState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dayName READ dayName CONSTANT)
    Q_PROPERTY(int weekday READ weekday CONSTANT)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(int dimDelayMs READ dimDelayMs CONSTANT)
    Q_PROPERTY(int dimMs READ dimMs CONSTANT)
    Q_PROPERTY(double dimLevel READ dimLevel CONSTANT)
public:
    static const QString kRouteName;   // "Routine Guide"
    static const QString kLibraryRoute; // "First Routine Suggestions"
    static const QString kLibraryScreen; // "OldRoutineLib"
    // The overlay waits 400 ms, then darkens to 80 % over one second.
    static constexpr int kDimDelayMs = 400;
    static constexpr int kDimMs = 1000;
    static constexpr double kDimLevel = 0.8;

    explicit CreateRoutineGuideState(QObject *parent = nullptr);

    // Today's app day ("Mon" ... "Sun") and its ISO weekday (1 = Monday).
    QString dayName() const { return dayName_; }
    int weekday() const { return weekday_; }
    QStringList weekdays() const;
    QString supportEmail() const;
    int dimDelayMs() const { return kDimDelayMs; }
    int dimMs() const { return kDimMs; }
    double dimLevel() const { return kDimLevel; }

    // The plus: the routine library in its onboarding form, when this build has it.
    Q_INVOKABLE bool openLibrary();

private:
    QString dayName_ = QStringLiteral("Mon");
    int weekday_ = 1;
};

} // namespace dayloom
