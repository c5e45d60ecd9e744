/*
 * Serves each test HTTP request on its own socket. newConnection parents every socket to the
 * server object and routes its readyRead to serve. serve gathers bytes until a whole request is
 * in, records it, picks a reply by the longest path prefix and writes that reply with Connection:
 * close.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

namespace dayloom::test {

LocalHttpServer::LocalHttpServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

// Waits until the whole request is in (headers, then Content-Length bytes).
void LocalHttpServer::serve(QTcpSocket *socket)
{
    // Partial data is kept on the socket as a dynamic property, so each readyRead adds to what
    // came before.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Request request;
    // Lines are split on \n alone; trimmed removes the trailing \r.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0; nothing is recorded until that many body bytes follow
    // the blank line, e.g. end 40 and length 10 need 54 buffered bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() - (end + 4) < length)
        return;
    request.body = buffer.mid(end + 4, length);
    socket->setProperty("buffer", QByteArray());
    requests_ << request;
    const Reply *reply = &reply_;
    qsizetype matched = -1;
    // A longer matching prefix beats a shorter one, e.g. "/v1/chat" wins over "/v1" for
    // "/v1/chat/x"; with no match the default reply is used.
    for (auto it = replies_.cbegin(); it != replies_.cend(); ++it)
        if (request.path.startsWith(it.key()) && it.key().size() > matched) {
            reply = &it.value();
            matched = it.key().size();
        }
    // A held request is recorded but left open with no answer.
    if (reply->hold)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply->status) + " Status\r\n";
    out += "Content-Type: " + reply->contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply->body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n" + reply->body;
    socket->write(out);
    // Closes after the write; the reason phrase is always "Status".
    socket->disconnectFromHost();
}

} // namespace dayloom::test
