#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>
#include <qcoro/qcorotask.h>

namespace dayloom {

// What an HTTP exchange ended with: the server's status and body, or, when no
// answer arrived (refused, unreachable, timed out), status 0 and the reason.
struct HttpReply {
    int status = 0;
    QByteArray body;
    QString transportError;
    bool answered() const { return status != 0; }
};

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The JSON-over-HTTP requests of the outside services. Never throws: every
// outcome is an HttpReply. A request waits at most timeoutMs for its answer
// (default: the setting "httpTimeoutMs").
class HttpClient {
public:
    static constexpr int kDefaultTimeoutMs = 15000;
    static QCoro::Task<HttpReply> post(QUrl url, HttpHeaders headers, QByteArray body, int timeoutMs = -1);
    // The setting "httpTimeoutMs", or kDefaultTimeoutMs when it is not a positive number.
    static int timeoutMs();
};

} // namespace dayloom
