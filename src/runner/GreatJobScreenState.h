#pragma once

#include "model/Account.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// After the first routine of onboarding: confetti, praise and "GREAT!", which
// moves onboarding on and leads to the streak screen or home. Made by its
// screen (opened by type name).
class GreatJobScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int confettiMs READ confettiMs CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static const QString kRouteName; // "Great Job"
    static const QString kScreen;    // "GreatJobScreen"
    static constexpr int kConfettiMs = 3000;

    explicit GreatJobScreenState(QObject *parent = nullptr);

    int confettiMs() const { return kConfettiMs; }
    bool busy() const { return busy_; }
    // Every redraw: the screen is no longer kept awake.
    Q_INVOKABLE void redraw();
    // "GREAT!".
    Q_INVOKABLE void great();
    QCoro::Task<void> finish();

signals:
    void changed();

private:
    bool busy_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dayloom
