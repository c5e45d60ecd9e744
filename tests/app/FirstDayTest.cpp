// A new user's first day in the real program (dayloom_first_day, a fresh data
// folder): from "GET STARTED" through the quiz and the guide to a first routine
// run to "DONE"; then a second run whose process is killed mid-run, and the
// next start brings the run back where it was.
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FirstDayTest : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start(const QString &phase)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DAYLOOM_DATA_DIR"), folder.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("DAYLOOM_DOCUMENTS_DIR"), folder.filePath(QStringLiteral("documents")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(DAYLOOM_FIRST_DAY), {phase});
        return process;
    }
    // Runs a phase to its end; answers what it printed.
    QStringList runPhase(const QString &phase)
    {
        std::unique_ptr<QProcess> p = start(phase);
        const bool ended = p->waitForFinished(180000);
        const QStringList out = lines(*p);
        if (!ended) {
            p->kill();
            p->waitForFinished(5000);
        }
        EXPECT_TRUE(ended) << phase.toStdString() << " did not end";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << out.join('\n').toStdString() << "\n"
                                    << p->readAllStandardError().right(4000).toStdString();
        return out;
    }
    static QStringList lines(QProcess &p)
    {
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static QString after(const QStringList &out, const QString &prefix)
    {
        for (const QString &line : out)
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        return {};
    }

    QTemporaryDir folder;
};

TEST_F(FirstDayTest, ANewUserMakesAndRunsAFirstRoutineAndAKilledRunResumes)
{
    ASSERT_TRUE(folder.isValid());

    // The first day, from the start screen to home.
    const QStringList first = runPhase(QStringLiteral("first"));
    for (const char *route : {"Start", "Quiz", "Results", "Positive Results", "Routine Guide",
                              "First Routine Suggestions", "Great Job", "Home", "Complete Routine", "Routine finished"})
        EXPECT_TRUE(first.contains(QStringLiteral("REACHED ") + QLatin1String(route))) << route;
    const QString routine = after(first, QStringLiteral("CREATED "));
    ASSERT_FALSE(routine.isEmpty()) << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("COMPLETED TODAY ") + routine));
    ASSERT_EQ(first.last().toStdString(), "DONE first") << first.join('\n').toStdString();

    // A second routine's run, killed after its first step.
    std::unique_ptr<QProcess> second = start(QStringLiteral("second"));
    QString running;
    QStringList out;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            second->waitForReadyRead(100);
            out << lines(*second);
            running = after(out, QStringLiteral("RUNNING "));
            return !running.isEmpty() || second->state() == QProcess::NotRunning;
        },
        180000));
    ASSERT_FALSE(running.isEmpty()) << out.join('\n').toStdString();
    const QString made = after(out, QStringLiteral("CREATED "));
    second->kill(); // SIGKILL: nothing of the app runs after this
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::CrashExit);

    // The next start resumes the run on the step it was on, and it can be finished.
    const QStringList resumed = runPhase(QStringLiteral("resume"));
    EXPECT_EQ(after(resumed, QStringLiteral("RESUMED ")).toStdString(), (made + " AT " + running).toStdString())
        << resumed.join('\n').toStdString();
    EXPECT_TRUE(resumed.contains(QStringLiteral("COMPLETED TODAY ") + made));
    EXPECT_EQ(resumed.last().toStdString(), "DONE resume");
}

} // namespace
