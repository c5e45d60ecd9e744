#pragma once

#include "platform/AppInstance.h"
#include "platform/Autostart.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace dayloom {

struct ReceivedAction;

// dayloom-background: the reminders while no window is open, in a process that
// loads nothing for drawing. The notification schedule shows each reminder when
// it falls due; whatever asks for a window (a tapped notification, a second
// start, the desktop activating Dayloom) ends the event loop with a request,
// and the process becomes the window program `dayloom` beside it (exec), which
// opens on what was asked. `dayloom --background` (the login entry) starts this
// program in its own place.
class BackgroundProgram : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kArgument = "--background";
    static constexpr const char *kPreferenceKey = "backgroundReminders";
    static constexpr const char *kEntryFileName = "dayloom.desktop";
    static constexpr const char *kProgramName = "dayloom-background";
    static constexpr const char *kWindowProgramName = "dayloom";
    // The window program's option carrying a tapped notification (ReceivedAction::encode()).
    static constexpr const char *kNotificationOption = "--notification=";

    // The preference "Reminders when Dayloom is closed", on by default.
    static bool enabled();
    // The login entry that starts `program` with --background.
    static AutostartEntry loginEntry(const QString &program);
    // The program called `name` in the folder of the running executable.
    static QString besideThisProgram(const QString &name);

    // What the window program is started with.
    struct WindowRequest {
        QStringList arguments;
        // The desktop's token for raising the window, when the request had one.
        QString activationToken;
        // A command (`dayloom list` …) asked: the window program takes over in
        // the background, since only it can answer one.
        bool forCommands = false;
    };
    // Set for the window program started for commands: it stays in the
    // background itself instead of starting this program again.
    static constexpr const char *kBackgroundHereVariable = "DAYLOOM_BACKGROUND_HERE";

    // `entry`: the login entry this program keeps in step with the preference
    // (none on a data folder other than the default one).
    BackgroundProgram(InstanceAddress address, std::optional<QDBusConnection> bus, std::optional<AutostartEntry> entry,
                      QObject *parent = nullptr);
    ~BackgroundProgram() override;

    enum class Outcome { Running, Done };
    // Done when the preference is off (the login entry removed); otherwise the
    // ways in are open and the schedule runs.
    Outcome start();
    // Set once something asked for the window; the event loop has been ended then.
    const std::optional<WindowRequest> &windowRequest() const { return request_; }
    // Null once a window was asked for (the ways in close for the window program).
    InstanceServer *server() const { return server_.get(); }

    // main() of dayloom-background.
    static int main(int argc, char **argv);
    // Replaces this process by the window program with `request`; answers 1,
    // after saying why, only when that could not be done.
    static int execWindow(const WindowRequest &request);
    // Replaces this process by dayloom-background with the same arguments;
    // returns when that program is not beside this one or cannot be run.
    static void execInstead(char **argv);

signals:
    void windowRequested();

private:
    void requestWindow(QStringList arguments, const QVariantMap &platformData);
    void onTapped(const ReceivedAction &action);

    std::unique_ptr<InstanceServer> server_;
    std::optional<AutostartEntry> entry_;
    std::optional<WindowRequest> request_;
};

} // namespace dayloom
