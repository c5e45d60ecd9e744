#pragma once

#include "CloudConnection.h"
#include "DocumentStore.h"

#include <QTimer>
#include <QWebSocket>
#include <map>
#include <set>

namespace dayloom {

// The cloud's document store, offline first. Every write lands in a local
// SQLite cache and in an outbox in one transaction, so listeners fire from the
// cache at once and nothing is lost when the app ends; the outbox goes to the
// server in order whenever it can be reached, again after a growing pause when
// it cannot. Writes travel as the operations the caller asked for (a merge with
// an increment stays an increment), so concurrent devices never lose one; each
// carries an id, so one sent twice is applied once. The server's own state
// arrives through a WebSocket feed for every document and collection someone
// listens to; the cache then holds that state with the writes still in the
// outbox laid over it.
class RemoteDocumentStore : public DocumentStore {
    Q_OBJECT
public:
    RemoteDocumentStore(CloudConnection &cloud, const QString &cacheFile, QObject *parent = nullptr);
    ~RemoteDocumentStore() override;

    // The store of this process's data folder ("cloud-cache.sqlite"); the
    // documents of the embedded store move over the first time.
    static std::unique_ptr<DocumentStore> open();

    // Copies the documents of uid from an embedded store's file into the cache
    // and the outbox, once per cache: the user's tree, the routines the user
    // shared, short links, and the user's entries in referrals.
    void takeOver(const QString &embeddedFile, const QString &uid);

    QCoro::Task<DocumentSnapshot> fetch(DocPath doc) override;
    QCoro::Task<QuerySnapshot> fetchCollection(DocPath collection) override;

    // Writes not yet acknowledged by the server.
    int pendingWrites() const;
    // Waits on a local event loop until the outbox is empty (true) or the time
    // is up (false).
    bool flush(int timeoutMs);
    // Whether the change feed is connected and signed in.
    bool isLive() const { return feedState_ == Feed::Live; }

signals:
    // The outbox became empty.
    void drained();
    // The feed connected (true) or was lost (false).
    void liveChanged(bool live);

protected:
    void journal(const DocPath &doc, const char *op, const ValueMap &data) override;
    void watched(const QString &path, bool added) override;

private:
    enum class Feed { Down, Connecting, Live };
    struct Pending {
        std::int64_t seq;
        QString id;
        QString op;
        QString path;
        ValueMap data;
    };

    std::vector<Pending> pending(int limit) const;
    static OrderedJson mutationJson(const Pending &p);
    // Applies the server's state of one document (null: missing) at version,
    // with the writes still in the outbox laid over it; acked drops that
    // outbox entry in the same transaction.
    void applyServer(const QString &path, std::optional<ValueMap> data, std::int64_t version, bool orEqual,
                     std::optional<std::int64_t> acked = std::nullopt);
    void applyCollection(const QString &path, const OrderedJson &docs, std::int64_t at);
    void dropRefused(const Pending &p, const QString &code, const QString &message);
    QCoro::Task<void> restore(QString path);
    void scheduleDrain(int delayMs = 0);
    QCoro::Task<void> drain();
    void connectFeed();
    void onFeedMessage(const QString &text);
    void sendListen(const QString &path, bool listen);
    bool mayListen(const QString &path) const;
    std::int64_t knownVersion(const QString &path) const;

    CloudConnection &cloud_;
    QTimer drainTimer_;
    QTimer feedTimer_;
    QWebSocket feed_;
    Feed feedState_ = Feed::Down;
    QString feedToken_; // the access token the feed signed in with
    QString feedUid_;             // the user it signed in as
    std::set<QString> formerUids_; // users the feed signed in as before
    bool resignIn_ = false;
    std::map<QString, int> listens_;
    bool draining_ = false;
    int drainDelayMs_ = 0;
    int feedDelayMs_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace dayloom
