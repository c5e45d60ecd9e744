#pragma once

#include "core/LocalDateTime.h"
#include "model/Routine.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

class DesktopSession;

// The commands behind `dayloom list|start|complete` and the bus actions of the
// same meaning: list the routines with their next time, start a run of one in
// the window (the way the routine screen starts it), record a completion of
// one. A command answers one JSON object: "status" (statusName), "message"
// (one line for a person) and, for list, "routines".
class Automation {
public:
    enum class Status { Ok, Usage, NotFound, Ambiguous, NotAllowed, Failed };

    static constexpr const char *kList = "list";
    static constexpr const char *kStart = "start";
    static constexpr const char *kComplete = "complete";
    // The same commands as org.freedesktop.Application actions (the routine's
    // name or id as the one parameter); their answer goes to the log.
    static constexpr const char *kListAction = "list-routines";
    static constexpr const char *kStartAction = "start-routine";
    static constexpr const char *kCompleteAction = "complete-routine";

    // "ok", "usage", "not-found", "ambiguous", "not-allowed", "failed".
    static QString statusName(Status status);
    static Status statusOf(const QJsonObject &answer);
    // The command of an action name, or empty for another action.
    static QString commandOfAction(const QString &action);

    // Runs a command. `session`: the running Dayloom this process is; null
    // when the command line works on the data folder itself (nothing runs
    // there, so no run can be started).
    static QCoro::Task<QJsonObject> perform(QString command, QStringList arguments, DesktopSession *session);
    // The answer as the command line prints it: the routines one a line
    // (id, name, next time, whether done today, separated by tabs) or the message.
    static QString text(const QJsonObject &answer);

    // The routine named by `key`: its id, else its name (case and surrounding
    // blanks aside). Not found and ambiguous come with the message to show.
    struct Match {
        std::optional<Routine> routine;
        Status status = Status::Ok;
        QString message;
    };
    static Match find(const std::vector<Routine> &routines, const QString &key);
    // The next start of a scheduled routine after `now`; none for a flexible
    // routine, one without a time or one on vacation.
    static std::optional<LocalDateTime> nextStart(const Routine &routine, const LocalDateTime &now);
    static QJsonObject describe(const Routine &routine, const LocalDateTime &now);
    static QJsonObject answer(Status status, const QString &message);
};

} // namespace dayloom
