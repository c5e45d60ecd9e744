#pragma once

#include "ui/QmlPromise.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <qcoro/qcorotask.h>

namespace dayloom {



// The research-study consent page. Its one button, "I CONSENT", runs the
// action the page was given; by default that is joinStudy().
class ConsentScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static const QString kRouteName; // "Consent", under which the home screen opens it
    using Action = std::function<QCoro::Task<void>()>;

    explicit ConsentScreenState(QObject *parent = nullptr);
    ConsentScreenState(Action action, QObject *parent = nullptr);

    // "I CONSENT": runs the action once at a time; the promise ends with it.
    Q_INVOKABLE dayloom::QmlPromise *consent();

    // The study's consent flow: record the consent, hide the home screen's
    // banner (whatever the outcome), open the survey for the participant id
    // when one came back, and close the consent page.
    static QCoro::Task<void> joinStudy();
    // The survey page for a participant: the setting "studySurveyUrl" (else the
    // shared study link) followed by "?uuid=" and the id; empty when neither is set.
    static QUrl surveyUrl(const QString &participantId);

private:
    QCoro::Task<void> run();
    Action action_;
    bool running_ = false;
};

} // namespace dayloom
