#pragma once

#include "model/Account.h"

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
// The task with its failure logged instead of raised; awaited or left to run
// on its own (not awaited).
QCoro::Task<void> logged(QCoro::Task<void> task);
inline QCoro::Task<void> unawaited(QCoro::Task<void> task) { return logged(std::move(task)); }
// The signed-in user's account, read through the run's services; none (the
// failure logged) when it cannot be read.
QCoro::Task<std::optional<Account>> readAccount();
// A research-study event with the routine's id and name, not awaited.
QCoro::Task<void> studyEvent(QString event, std::optional<QString> id, QString name);

} // namespace dayloom::run_detail
