/*
 * Checks that installed crash reports write Qt critical messages and uncaught exceptions to the
 * file at CrashReports::path(). crashFile reads that file and answers empty text when it cannot be
 * opened. The uncaught case runs in a child process because it ends that process.
 */
#include "platform/CrashReports.h"

#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QFile>
#include <functional>
#include <stdexcept>

namespace dayloom {
namespace {

using CrashReportsTest = test::AppTest;

QString crashFile()
{
    QFile f(CrashReports::path());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST_F(CrashReportsTest, FrameworkErrorsAreReportedAndStillLogged)
{
    CrashReports::install();
    qCritical("scene graph lost its context");
    qWarning("only a warning");
    const QString text = crashFile();
    EXPECT_TRUE(text.contains("critical: scene graph lost its context")) << text.toStdString();
    // Warnings are not written to the report.
    EXPECT_FALSE(text.contains("only a warning"));
    // Neither group nor others may read the report.
    EXPECT_EQ(QFile(CrashReports::path()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(CrashReportsTest, AnUncaughtErrorIsReportedBeforeTheProcessEnds)
{
    test::ChildProcess child([](const std::function<void()> &) {
        CrashReports::install();
        std::function<void()> fail = [] { throw std::runtime_error("boom at start"); };
        // Nothing catches it: the error leaves through a function that may not throw.
        [&]() noexcept { fail(); }();
        return 0;
    });
    // The child ends by a signal, for which wait answers -1, and the report is already in the file
    // by then.
    EXPECT_EQ(child.wait(), -1);
    EXPECT_TRUE(child.killedBySignal());
    EXPECT_TRUE(crashFile().contains("uncaught: boom at start")) << crashFile().toStdString();
}

} // namespace
} // namespace dayloom
