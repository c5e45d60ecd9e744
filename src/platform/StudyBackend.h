#pragma once

#include "core/ValueJson.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

namespace dayloom {

// A refusal or failure of the study backend. details() holds what its query
// layer said beyond the message (code, details, hint), or is empty.
class StudyBackendError : public std::runtime_error {
public:
    StudyBackendError(const QString &message, QString details = {})
        : std::runtime_error(message.toStdString()), details_(std::move(details))
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    const QString &details() const { return details_; }

private:
    QString details_;
};

// The research-study backend over its public HTTP interface, at the address of
// the setting "studyBackendUrl" with the client key "studyBackendKey":
// anonymous sign-up (POST /auth/v1/signup), session refresh
// (POST /auth/v1/token?grant_type=refresh_token) and table inserts
// (POST /rest/v1/<table>). The session is kept in the box "studyBackend" of
// the data folder, so the study user stays signed in across launches.
class StudyBackend {
public:
    // Refresh the session this long before its access token runs out.
    static constexpr std::int64_t kRefreshMarginSeconds = 60;

    // The signed-in study user's id, or null.
    static std::optional<QString> userId();
    // Creates an anonymous study user and keeps its session; answers its id.
    static QCoro::Task<QString> signInAnonymously();
    // Inserts one row as the signed-in study user (refreshing the session
    // first when it is about to run out). Raises StudyBackendError.
    static QCoro::Task<void> insert(QString table, OrderedJson row);
    // Forgets the session.
    static void signOut();
};

} // namespace dayloom
