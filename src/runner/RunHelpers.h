#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// Small helpers shared by the run screen's source files.
namespace dayloom::run_detail {

QString errorText(const std::exception &e);
// Whether a screen of the QML module is installed (later subsystems add theirs).
bool screenInstalled(const QString &type);
// The call stack where a failure was caught (C++ unwinds the thrower's frames).
QString stackTrace();
// Runs a task that is not awaited; its failure is logged.
QCoro::Task<void> unawaited(QCoro::Task<void> task);
// A research-study event with the routine's id and name, not awaited.
QCoro::Task<void> studyEvent(QString event, std::optional<QString> id, QString name);

} // namespace dayloom::run_detail
