/*
 * Runs one desktop process of Dayloom around the app root. It parses the command line into
 * StartArguments and owns the instance server that later starts reach, the background-reminders
 * preference and, once a window is asked for, the App. The constructor wires server requests and
 * notification taps to showWindow, openLinks and onAction. start() then ends at once, stays in the
 * background with only the notification schedule, or opens the window, which showWindow creates
 * lazily after the one-time window preparation. handOver is the other path: a second start builds
 * a request and passes it through InstanceClient instead of making a session.
 */
#include "DesktopSession.h"

#include "App.h"
#include "Automation.h"
#include "BackgroundReminders.h"

#include "background/BackgroundProgram.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "data/LinkService.h"
#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QGuiApplication>
#include <QUrl>
#include <cstring>
#include <utility>

namespace dayloom {

// Arguments are read one by one, so links keep their command-line order and a repeated
// notification option leaves the last decoded action. The notification option is matched as a
// prefix, and the text after its strlen characters is decoded as UTF-8. Any other text starting
// with '-' matches no branch and is dropped rather than taken as a link: {"--quit", "a", "-x"}
// gives quit set and links {"a"}.
StartArguments StartArguments::parse(const QStringList &arguments)
{
    StartArguments args;
    for (const QString &arg : arguments) {
        if (arg == QLatin1String(BackgroundReminders::kArgument))
            args.background = true;
        else if (arg == QLatin1String("--quit"))
            args.quit = true;
        else if (arg.startsWith(QLatin1String(BackgroundProgram::kNotificationOption)))
            args.notification = ReceivedAction::decode(
                arg.mid(qsizetype(std::strlen(BackgroundProgram::kNotificationOption))).toUtf8());
        else if (!arg.startsWith(QLatin1Char('-')))
            args.links << arg;
    }
    return args;
}

// The server is built in the initializer list from address() and the moved bus, so it exists
// before the connections below; reminders_ is declared before server_ and is therefore set first.
DesktopSession::DesktopSession(StartArguments arguments, bool savedModeDark, std::optional<QDBusConnection> bus,
                               std::unique_ptr<BackgroundReminders> reminders, QObject *parent)
    : QObject(parent), arguments_(std::move(arguments)), savedModeDark_(savedModeDark),
      reminders_(std::move(reminders)), server_(std::make_unique<InstanceServer>(address(), std::move(bus)))
{
    // Registers this session's reminders as the process-wide current ones; the destructor clears
    // the registration only if it still points here.
    BackgroundReminders::setCurrent(reminders_.get());
    // Activate and open requests both go through showWindow, so they raise an open window instead
    // of making a second App.
    connect(server_.get(), &InstanceServer::activateRequested, this, [this] { showWindow(); });
    connect(server_.get(), &InstanceServer::openRequested, this,
            [this](const QStringList &uris) { openLinks(uris); });
    connect(server_.get(), &InstanceServer::actionRequested, this,
            [this](const QString &name, const QVariantList &parameter) { onAction(name, parameter); });
    // Perform requests carry their own reply callback, which answer() calls once the automation
    // coroutine finishes.
    server_->setPerformHandler([this](const QString &command, const QStringList &arguments,
                                      InstanceServer::PerformReply reply) {
        answer(command, arguments, std::move(reply));
    });
    connect(&NotificationCenter::instance(), &NotificationCenter::tapped, this, &DesktopSession::onTapped);
    // With background reminders on, closing the window leaves the process running.
    auto followPreference = [this] { QGuiApplication::setQuitOnLastWindowClosed(!reminders_->enabled()); };
    connect(reminders_.get(), &BackgroundReminders::enabledChanged, this, followPreference);
    // Run once now as well as on each change, so the quit-on-close setting matches the preference
    // from the start.
    followPreference();
}

DesktopSession::~DesktopSession()
{
    // Resetting app_ here destroys the App while the destructor body runs, before any member is
    // destroyed.
    app_.reset();
    // Another session may have registered its own reminders since, so the pointer is cleared only
    // when it is this session's.
    if (BackgroundReminders::current() == reminders_.get())
        BackgroundReminders::setCurrent(nullptr);
}

std::optional<QDBusConnection> DesktopSession::sessionBus()
{
    if (!SessionBus::available())
        return std::nullopt;
    return QDBusConnection::sessionBus();
}

std::unique_ptr<BackgroundReminders> DesktopSession::makeReminders()
{
    std::optional<AutostartEntry> entry;
    // The autostart entry is attached only for the default data folder; with any other folder the
    // preference is made with no entry.
    if (Paths::isDefaultDataDir())
        entry = BackgroundReminders::userEntry(QCoreApplication::applicationFilePath());
    return std::make_unique<BackgroundReminders>(std::move(entry));
}

InstanceAddress DesktopSession::address()
{
    // Keyed on the data folder, so starts on the same folder meet the same instance.
    return InstanceAddress::forFolder(Paths::dataDir(), Paths::isDefaultDataDir());
}

DesktopSession::Outcome DesktopSession::start()
{
    // A --quit start ends here before listening, so it never becomes the instance that other
    // starts reach.
    if (arguments_.quit)
        return Outcome::Done;
    // A failed listen is only logged: this process still runs, but later starts cannot hand over
    // to it.
    if (!server_->listen())
        Log::print(QStringLiteral("a second start cannot reach this Dayloom"));
    reminders_->apply();
    // backgroundOnly is false as soon as a link, a notification or --quit comes with --background,
    // so such starts take the window path.
    if (arguments_.backgroundOnly()) {
        if (!reminders_->enabled()) {
            Log::print(QStringLiteral("reminders when Dayloom is closed are off: not staying in the background"));
            // With reminders off a background start has nothing to show, so the process ends.
            return Outcome::Done;
        }
        // Nothing but the notification schedule runs until a window is asked for.
        NotificationCenter::instance();
        // Running keeps the event loop going with only the NotificationCenter created above; no
        // App exists until showWindow is called.
        return Outcome::Running;
    }
    // The links Dayloom is started with are kept for the start sequence, which
    // handles them before the launch decision reads their boxes.
    for (const QString &link : arguments_.links)
        LinkService::receiveLink(link, true);
    // The start's notification becomes the launch action of the first App; an App that fails to
    // start is the only cause of Failed.
    if (!showWindow(arguments_.notification))
        return Outcome::Failed;
    return Outcome::Running;
}

// While an App exists this only raises the window, so a launch action given then is ignored and
// openedFor_ keeps its first value.
bool DesktopSession::showWindow(const std::optional<ReceivedAction> &launchAction)
{
    if (app_) {
        app_->bringToFront();
        return true;
    }
    // std::exchange empties prepareWindow_ before calling the old function, so the preparation
    // runs at most once, even if App::start fails and showWindow is called again.
    if (prepareWindow_)
        std::exchange(prepareWindow_, {})();
    // Set before the App is made, so the new App can read it while starting; it stays set even
    // when the start then fails.
    openedFor_ = launchAction;
    if (launchAction)
        NotificationCenter::instance().setLaunchAction(*launchAction);
    auto app = std::make_unique<App>(savedModeDark_);
    // On failure the new App is destroyed here and app_ stays null, so a later request tries
    // again.
    if (!app->start())
        return false;
    app_ = std::move(app);
    // Emitted only by the call that creates the App, never when an existing window is raised.
    emit windowOpened();
    return true;
}

void DesktopSession::openLinks(const QStringList &links)
{
    // An empty list does nothing, not even raising the window.
    if (links.isEmpty())
        return;
    if (!showWindow())
        return;
    for (const QString &link : links)
        app_->openLink(QUrl(link));
}

void DesktopSession::onTapped(const ReceivedAction &action)
{
    // With a window the app root brings it forward itself; without one, the tap
    // opens it on what the notification is for.
    if (!app_)
        showWindow(action);
}

void DesktopSession::onAction(const QString &name, const QVariantList &parameter)
{
    // The built-in names are checked first, and only a name that is none of them is looked up as
    // an automation command; an open-link without exactly one parameter falls through to the
    // checks below.
    if (name == QLatin1String("activate"))
        showWindow();
    else if (name == QLatin1String("open-link") && parameter.size() == 1)
        openLinks({parameter.first().toString()});
    else if (name == QLatin1String(kQuitAction))
        QCoreApplication::quit();
    else if (const QString command = Automation::commandOfAction(name); !command.isEmpty()) {
        // Every parameter is turned into text, so a number parameter 3 arrives as "3".
        QStringList arguments;
        for (const QVariant &p : parameter)
            arguments << p.toString();
        // An action has no answer: what the command says goes to the log.
        answer(command, arguments, [name](const QByteArray &json) {
            // The compact JSON is parsed back into an object, and its text is logged after the
            // action name.
            Log::print(name + QStringLiteral(": ") + Automation::text(QJsonDocument::fromJson(json).object()));
        });
    } else
        Log::print(QStringLiteral("unknown action ") + name);
}

QCoro::Task<void> DesktopSession::answer(QString command, QStringList arguments, InstanceServer::PerformReply reply)
{
    // The parameters are taken by value so they outlive the suspension; reply runs only after
    // perform finishes, with the result serialized as compact JSON.
    const QJsonObject result = co_await Automation::perform(command, arguments, this);
    reply(QJsonDocument(result).toJson(QJsonDocument::Compact));
}

int DesktopSession::handOver(int &argc, char **argv, const QString &refusal)
{
    QCoreApplication core(argc, argv);
    // mid(1) drops the program name, as parse expects.
    const StartArguments args = StartArguments::parse(QCoreApplication::arguments().mid(1));
    // A pure background start exits with 0 without contacting the running instance.
    if (args.backgroundOnly()) {
        // The running Dayloom shows the reminders already.
        return 0;
    }
    QVariantMap platformData;
    // Each of these environment variables that is set is copied under its platform-data key into
    // the request.
    for (const auto &[variable, key] : {std::pair {"XDG_ACTIVATION_TOKEN", "activation-token"},
                                        std::pair {"DESKTOP_STARTUP_ID", "desktop-startup-id"}}) {
        if (qEnvironmentVariableIsSet(variable))
            platformData.insert(QString::fromLatin1(key), qEnvironmentVariable(variable));
    }
    // The default is a plain activate; --quit replaces it with the quit action, otherwise links
    // make it an open request, so --quit wins over links.
    InstanceRequest request = InstanceRequest::activate(platformData);
    if (args.quit) {
        // Only kind and action change, so the quit request keeps the platform data of the activate
        // request.
        request.kind = InstanceRequest::Kind::Action;
        request.action = QString::fromLatin1(kQuitAction);
    } else if (!args.links.isEmpty()) {
        request = InstanceRequest::open(args.links, platformData);
    }
    // Returns 0 only when the hand-over succeeded; otherwise the refusal is printed and 1
    // returned.
    if (InstanceClient::handOver(address(), request, sessionBus()))
        return 0;
    Log::print(refusal);
    return 1;
}

} // namespace dayloom
