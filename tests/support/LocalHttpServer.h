#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

namespace dayloom::test {

// A small HTTP/1.1 server on 127.0.0.1 for the clients of outside services:
// it records every request and answers each with the reply set beforehand,
// or holds the connection open without answering (a server too slow to wait for).
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool hold = false; // never answer
    };

    LocalHttpServer();
    QUrl url(const QString &path = {}) const;
    void setReply(Reply reply) { reply_ = std::move(reply); }
    // The reply for requests whose path starts with pathPrefix (the longest
    // matching prefix wins; other requests get the reply set above).
    void setReply(const QByteArray &pathPrefix, Reply reply) { replies_.insert(pathPrefix, std::move(reply)); }
    const QList<Request> &requests() const { return requests_; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer server_;
    Reply reply_;
    QMap<QByteArray, Reply> replies_;
    QList<Request> requests_;
};

} // namespace dayloom::test
