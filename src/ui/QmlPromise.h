#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What a state class hands to QML for an asynchronous action: a promise-like object
// whose then(onDone, onFailed) is called once the task ends, also when it throws.
// Callbacks added after the end run at once.
class QmlPromise : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the state classes")
public:
    // Runs the task now; QML owns the returned object.
    static QmlPromise *from(QCoro::Task<QVariant> task);
    static QmlPromise *from(QCoro::Task<void> task);

    Q_INVOKABLE void then(const QJSValue &onDone, const QJSValue &onFailed = QJSValue());

    bool settled() const { return settled_; }
    bool failed() const { return failed_; }
    const QString &error() const { return error_; }

private:
    QmlPromise() = default;
    static QCoro::Task<void> watch(QPointer<QmlPromise> promise, QCoro::Task<QVariant> task);
    void settle(bool failed, const QVariant &value, const QString &error);
    void call(QJSValue callback);

    bool settled_ = false;
    bool failed_ = false;
    QVariant value_;
    QString error_;
    QList<std::pair<QJSValue, QJSValue>> waiting_;
};

} // namespace dayloom
