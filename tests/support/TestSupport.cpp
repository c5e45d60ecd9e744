/*
 * Prepares the process and each test's surroundings. prepareTestProcess runs before the
 * application exists. ZoneGuard sets TZ for its lifetime and puts back the exact earlier state.
 * AppTest::SetUp gives each test its own temporary data folder and a Berlin zone, clears settings
 * overrides and singletons, and fixes the clock at 2024-03-05 09:30. TearDown undoes these steps.
 * desktopEntryProblems runs the external desktop-file-validate tool on a file.
 */
#include "TestSupport.h"

#include "core/Settings.h"
#include "core/Singleton.h"

#include <QProcess>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace dayloom::test {

void prepareTestProcess()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A value that is already set is kept. The folder name carries the user id, so different users
    // get different folders. A mkdir that fails because the folder already exists is ignored.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/dayloom-test-runtime-" + QByteArray::number(getuid());
        mkdir(runtime.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
}

ZoneGuard::ZoneGuard(const char *zone)
{
    hadPrevious_ = qEnvironmentVariableIsSet("TZ");
    previous_ = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library reads TZ again only after tzset, so local-time conversions would otherwise
    // keep the old zone.
    tzset();
}

ZoneGuard::~ZoneGuard()
{
    // Keeping the "was set" flag separately means an unset TZ is restored as unset, not as an
    // empty value.
    if (hadPrevious_)
        qputenv("TZ", previous_);
    else
        qunsetenv("TZ");
    tzset();
}

void AppTest::SetUp()
{
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    // Pointing the app's data folder here keeps a test's files and preferences away from other
    // tests.
    qputenv("DAYLOOM_DATA_DIR", dir_->path().toUtf8());
    zone_ = std::make_unique<ZoneGuard>(kZone);
    Settings::clearOverrides();
    Singleton::reset();
    // This is the default "now" for every test. Tests call setNow again to move it.
    setNow(2024, 3, 5, 9, 30);
}

void AppTest::TearDown()
{
    Clock::useSystem();
    Settings::clearOverrides();
    zone_.reset();
    // The zone is restored and the folder deleted only after the clock and overrides have been
    // reset.
    dir_.reset();
}

void AppTest::setNow(int y, int mo, int d, int h, int mi, int s)
{
    Clock::setFixed(LocalDateTime::fromFields(y, mo, d, h, mi, s));
}

QString desktopEntryProblems(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // waitForFinished also returns false when the tool could not be started, so a missing tool
    // lands here after at most 10 s.
    if (!p.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not run (scripts/setup installs desktop-file-utils)");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    // On exit code 0 the trimmed output is returned as is. Otherwise the output is prefixed with
    // the code, as in "exit 1: ...".
    return p.exitCode() == 0 ? out : QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(out);
}

} // namespace dayloom::test
