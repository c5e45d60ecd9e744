#pragma once

#include "platform/AppInstance.h"
#include "platform/NotificationCenter.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

class App;
class BackgroundReminders;

// What a start of Dayloom was asked for on its command line.
struct StartArguments {
    // --background: no window, only the reminders (the login start).
    bool background = false;
    // --quit: ends the running instance (the desktop entry's "Quit" action).
    bool quit = false;
    // Links to open (a Dayloom link clicked in another program).
    QStringList links;
    // --notification=JSON: the window opens for this tapped notification
    // (handed on by dayloom-background).
    std::optional<ReceivedAction> notification;

    // Only the background: no window, link or notification to open, no --quit.
    bool backgroundOnly() const { return background && !quit && links.isEmpty() && !notification; }

    // Reads the arguments after the program name; unknown options are ignored.
    static StartArguments parse(const QStringList &arguments);
};

// Dayloom's life on the desktop around the app root: one instance per data
// folder, reached through org.freedesktop.Application on the session bus or a
// local socket; the window opened on demand; and the background, in which no
// window exists and the notification schedule still shows every reminder when
// it falls due.
class DesktopSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Failed };
    // Actions of ActivateAction: "activate" shows the window, "open-link" opens
    // its one text parameter, "quit" ends Dayloom (the background too), and the
    // automation commands "list-routines", "start-routine" and
    // "complete-routine" (a routine's name or id), whose answer is logged.
    // Perform on org.dayloom.Dayloom.Automation runs the same commands and answers.
    static constexpr const char *kQuitAction = "quit";

    // `bus`: the session bus, or none.
    DesktopSession(StartArguments arguments, bool savedModeDark, std::optional<QDBusConnection> bus,
                   std::unique_ptr<BackgroundReminders> reminders, QObject *parent = nullptr);
    ~DesktopSession() override;

    // The session bus when this process has one.
    static std::optional<QDBusConnection> sessionBus();
    // The preference, with the user's autostart entry for this program when
    // Dayloom runs on the default data folder.
    static std::unique_ptr<BackgroundReminders> makeReminders();
    // Where this data folder's instance is reached.
    static InstanceAddress address();

    // Opens the ways in for later starts and follows the arguments: the window,
    // or the background. Done: nothing to do (a background start while
    // background reminders are off, --quit with nothing running). Failed: the
    // window could not be loaded.
    Outcome start();

    // A second start on a data folder that is taken: hands its arguments to the
    // running instance (0) or, when that cannot be reached, prints `refusal`
    // (1). Creates its own QCoreApplication; call it before any other.
    static int handOver(int &argc, char **argv, const QString &refusal);

    // The app root once the window was opened; null in the background.
    App *app() const { return app_.get(); }
    BackgroundReminders &reminders() { return *reminders_; }
    InstanceServer &server() { return *server_; }
    // The notification whose tap opened the window from the background.
    const std::optional<ReceivedAction> &openedFor() const { return openedFor_; }

    // Runs once, before the first app root is made: what only a window needs
    // (fonts, translations, the local boxes), left out of the background.
    void setWindowPreparation(std::function<void()> prepare) { prepareWindow_ = std::move(prepare); }
    // Shows the window, creating the app root when there is none; a launch
    // action is handed to the launch decision of the new root.
    bool showWindow(const std::optional<ReceivedAction> &launchAction = std::nullopt);
    // Shows the window and hands each link to the app.
    void openLinks(const QStringList &links);

signals:
    void windowOpened();

private:
    void onTapped(const ReceivedAction &action);
    void onAction(const QString &name, const QVariantList &parameter);
    // Performs an automation command and hands its answer to `reply`.
    QCoro::Task<void> answer(QString command, QStringList arguments, InstanceServer::PerformReply reply);

    StartArguments arguments_;
    bool savedModeDark_;
    std::unique_ptr<BackgroundReminders> reminders_;
    std::unique_ptr<InstanceServer> server_;
    std::unique_ptr<App> app_;
    std::optional<ReceivedAction> openedFor_;
    std::function<void()> prepareWindow_;
};

} // namespace dayloom
