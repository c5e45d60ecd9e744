/*
 * Wraps a QCoro task in a QObject that QML can hold and call then() on. from() makes the object,
 * gives it to JavaScript ownership and starts watch(), which awaits the task, turns any exception
 * into an error string and settles the promise if it still exists. then() either queues a callback
 * pair or calls the matching callback at once. settle() records only the first outcome and runs
 * the queue, and call() passes the error string or the engine-converted value.
 */
#include "QmlPromise.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace dayloom {

QCoro::Task<void> QmlPromise::watch(QPointer<QmlPromise> promise, QCoro::Task<QVariant> task)
{
    QVariant value;
    QString error;
    bool failed = false;
    try {
        value = co_await std::move(task);
    } catch (const std::exception &e) {
        failed = true;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        error = QStringLiteral("unknown error");
    }
    // The QPointer is null here if the JavaScript engine collected the promise before the task
    // ended, so nothing is settled then.
    if (promise)
        promise->settle(failed, value, error);
}

namespace {

// Lets a void task reuse the QVariant path: success settles with an empty QVariant, and an
// exception still reaches watch.
QCoro::Task<QVariant> asVariant(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return QVariant();
}

} // namespace

QmlPromise *QmlPromise::from(QCoro::Task<QVariant> task)
{
    auto *promise = new QmlPromise;
    QQmlEngine::setObjectOwnership(promise, QQmlEngine::JavaScriptOwnership);
    watch(promise, std::move(task));
    return promise;
}

QmlPromise *QmlPromise::from(QCoro::Task<void> task) { return from(asVariant(std::move(task))); }

void QmlPromise::then(const QJSValue &onDone, const QJSValue &onFailed)
{
    if (settled_)
        call(failed_ ? onFailed : onDone);
    else
        waiting_.append({onDone, onFailed});
}

void QmlPromise::settle(bool failed, const QVariant &value, const QString &error)
{
    // Only the first outcome is kept; later calls change nothing.
    if (settled_)
        return;
    settled_ = true;
    failed_ = failed;
    value_ = value;
    error_ = error;
    // Takes the queued pairs out, so the member list is empty after settling and the loop works on
    // its own copy.
    const auto waiting = std::exchange(waiting_, {});
    for (const auto &[done, fail] : waiting)
        call(failed ? fail : done);
}

void QmlPromise::call(QJSValue callback)
{
    if (!callback.isCallable())
        return;
    QJSEngine *engine = qjsEngine(this);
    // A failure passes the error text; a success passes the value converted by the object's
    // engine, or an undefined value when there is no engine.
    const QJSValue argument = failed_ ? QJSValue(error_) : engine ? engine->toScriptValue(value_) : QJSValue();
    callback.call({argument});
}

} // namespace dayloom
