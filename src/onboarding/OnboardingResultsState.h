#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// The diagnosis after the quiz: the three sentences that complete "you..." and
// the closing line, then "CONTINUE" to the encouragement.
class OnboardingResultsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList struggles MEMBER struggles_ NOTIFY changed)
    Q_PROPERTY(bool everythingGood MEMBER everythingGood_ NOTIFY changed)
    Q_PROPERTY(QString closing READ closing NOTIFY changed)
public:
    using QObject::QObject;
    QString closing() const;
    Q_INVOKABLE void continueTapped();

signals:
    void changed();

private:
    QStringList struggles_;
    bool everythingGood_ = false;
};

// The fixed encouragement; "CONTINUE" ends the quiz flow at the splash screen,
// whose launch decision opens the first-routine guide.
class PositiveOnboardingResultsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList statements READ statements CONSTANT)
public:
    using QObject::QObject;
    QStringList statements() const;
    Q_INVOKABLE void continueTapped();
};

} // namespace dayloom
