/*
 * Runs the background program, which stays alive with no window, keeps the login autostart entry
 * in step with the preference and answers later starts through an instance server. The first
 * request that needs the window is stored as a WindowRequest: an activation, an open, a
 * notification tap or a command. The server is then dropped and the event loop exits. main leaves
 * the Qt objects' scope, hands the data-folder lock across exec and replaces the process with the
 * window program beside this executable.
 */
#include "BackgroundProgram.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "core/Preferences.h"
#include "platform/DataFolderLock.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace dayloom {

// When the preference has never been set, staying in the background counts as on.
bool BackgroundProgram::enabled() { return Preferences::value(QString::fromLatin1(kPreferenceKey), true).toBool(); }

AutostartEntry BackgroundProgram::loginEntry(const QString &program)
{
    // The login entry starts the given program with kArgument as its only argument.
    return AutostartEntry(AutostartEntry::userFolder(), QString::fromLatin1(kEntryFileName), program,
                          {QString::fromLatin1(kArgument)});
}

QString BackgroundProgram::besideThisProgram(const QString &name)
{
    // The executable's own path, also before an application object exists.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().filePath(name);
}

BackgroundProgram::BackgroundProgram(InstanceAddress address, std::optional<QDBusConnection> bus,
                                     std::optional<AutostartEntry> entry, QObject *parent)
    : QObject(parent), server_(std::make_unique<InstanceServer>(std::move(address), std::move(bus))),
      entry_(std::move(entry))
{
    connect(server_.get(), &InstanceServer::activateRequested, this,
            [this](const QVariantMap &platformData) { requestWindow({}, platformData); });
    connect(server_.get(), &InstanceServer::openRequested, this,
            [this](const QStringList &uris, const QVariantMap &platformData) { requestWindow(uris, platformData); });
    connect(server_.get(), &InstanceServer::actionRequested, this,
            [this](const QString &name, const QVariantList &parameter, const QVariantMap &platformData) {
                // "open-link" needs exactly one parameter, the link. Any other action name is
                // logged and ignored.
                if (name == QLatin1String("activate"))
                    requestWindow({}, platformData);
                else if (name == QLatin1String("open-link") && parameter.size() == 1)
                    requestWindow({parameter.first().toString()}, platformData);
                else if (name == QLatin1String("quit"))
                    QCoreApplication::quit();
                else
                    Log::print(QStringLiteral("unknown action ") + name);
            });
    connect(&NotificationCenter::instance(), &NotificationCenter::tapped, this, &BackgroundProgram::onTapped);
    // Commands need the routines, which this program does not read: the caller
    // is told to ask again, and the window program takes over (in the
    // background) to answer. The answer leaves before the process is replaced.
    server_->setPerformHandler([this](const QString &, const QStringList &, InstanceServer::PerformReply reply) {
        QJsonObject answer;
        answer.insert(QStringLiteral("status"), QString::fromLatin1(InstanceClient::kRetryStatus));
        answer.insert(QStringLiteral("message"), QStringLiteral("Dayloom is getting ready to answer commands"));
        reply(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        QTimer::singleShot(200, this, [this] {
            // A window request already made wins, and the command only gets the retry answer.
            if (request_)
                return;
            // forCommands makes execWindow set kBackgroundHereVariable, so the window program
            // starts in the background.
            request_ = WindowRequest {{QString::fromLatin1(kArgument)}, {}, true};
            server_.reset();
            emit windowRequested();
            QCoreApplication::exit(0);
        });
    });
}

BackgroundProgram::~BackgroundProgram() = default;

BackgroundProgram::Outcome BackgroundProgram::start()
{
    // The entry is installed or removed on every start, so turning the preference off also stops
    // the next login start. There is an entry only for the default data folder.
    if (entry_)
        enabled() ? entry_->install() : entry_->remove();
    if (!enabled()) {
        Log::print(QStringLiteral("reminders when Dayloom is closed are off: not staying in the background"));
        return Outcome::Done;
    }
    // A failed listen is logged but not fatal: reminders are still shown, and only later starts
    // cannot reach this process.
    if (!server_->listen())
        Log::print(QStringLiteral("a second start cannot reach this Dayloom"));
    // The three channels all sound and are shown alike, so the schedule needs
    // none of their names here.
    NotificationCenter::instance();
    return Outcome::Running;
}

void BackgroundProgram::onTapped(const ReceivedAction &action)
{
    // The tapped action is encoded into a single argument behind the notification option, for the
    // window program to read.
    requestWindow({QString::fromLatin1(kNotificationOption) + QString::fromUtf8(action.encode())}, {});
}

void BackgroundProgram::requestWindow(QStringList arguments, const QVariantMap &platformData)
{
    // Only the first request counts; any later one before the loop ends is dropped.
    if (request_)
        return;
    // The activation token from the platform data lets the window program take focus.
    request_ = WindowRequest {std::move(arguments), platformData.value(QStringLiteral("activation-token")).toString()};
    // Later starts wait for the window program's ways in rather than reach this one.
    server_.reset();
    emit windowRequested();
    QCoreApplication::exit(0);
}

int BackgroundProgram::execWindow(const WindowRequest &request)
{
    const QString program = besideThisProgram(QString::fromLatin1(kWindowProgramName));
    if (!request.activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", request.activationToken.toUtf8());
    if (request.forCommands)
        qputenv(kBackgroundHereVariable, "1");
    // The byte arrays must outlive argv, whose pointers point into them. argv[0] is the program
    // path, and the list ends with a null pointer.
    std::vector<QByteArray> args {QFile::encodeName(program)};
    for (const QString &a : request.arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    // Reached only when execv fails; the process then exits with 1.
    Log::print(QStringLiteral("could not start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

void BackgroundProgram::execInstead(char **argv)
{
    const QByteArray program = QFile::encodeName(besideThisProgram(QString::fromLatin1(kProgramName)));
    // With no executable of that name beside this one, nothing happens and the caller goes on.
    if (::access(program.constData(), X_OK) != 0)
        return;
    // Only argv[0] is replaced; the other arguments are passed on unchanged.
    argv[0] = const_cast<char *>(program.constData());
    ::execv(program.constData(), argv);
    Log::print(QStringLiteral("could not start %1: %2")
                   .arg(QFile::decodeName(program), QString::fromLocal8Bit(std::strerror(errno))));
}

int BackgroundProgram::main(int argc, char **argv)
{
    std::optional<WindowRequest> request;
    // One Dayloom per data folder: with one running, it shows the reminders
    // already. The window program takes the lock over.
    std::optional<DataFolderLock> folderLock;
    {
        try {
            folderLock.emplace(Paths::dataDir());
        } catch (const DataFolderLockError &e) {
            // Another Dayloom already holds this data folder and shows the reminders, so this one
            // leaves quietly with 0.
            if (e.heldElsewhere())
                return 0;
            Log::print(QString::fromUtf8(e.what()));
            return 1;
        }
        // The application and the program live in this inner scope so that they are destroyed, and
        // the server is let go of, before the exec.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Dayloom"));
        QCoreApplication::setOrganizationName(QStringLiteral("Dayloom"));
        std::optional<AutostartEntry> entry;
        if (Paths::isDefaultDataDir())
            entry = loginEntry(besideThisProgram(QString::fromLatin1(kWindowProgramName)));
        std::optional<QDBusConnection> bus;
        if (SessionBus::available())
            bus = QDBusConnection::sessionBus();
        BackgroundProgram program(InstanceAddress::forFolder(Paths::dataDir(), Paths::isDefaultDataDir()),
                                  std::move(bus), std::move(entry));
        if (program.start() == Outcome::Done)
            return 0;
        QCoreApplication::exec();
        request = program.windowRequest();
        // Closed while the application object still exists.
        NotificationCenter::closeInstance();
    }
    if (!request)
        return 0;
    // The bus name and the socket are let go of, the lock is handed on: the
    // window program takes them.
    folderLock->handOnAcrossExec();
    return execWindow(*request);
}

} // namespace dayloom
