/*
 * Wraps run-service calls so that a std::exception is printed to the log instead of reaching the
 * caller, and captures the current call stack as text.
 */
#include "RunHelpers.h"

#include "RunServices.h"

#include "core/Log.h"
#include "ui/Navigator.h"

#include <QStringList>
#include <cstdlib>
#include <execinfo.h>

// Small helpers shared by the run's screens.
namespace dayloom::run_detail {

QString errorText(const std::exception &e) { return QString::fromUtf8(e.what()); }

bool screenInstalled(const QString &type) { return Navigator::hasScreen(type); }

QString stackTrace()
{
    void *frames[32];
    // At most 32 frames are taken; backtrace_symbols allocates one block that the caller must
    // free, and a null result leaves the loop empty and the text blank.
    const int n = backtrace(frames, 32);
    char **symbols = backtrace_symbols(frames, n);
    QStringList lines;
    for (int i = 0; i < n && symbols; ++i)
        lines << QString::fromLocal8Bit(symbols[i]);
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<void> logged(QCoro::Task<void> task)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<std::optional<Account>> readAccount()
{
    try {
        auto read = RunServices::instance().getAccount();
        // The call is inside the try as well, so a throw while the task is being created is also
        // logged and the answer is none.
        co_return co_await read;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
    co_return std::nullopt;
}

QCoro::Task<void> studyEvent(QString event, std::optional<QString> id, QString name)
{
    try {
        auto t = RunServices::instance().studyEvent(std::move(event), std::move(id), std::move(name));
        co_await t;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

} // namespace dayloom::run_detail
