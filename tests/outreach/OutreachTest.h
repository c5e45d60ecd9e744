/*
 * Shared fixture for the outreach tests. Each test starts from a closed store, a reset singleton
 * and a fixed clock. Settings point both the newsletter and the study backends at one
 * LocalHttpServer. SetUp also installs a URL opener that only records into opened, a current
 * Navigator with a base route, and an anonymous signed-in user with an account row. TearDown
 * undoes all of this so no override, opener or singleton state reaches the next test. Helpers read
 * back the account document, the requests the server received and the analytics log.
 */
#pragma once

#include "data/DataTest.h"
#include "support/LocalHttpServer.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/Singleton.h"
#include "data/Database.h"
#include "platform/BoxStore.h"
#include "platform/UrlLauncher.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace dayloom::test {

// A signed-in user with an account, the newsletter service and the study
// backend both served by one local HTTP server, a route stack, and a browser
// that only records the addresses it is asked to open.
class OutreachTest : public DataTest {
protected:
    static constexpr const char *kNewsletterKey = "ml-secret-9f2c";
    static constexpr const char *kStudyKey = "study-client-key";

    // The store and singleton are reset before anything else. The user is created last, once the
    // server URL and the navigator are in place.
    void SetUp() override
    {
        DataTest::SetUp();
        BoxStore::closeInstance();
        Singleton::reset();
        // A fixed clock makes timestamps in request bodies and account fields comparable as exact
        // values.
        setNow(2024, 3, 5, 7, 45);
        server = std::make_unique<LocalHttpServer>();
        const QString base = server->url().toString();
        Settings::set("newsletterUrl", base);
        Settings::set("newsletterApiKey", kNewsletterKey);
        Settings::set("newsletterGroupId", "4242");
        Settings::set("studyBackendUrl", base);
        Settings::set("studyBackendKey", kStudyKey);
        Settings::set("httpTimeoutMs", "3000");
        // The opener reports success for every URL, so code under test proceeds as if a browser
        // opened it. Tests inspect opened instead.
        UrlLauncher::setOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        // The navigator becomes the current one, so routes pushed by the code under test land on
        // this stack.
        nav = std::make_unique<Navigator>(nullptr);
        Navigator::setCurrent(nav.get());
        nav->push("Base", "SplashScreen", {}, Transition::None);
        uid = signInAnon();
        run(Database::createUser(*auth().currentUser()));
    }
    void TearDown() override
    {
        // The current navigator is cleared before it is destroyed, so nothing can reach a deleted
        // object.
        Navigator::setCurrent(nullptr);
        nav.reset();
        UrlLauncher::setOpener({});
        Settings::clearOverrides();
        Singleton::reset();
        BoxStore::closeInstance();
        server.reset();
        DataTest::TearDown();
    }

    ValueMap account() const { return data("users/" + uid); }
    // The study backend's answer to an anonymous sign-up.
    static QByteArray session(const QString &userId, int expiresIn = 3600)
    {
        // %1 fills the same user id into the access token, the refresh token and the user object.
        // expiresIn lets a test hand out a session that expires almost at once.
        return QStringLiteral(R"({"access_token":"token-%1","token_type":"bearer","expires_in":%2,)"
                              R"("refresh_token":"refresh-%1","user":{"id":"%1","is_anonymous":true}})")
            .arg(userId)
            .arg(expiresIn)
            .toUtf8();
    }
    void serveStudyBackend(const QString &studyUser = "study-user-1")
    {
        // Replies are matched by the given path prefix. Every auth call gets the same session, and
        // every REST insert gets a 201 with an empty body.
        server->setReply("/auth/v1/", {200, session(studyUser)});
        server->setReply("/rest/v1/", {201, {}});
    }
    QList<LocalHttpServer::Request> requestsTo(const QByteArray &pathPrefix) const
    {
        QList<LocalHttpServer::Request> out;
        // Recorded order is kept, so index 0 is the earliest matching request.
        for (const auto &r : server->requests())
            if (r.path.startsWith(pathPrefix))
                out << r;
        return out;
    }
    // Invalid JSON or a non-object document yields an empty object.
    static QJsonObject json(const QByteArray &body) { return QJsonDocument::fromJson(body).object(); }
    // The analytics events recorded so far: name -> properties, oldest first.
    static QList<std::pair<QString, QJsonObject>> analyticsEvents()
    {
        QFile file(Analytics::logPath());
        QList<std::pair<QString, QJsonObject>> out;
        // With no log file yet there are no events, and the list is empty.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // The log holds one JSON object per line. Lines whose kind is not "event" are skipped,
        // including the empty line after a trailing newline, which parses to an empty object.
        for (const QByteArray &line : file.readAll().split('\n'))
            if (const QJsonObject o = json(line); o.value("kind") == "event")
                out.append({o.value("event").toString(), o.value("properties").toObject()});
        return out;
    }
    // Runs the event loop until the condition holds (or a generous bound passes).
    template <typename F>
    static bool waitFor(F condition)
    {
        // Answers false if the condition still fails after 10 seconds.
        return QTest::qWaitFor(condition, 10000);
    }

    std::unique_ptr<LocalHttpServer> server;
    std::unique_ptr<Navigator> nav;
    QList<QUrl> opened;
    QString uid;
};

} // namespace dayloom::test
