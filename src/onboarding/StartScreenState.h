#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The greeting of a user who is not signed in: "GET STARTED" creates an anonymous
// account and hands over to the splash screen's launch decision, which opens the
// quiz; the cloud login leads to the sign-in of an existing account.
class StartScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    static const QString kRouteName; // "Start"
    using QObject::QObject;

    bool loading() const { return loading_; }

    Q_INVOKABLE void getStartedTapped();
    // Answers false when a start is already running (the overlay covers the button).
    QCoro::Task<bool> getStarted();
    Q_INVOKABLE void loginFromCloud();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacyPolicy();

signals:
    void loadingChanged();

private:
    void setLoading(bool on);
    bool loading_ = false;
};

} // namespace dayloom
