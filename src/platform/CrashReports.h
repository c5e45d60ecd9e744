#pragma once

#include <QString>

namespace dayloom {

// The crash-report sink: uncaught errors (a C++ exception that leaves the
// program, a fatal or critical framework message) are appended with their time
// to the crash file (the setting crashLog, else crashes.log in the data
// folder), owner-only like every data file. Messages still reach the log.
class CrashReports {
public:
    // Routes uncaught errors and the framework's critical and fatal messages here.
    static void install();
    // Appends one report.
    static void report(const QString &kind, const QString &text);
    static QString path();
};

} // namespace dayloom
