/*
 * Writes a timestamped line to the crash file for each critical or fatal framework message and for
 * each uncaught C++ exception. install() hooks both routes: the message handler reports and then
 * passes the message on, and the terminate handler reports and aborts.
 */
#include "CrashReports.h"

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QFile>
#include <QtGlobal>
#include <cstdio>
#include <exception>

namespace dayloom {

namespace {

// The handler installed before ours, which still gets every message so the normal log keeps it.
QtMessageHandler g_previous = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        CrashReports::report(type == QtFatalMsg ? QStringLiteral("fatal") : QStringLiteral("critical"), message);
    if (g_previous)
        g_previous(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Rethrowing the current exception is the only way to read its message; with no exception active
// the default text stays.
[[noreturn]] void onTerminate()
{
    QString what = QStringLiteral("terminated without an exception");
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception &ex) {
            what = QString::fromUtf8(ex.what());
        } catch (...) {
            what = QStringLiteral("an exception of unknown type");
        }
    }
    CrashReports::report(QStringLiteral("uncaught"), what);
    std::abort();
}

} // namespace

QString CrashReports::path()
{
    const QString set = Settings::value(QStringLiteral("crashLog"));
    return set.isEmpty() ? Paths::dataDir() + QStringLiteral("/crashes.log") : set;
}

void CrashReports::install()
{
    std::set_terminate(onTerminate);
    QtMessageHandler previous = qInstallMessageHandler(onMessage);
    // Skipping our own handler keeps a second install() from making onMessage call itself forever.
    if (previous != onMessage)
        g_previous = previous;
}

void CrashReports::report(const QString &kind, const QString &text)
{
    const QString file = path();
    Paths::ensurePrivateFile(file);
    QFile f(file);
    // When the file cannot be opened the report is dropped without any further message.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    f.write((Clock::now().toIso() + QLatin1Char(' ') + kind + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8());
}

} // namespace dayloom
