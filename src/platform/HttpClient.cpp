/*
 * Posts requests to outside services and turns every outcome into an HttpReply instead of
 * throwing. The timeout comes from the argument, else the "httpTimeoutMs" setting, else 15000 ms.
 */
#include "HttpClient.h"

#include "core/Settings.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace dayloom {

int HttpClient::timeoutMs()
{
    bool ok = false;
    const int ms = Settings::value(QStringLiteral("httpTimeoutMs")).toInt(&ok);
    return ok && ms > 0 ? ms : kDefaultTimeoutMs;
}

QCoro::Task<HttpReply> HttpClient::post(QUrl url, HttpHeaders headers, QByteArray body, int timeoutMs)
{
    HttpReply out;
    // A bad or non-http(s) address returns status 0 with a reason, without touching the network.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        out.transportError = QStringLiteral("no valid http(s) address: \"%1\"").arg(url.toString());
        co_return out;
    }
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // A non-positive argument defers to the setting.
    request.setTransferTimeout(timeoutMs > 0 ? timeoutMs : HttpClient::timeoutMs());

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(request, body));
    co_await reply.get();
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any HTTP status, error codes included, counts as answered and keeps its body. Otherwise a
    // timeout or cancel gets the timeout message.
    if (out.answered())
        out.body = reply->readAll();
    else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        out.transportError = QStringLiteral("no answer within %1 ms").arg(request.transferTimeout());
    else
        out.transportError = reply->errorString();
    co_return out;
}

} // namespace dayloom
