#pragma once

#include "core/ValueJson.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The app's link to the cloud server: its address, the signed-in session
// (kept in a file for the owner only, so it survives restarts) and JSON calls
// that renew an expired access token on their own. Shared by the cloud's
// account service and document store of one data folder.
class CloudConnection : public QObject {
    Q_OBJECT
public:
    struct Session {
        QString uid;
        std::optional<QString> email;
        QString accessToken;
        QString refreshToken;
        std::int64_t signedInAt = 0; // seconds since the epoch the password was last given
        // An account of the embedded service waiting to be taken over by the
        // cloud (its Argon2id hash, empty for an anonymous one).
        bool importPending = false;
        QByteArray importHash;
    };

    struct Reply {
        int status = 0;      // 0: the server was not reached
        OrderedJson body;
        bool ok() const { return status == 200; }
        bool reached() const { return status != 0; }
        QString code() const;    // the error code, "network-request-failed" when unreached
        QString message() const;
    };

    CloudConnection(const QUrl &base, const QString &sessionFile, QObject *parent = nullptr);

    // The connection of this process's data folder (setting "cloudUrl").
    static CloudConnection &instance();
    static void closeInstance();

    const QUrl &base() const { return base_; }
    QUrl feedUrl() const;
    const std::optional<Session> &session() const { return session_; }
    // Keeps the session (or forgets it) and announces it.
    void setSession(std::optional<Session> session);
    // A session from a sign-in answer {"user", "accessToken", "refreshToken"}.
    static Session sessionFrom(const OrderedJson &answer, std::int64_t signedInAt);

    static constexpr int kTimeoutMs = 15000;

    // POSTs body to path; authed calls carry the access token (taking an
    // embedded account over first when one waits) and renew it once when the
    // server no longer takes it. Never throws: failures are in the reply.
    QCoro::Task<Reply> call(QString path, OrderedJson body, bool authed, int timeoutMs = kTimeoutMs);
    // The same, waited for on a local event loop (the account operations).
    Reply callNow(const QString &path, const OrderedJson &body, bool authed);
    // A fresh access token (after an "invalid"/"expired" answer of the feed).
    // One renewal runs at a time; callers meanwhile share its outcome. When
    // the server no longer knows the refresh token, the session has ended
    // elsewhere: it is forgotten here and sessionEnded() announces it.
    QCoro::Task<bool> renew();

signals:
    void sessionChanged();
    // The server ended the session of uid (the account deleted on another
    // device, a new password): nobody is signed in here any more.
    void sessionEnded(const QString &uid);
    void renewFinished();

private:
    QCoro::Task<Reply> post(QString path, OrderedJson body, QString token, int timeoutMs = kTimeoutMs);
    QCoro::Task<bool> importAccount();
    void save() const;

    QUrl base_;
    QString file_;
    std::optional<Session> session_;
    QNetworkAccessManager net_;
    bool renewing_ = false;
    bool renewedOk_ = false;
};

} // namespace dayloom
