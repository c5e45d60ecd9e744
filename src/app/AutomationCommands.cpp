/*
 * Decides whether the command line asks for an automation command and runs it in a short-lived
 * process of its own. run takes the data-folder lock: when it gets it, the command is performed
 * here with no session; when another process holds it, the running Dayloom is asked through
 * InstanceClient, retrying while it answers the retry status until the hand-over deadline passes.
 * The answer is then printed as text or as JSON, and its status becomes the exit code.
 */
#include "AutomationCommands.h"

#include "Automation.h"
#include "DesktopSession.h"

#include "core/Paths.h"
#include "platform/DataFolderLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QJsonDocument>
#include <cstdio>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

namespace {

// The option may stand anywhere among the arguments: matches skips it and run removes every copy
// of it.
const QString kJsonOption = QStringLiteral("--json");
// How long a command waits for the background reminders to hand over.
constexpr int kHandOverMs = 20000;

bool isCommand(const QString &word)
{
    // Exact, case-sensitive comparison with the three command words.
    return word == QLatin1String(Automation::kList) || word == QLatin1String(Automation::kStart)
        || word == QLatin1String(Automation::kComplete);
}

// Failed becomes Unreachable, which covers both an unreachable Dayloom and unreadable data; the
// trailing return catches a value outside the enum.
int exitCodeOf(Automation::Status status)
{
    switch (status) {
    case Automation::Status::Ok: return AutomationCommands::Ok;
    case Automation::Status::Usage: return AutomationCommands::Usage;
    case Automation::Status::NotFound: return AutomationCommands::NotFound;
    case Automation::Status::Ambiguous: return AutomationCommands::Ambiguous;
    case Automation::Status::NotAllowed: return AutomationCommands::NotAllowed;
    case Automation::Status::Failed: return AutomationCommands::Unreachable;
    }
    return AutomationCommands::Unreachable;
}

void print(FILE *to, const QString &text)
{
    // Empty text prints nothing, not a blank line; each printed line is flushed so stdout and
    // stderr lines keep the order they were written in.
    if (text.isEmpty())
        return;
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

QJsonObject performHere(const QString &command, const QStringList &arguments)
{
    // waitFor runs an event loop until the task ends; the null session means no run can be started
    // from here.
    return QCoro::waitFor(Automation::perform(command, arguments, nullptr));
}

} // namespace

bool AutomationCommands::matches(const QStringList &arguments)
{
    // The first word after the program name that is not --json decides: for "dayloom --json list"
    // it is "list", so this matches; for "dayloom --background list" it is "--background", so it
    // does not.
    for (const QString &word : arguments.mid(1)) {
        if (word != kJsonOption)
            return isCommand(word);
    }
    return false;
}

bool AutomationCommands::matches(int argc, char **argv)
{
    QStringList arguments;
    // Converts with the local 8-bit encoding, since no QCoreApplication exists yet to do it.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return matches(arguments);
}

int AutomationCommands::run(int &argc, char **argv)
{
    QCoreApplication core(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool json = arguments.removeAll(kJsonOption) > 0;
    // Relies on matches having found a command word, so after --json is removed the list is not
    // empty.
    const QString command = arguments.takeFirst();

    QJsonObject answer;
    std::optional<DataFolderLock> lock;
    try {
        lock.emplace(Paths::dataDir());
    } catch (const DataFolderLockError &e) {
        // Any failure other than another holder is answered as Failed with the exception's text.
        if (!e.heldElsewhere()) {
            answer = Automation::answer(Automation::Status::Failed, QString::fromUtf8(e.what()));
        } else {
            // Dayloom runs on this folder: it performs the command. The
            // background reminders alone cannot; they hand over to a Dayloom
            // that can, and the command is asked again once that one answers.
            QJsonObject read;
            QDeadlineTimer handOver(kHandOverMs);
            bool handingOver = false;
            // The first try waits up to 5 s without sleeping. Once a retry status arrives, each
            // further try sleeps 250 ms and waits up to 1 s, and tries go on while the 20 s
            // deadline holds and the reply is empty or still a retry. An empty reply before any
            // retry ends the loop after one try.
            do {
                if (handingOver)
                    QThread::msleep(250);
                const std::optional<QByteArray> reply = InstanceClient::perform(
                    DesktopSession::address(), command, arguments, DesktopSession::sessionBus(), handingOver ? 1000 : 5000);
                read = reply ? QJsonDocument::fromJson(*reply).object() : QJsonObject();
                if (read.value(QStringLiteral("status")).toString() == QLatin1String(InstanceClient::kRetryStatus))
                    handingOver = true;
            } while (handingOver && !handOver.hasExpired() &&
                     (read.isEmpty() ||
                      read.value(QStringLiteral("status")).toString() == QLatin1String(InstanceClient::kRetryStatus)));
            // A retry answer still standing at the deadline is dropped, so the command reports
            // Failed.
            if (read.value(QStringLiteral("status")).toString() == QLatin1String(InstanceClient::kRetryStatus))
                read = {};
            answer = !read.isEmpty() ? read
                                     : Automation::answer(Automation::Status::Failed,
                                                          QStringLiteral("the data folder %1 is in use, but no Dayloom there answered")
                                                              .arg(Paths::dataDir()));
        }
    }
    // Only a process that holds the lock performs the command itself.
    if (lock)
        answer = performHere(command, arguments);

    const Automation::Status status = Automation::statusOf(answer);
    // Trimmed because print adds its own newline.
    if (json)
        print(stdout, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Indented)).trimmed());
    else
        print(status == Automation::Status::Ok ? stdout : stderr, Automation::text(answer));
    // The usage line is left out with --json, so the output stays a single JSON object.
    if (status == Automation::Status::Usage && !json)
        print(stderr, QStringLiteral("usage: dayloom list | start ROUTINE | complete ROUTINE  [--json]"));
    return exitCodeOf(status);
}

} // namespace dayloom
