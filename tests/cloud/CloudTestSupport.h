#pragma once

#include "support/CloudFixture.h"
#include "support/TestSupport.h"

#include "platform/AuthBackend.h"
#include "platform/CloudConnection.h"
#include "platform/DocumentStore.h"
#include "platform/RemoteAuthBackend.h"
#include "platform/RemoteDocumentStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace dayloom::test {

// One data folder's document store and account service.
class Device {
public:
    virtual ~Device() = default;
    virtual DocumentStore &store() = 0;
    virtual AuthBackend &auth() = 0;
    // Lets what was written reach wherever it goes (the server, listeners).
    virtual void settle() { QTest::qWait(1); }
    // Where password-reset messages are written.
    virtual QString resetOutbox() const = 0;
};

class EmbeddedDevice : public Device {
public:
    explicit EmbeddedDevice(const QString &dir)
        : store_(dir + QStringLiteral("/documents.sqlite")),
          auth_(dir + QStringLiteral("/accounts.sqlite"), dir + QStringLiteral("/outbox")),
          outbox_(dir + QStringLiteral("/outbox"))
    {
    }
    DocumentStore &store() override { return store_; }
    AuthBackend &auth() override { return auth_; }
    QString resetOutbox() const override { return outbox_; }

private:
    DocumentStore store_;
    LocalAuthBackend auth_;
    QString outbox_;
};

class RemoteDevice : public Device {
public:
    // dir: the device's data folder; localAccounts: an embedded accounts file to take over.
    RemoteDevice(const QString &dir, const CloudServer &server, const QString &localAccounts = {})
        : cloud_(server.url(), dir + QStringLiteral("/cloud-session.json")),
          auth_(cloud_, localAccounts),
          store_(cloud_, dir + QStringLiteral("/cloud-cache.sqlite")),
          outbox_(server.outboxDir())
    {
        auth_.setFlushWrites([this](int ms) { return store_.flush(ms); });
    }
    DocumentStore &store() override { return store_; }
    AuthBackend &auth() override { return auth_; }
    RemoteDocumentStore &remote() { return store_; }
    CloudConnection &cloud() { return cloud_; }
    void settle() override
    {
        store_.flush(20000);
        QTest::qWait(20);
    }
    QString resetOutbox() const override { return outbox_; }

private:
    CloudConnection cloud_;
    RemoteAuthBackend auth_;
    RemoteDocumentStore store_;
    QString outbox_;
};

// A suite with one dayloom-cloud process on a fresh database of its own, and
// devices with data folders of their own.
class OneServerTest : public AppTest {
protected:
    static void SetUpTestSuite() { server() = std::make_unique<CloudServer>(Postgres::shared().freshDatabase()); }
    static void TearDownTestSuite() { server().reset(); }
    static std::unique_ptr<CloudServer> &server()
    {
        static std::unique_ptr<CloudServer> s;
        return s;
    }
    std::unique_ptr<RemoteDevice> newDevice()
    {
        folders.push_back(std::make_unique<QTemporaryDir>());
        return std::make_unique<RemoteDevice>(folders.back()->path(), *server());
    }

    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

// Runs the event loop until pred holds (true) or the time is up (false).
inline bool waitFor(const std::function<bool()> &pred, int timeoutMs = 10000)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

inline QString storeError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const StoreError &e) {
        return e.code();
    }
    return QStringLiteral("(no error)");
}

inline QString authError(const std::function<void()> &body)
{
    try {
        body();
    } catch (const AuthError &e) {
        return e.code();
    }
    return QStringLiteral("(no error)");
}

} // namespace dayloom::test
