/*
 * Implements the offline-first cloud store: each write is journalled into an outbox table in the
 * cache's SQLite file and sent to /v1/documents/write in ordered batches, retried after a growing,
 * jittered pause. Server state comes in three ways: write replies, fetches and the WebSocket feed.
 * All of it goes through applyServer, which records the last server version per path in
 * server_state and rebuilds the cached document as that state with the outbox replayed over it.
 * The feed signs in with the session's token and re-sends every held listen once the server
 * answers "authed". Coroutines keep a weak copy of alive_ so they can tell, after resuming,
 * whether the store was destroyed while they waited.
 */
#include "RemoteDocumentStore.h"

#include "RemoteAuthBackend.h"
#include "SqliteFile.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>

namespace dayloom {

namespace {

// Outbox entries sent in one write request.
constexpr int kBatch = 100;
// Upper bound shared by the outbox and feed backoff delays.
constexpr int kMaxDelayMs = 5000;

std::string str(const QString &s) { return s.toStdString(); }
QString qs(const std::string &s) { return fromUtf8Exact(s); }

// For "users/u1/days/d1", parentOf gives "users/u1/days" and idOf gives "d1".
QString parentOf(const QString &path) { return path.section(QLatin1Char('/'), 0, -2); }
QString idOf(const QString &path) { return path.section(QLatin1Char('/'), -1); }

// Anything that does not decode to a map, such as absent or null data, becomes an empty map.
ValueMap mapOf(const OrderedJson &j)
{
    Value v = fromTaggedJson(j);
    return v.isMap() ? std::move(v.map()) : ValueMap {};
}

// Refusals that sending again cannot change: the write is dropped.
bool isPermanent(const QString &code)
{
    // Every other code, including an empty one, is treated as passing: drain retries the whole
    // batch later.
    return code == QLatin1String("permission-denied") || code == QLatin1String("not-found")
        || code == QLatin1String("invalid-argument") || code == QLatin1String("data-loss");
}

// The pause after each failure, from 0: 250, 500, 1000, 2000, 4000, then 5000 from then on.
int nextDelay(int delay) { return std::min(kMaxDelayMs, delay == 0 ? 250 : delay * 2); }

// Request body for the get and list endpoints.
OrderedJson pathJson(const DocPath &path) { return OrderedJson {{"path", str(path.toString())}}; }

// Hands the body to sql::rethrowAs with StoreError and returns whatever the body returns.
template <typename F>
auto guarded(F &&body) -> decltype(body())
{
    return sql::rethrowAs<StoreError>(std::forward<F>(body));
}

} // namespace

RemoteDocumentStore::RemoteDocumentStore(CloudConnection &cloud, const QString &cacheFile, QObject *parent)
    : DocumentStore(cacheFile, parent), cloud_(cloud)
{
    // outbox keeps writes in seq order, server_state holds the newest server version and data per
    // path (null data for a missing document), and cloud_meta holds one-off markers such as
    // takenOver.
    guarded([&] {
        connection().exec("CREATE TABLE IF NOT EXISTS outbox ("
                          "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                          "  id TEXT NOT NULL,"
                          "  op TEXT NOT NULL,"
                          "  path TEXT NOT NULL,"
                          "  data BLOB NOT NULL);"
                          "CREATE TABLE IF NOT EXISTS server_state (path TEXT PRIMARY KEY, version INTEGER NOT NULL, data BLOB) WITHOUT ROWID;"
                          "CREATE TABLE IF NOT EXISTS cloud_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;");
    });
    // Both timers are single-shot, so each start schedules one call and restarting moves it.
    drainTimer_.setSingleShot(true);
    connect(&drainTimer_, &QTimer::timeout, this, [this] { drain(); });
    feedTimer_.setSingleShot(true);
    connect(&feedTimer_, &QTimer::timeout, this, [this] { connectFeed(); });
    // The token and uid are captured at connect time; if the uid differs from the last sign-in,
    // the old one joins formerUids_ so mayListen keeps its tree out of this connection. The state
    // stays Connecting until the server answers "authed".
    connect(&feed_, &QWebSocket::connected, this, [this] {
        feedToken_ = cloud_.session() ? cloud_.session()->accessToken : QString();
        const QString uid = cloud_.session() ? cloud_.session()->uid : QString();
        if (!feedUid_.isEmpty() && feedUid_ != uid)
            formerUids_.insert(feedUid_);
        feedUid_ = uid;
        feed_.sendTextMessage(QString::fromStdString(OrderedJson {{"type", "auth"}, {"token", str(feedToken_)}}.dump()));
    });
    connect(&feed_, &QWebSocket::textMessageReceived, this, &RemoteDocumentStore::onFeedMessage);
    connect(&feed_, &QWebSocket::disconnected, this, [this] {
        // liveChanged(false) fires only if the connection had reached Live. A disconnect caused by
        // a session change (resignIn_) reconnects at once; any other disconnect waits the next
        // backoff step, which resets when "authed" arrives.
        const bool wasLive = feedState_ == Feed::Live;
        feedState_ = Feed::Down;
        if (wasLive)
            emit liveChanged(false);
        feedDelayMs_ = std::exchange(resignIn_, false) ? 0 : nextDelay(feedDelayMs_);
        feedTimer_.start(feedDelayMs_);
    });
    connect(&cloud_, &CloudConnection::sessionChanged, this, [this] {
        // Signed out, another user or fresh tokens: the connection of the old
        // sign-in ends, with every listen it held on the server, and a new
        // one signs in at once when someone is signed in.
        const QString token = cloud_.session() ? cloud_.session()->accessToken : QString();
        // Only a socket that is open or opening with a different token is aborted; its
        // disconnected handler then reconnects with no delay. When no socket is open, a connect is
        // tried now, and connectFeed returns at once if nobody is signed in.
        if (feed_.state() != QAbstractSocket::UnconnectedState && token != feedToken_) {
            resignIn_ = true;
            feed_.abort();
        } else if (feed_.state() == QAbstractSocket::UnconnectedState) {
            feedTimer_.start(0);
        }
        // drain needs a session, so a new one may unblock the outbox.
        scheduleDrain();
    });
    // The first feed connect and outbox turn run from the event loop, after construction finishes.
    feedTimer_.start(0);
    scheduleDrain();
}

RemoteDocumentStore::~RemoteDocumentStore()
{
    // Removes the feed handlers first, so the disconnect that abort causes does not restart the
    // reconnect timer of an object being destroyed.
    disconnect(&feed_, nullptr, this, nullptr);
    feed_.abort();
}

std::unique_ptr<DocumentStore> RemoteDocumentStore::open()
{
    // The account service comes first: it may take an embedded account over.
    AuthBackend::instance();
    CloudConnection &cloud = CloudConnection::instance();
    auto store = std::make_unique<RemoteDocumentStore>(cloud, Paths::dataFile(QStringLiteral("cloud-cache.sqlite")));
    // The flush callback holds a weak copy of alive_ and answers false once the store is gone,
    // instead of calling into it.
    if (auto *remoteAuth = dynamic_cast<RemoteAuthBackend *>(&AuthBackend::instance())) {
        RemoteDocumentStore *s = store.get();
        std::weak_ptr<int> alive = s->alive_;
        remoteAuth->setFlushWrites([s, alive](int ms) { return !alive.expired() && s->flush(ms); });
    }
    const QString embedded = Paths::dataFile(QStringLiteral("documents.sqlite"));
    // Runs only with a signed-in session and an existing embedded file; takeOver itself also
    // checks its marker, so later starts copy nothing.
    if (cloud.session() && QFile::exists(embedded))
        store->takeOver(embedded, cloud.session()->uid);
    return store;
}

void RemoteDocumentStore::takeOver(const QString &embeddedFile, const QString &uid)
{
    // A takenOver row in cloud_meta means an earlier run has already copied the documents.
    const bool done = guarded([&] {
        sql::Statement meta(connection().handle(), "SELECT 1 FROM cloud_meta WHERE key = 'takenOver'");
        return meta.step();
    });
    if (done)
        return;
    std::vector<DocumentSnapshot> docs;
    {
        // The embedded store exists only inside this block; nothing but the copied snapshots is
        // used afterwards.
        DocumentStore embedded(embeddedFile);
        docs = embedded.allDocuments();
    }
    const QString userRoot = QStringLiteral("users/") + uid;
    std::vector<std::pair<DocPath, std::shared_ptr<const ValueMap>>> changed;
    int count = 0;
    guarded([&] {
        connection().transaction([&] {
            for (const DocumentSnapshot &d : docs) {
                const QString &path = d.path();
                const DocPath p = DocPath::parse(path);
                const QString root = p.segments().first();
                // Copied as a set into the cache and the outbox: the user's own document and
                // everything below it, sharedRoutines documents whose sharedBy equals uid, and
                // every shortLinks document.
                if (path == userRoot || path.startsWith(userRoot + QLatin1Char('/'))
                    || (root == QLatin1String("sharedRoutines") && d.data().value(QStringLiteral("sharedBy")) == Value(uid))
                    || root == QLatin1String("shortLinks")) {
                    putRaw(p.parentPath(), p.id(), &d.data());
                    journal(p, "set", d.data());
                    changed.emplace_back(p, d.sharedData());
                    ++count;
                } else if (root == QLatin1String("referrals") && d.data().value(QStringLiteral("referrals")).isList()) {
                    const ValueList &list = d.data().value(QStringLiteral("referrals")).toList();
                    if (std::find(list.begin(), list.end(), Value(uid)) == list.end())
                        continue;
                    journal(p, "merge", {{QStringLiteral("uid"), p.id()}, {QStringLiteral("referrals"), FieldValue::arrayUnion({uid})}});
                    ++count;
                }
            }
            // Written in the same transaction as the copies, so a failure leaves neither the
            // copies nor the marker.
            connection().exec("INSERT INTO cloud_meta (key, value) VALUES ('takenOver', '1')");
        });
    });
    // record runs for each copied document only after the transaction has finished.
    for (auto &[p, data] : changed)
        record(p.parentPath(), p.id(), data);
    Log::print(QStringLiteral("cloud: %1 documents of this device go to the cloud").arg(count));
}

void RemoteDocumentStore::journal(const DocPath &doc, const char *op, const ValueMap &data)
{
    // Ids are unique per user on the server: random, and never reused here.
    const QString id = DocumentStore::newId() + DocumentStore::newId();
    sql::Statement insert(connection().handle(), "INSERT INTO outbox (id, op, path, data) VALUES (?1, ?2, ?3, ?4)");
    insert.bindText(1, id);
    insert.bindText(2, QString::fromLatin1(op));
    insert.bindText(3, doc.toString());
    insert.bindBlob(4, encodeTagged(Value(data)));
    insert.step();
    // Every journalled write asks for an outbox turn; scheduleDrain ignores the request while a
    // drain is running.
    scheduleDrain();
}

OrderedJson RemoteDocumentStore::mutationJson(const Pending &p)
{
    // The wire form of one outbox row; data travels as tagged JSON, so field operations such as
    // arrayUnion keep their meaning.
    return OrderedJson {{"id", str(p.id)}, {"op", str(p.op)}, {"path", str(p.path)}, {"data", toTaggedJson(Value(p.data))}};
}

std::vector<RemoteDocumentStore::Pending> RemoteDocumentStore::pending(int limit) const
{
    return guarded([&] {
        std::vector<Pending> out;
        // Oldest first, by seq. Rows whose data does not decode to a map carry an empty map.
        sql::Statement select(connection().handle(), "SELECT seq, id, op, path, data FROM outbox ORDER BY seq LIMIT ?1");
        select.bindInt(1, limit);
        while (select.step()) {
            Value v = decodeTagged(select.blob(4));
            out.push_back({select.integer(0), select.text(1), select.text(2), select.text(3), v.isMap() ? v.toMap() : ValueMap {}});
        }
        return out;
    });
}

int RemoteDocumentStore::pendingWrites() const
{
    return guarded([&] {
        sql::Statement count(connection().handle(), "SELECT count(*) FROM outbox");
        count.step();
        return static_cast<int>(count.integer(0));
    });
}

std::int64_t RemoteDocumentStore::knownVersion(const QString &path) const
{
    sql::Statement select(connection().handle(), "SELECT version FROM server_state WHERE path = ?1");
    select.bindText(1, path);
    // 0 for a path the server has never reported; real versions are compared against it, so any
    // positive version counts as newer.
    return select.step() ? select.integer(0) : 0;
}

void RemoteDocumentStore::applyServer(const QString &path, std::optional<ValueMap> data, std::int64_t version, bool orEqual,
                                      std::optional<std::int64_t> acked)
{
    const QString parent = parentOf(path);
    const QString id = idOf(path);
    bool changed = false;
    std::shared_ptr<const ValueMap> result;
    guarded([&] {
        connection().transaction([&] {
            // The acknowledged write leaves the outbox first, so it is not replayed over a server
            // state that already contains it.
            if (acked) {
                sql::Statement drop(connection().handle(), "DELETE FROM outbox WHERE seq = ?1");
                drop.bindInt(1, *acked);
                drop.step();
            }
            const std::int64_t known = knownVersion(path);
            std::optional<ValueMap> state;
            // Newer versions always win; an equal one wins only with orEqual. Example: with 7
            // known, a feed change at 7 (orEqual false) is ignored, while a fetch or state answer
            // at 7 is stored again.
            if (version > known || (version == known && orEqual)) {
                sql::Statement keep(connection().handle(), "INSERT OR REPLACE INTO server_state (path, version, data) VALUES (?1, ?2, ?3)");
                keep.bindText(1, path);
                keep.bindInt(2, version);
                if (data)
                    keep.bindBlob(3, encodeTagged(Value(*data)));
                else
                    keep.bindNull(3);
                keep.step();
                state = std::move(data);
            } else if (!acked) {
                return;
            } else {
                // An older answer: the newest state known stays the base, and
                // the acknowledged write leaves the writes laid over it.
                sql::Statement last(connection().handle(), "SELECT data FROM server_state WHERE path = ?1");
                last.bindText(1, path);
                // A stored null row means the server reported the document missing, so the base
                // stays empty and only the outbox can recreate it.
                if (last.step() && !last.isNull(0)) {
                    Value v = decodeTagged(last.blob(0));
                    state = v.isMap() ? v.toMap() : ValueMap {};
                } else if (known == 0) {
                    return; // nothing known of the server yet: the cache keeps its own state
                }
            }
            // The writes still on their way, laid over the server's state.
            sql::Statement mine(connection().handle(),
                                "SELECT op, path, data FROM outbox WHERE path = ?1 OR op = 'removeTree' ORDER BY seq");
            mine.bindText(1, path);
            while (mine.step()) {
                const QString op = mine.text(0);
                const QString target = mine.text(1);
                if (op == QLatin1String("removeTree")) {
                    // Example: removeTree "users/u1" clears the state of "users/u1/days/d1" but
                    // not that of "users/u10".
                    if (target == path || path.startsWith(target + QLatin1Char('/')))
                        state.reset();
                    continue;
                }
                Value v = decodeTagged(mine.blob(2));
                const ValueMap fields = v.isMap() ? v.toMap() : ValueMap {};
                try {
                    // set starts from an empty map, merge creates the document if it is missing,
                    // update applies only to an existing document, and delete clears it.
                    if (op == QLatin1String("set")) {
                        state = ValueMap {};
                        applyWrite(*state, fields, WriteMode::Set);
                    } else if (op == QLatin1String("merge")) {
                        if (!state)
                            state = ValueMap {};
                        applyWrite(*state, fields, WriteMode::Merge);
                    } else if (op == QLatin1String("update")) {
                        if (state)
                            applyWrite(*state, fields, WriteMode::Update);
                    } else if (op == QLatin1String("delete")) {
                        state.reset();
                    }
                } catch (const StoreError &) {
                    // The server refuses it too; it leaves the outbox then.
                }
            }
            // The rebuilt state is compared with the cache, so an unchanged document is neither
            // written nor recorded.
            const std::shared_ptr<ValueMap> current = readRaw(parent, id);
            const bool same = (!current && !state) || (current && state && *current == *state);
            if (same)
                return;
            putRaw(parent, id, state ? &*state : nullptr);
            if (state)
                result = std::make_shared<const ValueMap>(std::move(*state));
            changed = true;
        });
    });
    // record runs outside the transaction, once the cache holds the new state.
    if (changed)
        record(parent, id, result);
}

void RemoteDocumentStore::applyCollection(const QString &path, const OrderedJson &docs, std::int64_t at)
{
    std::set<QString> present;
    for (const OrderedJson &d : docs) {
        const QString id = qs(d["id"].get<std::string>());
        // Each listed document is applied with orEqual, each at its own version.
        present.insert(id);
        applyServer(path + QLatin1Char('/') + id, mapOf(d["data"]), d["version"].get<std::int64_t>(), true);
    }
    // What the cache holds beyond the server's list was deleted elsewhere
    // (unless it is newer than the list, or still on its way there).
    for (const DocumentSnapshot &d : getCollection(DocPath::parse(path)).docs)
        if (!present.count(d.id()))
            applyServer(d.path(), std::nullopt, at, true);
}

void RemoteDocumentStore::dropRefused(const Pending &p, const QString &code, const QString &message)
{
    // Called only for the codes isPermanent accepts; the entry leaves the outbox, so it is never
    // sent again.
    Log::print(QStringLiteral("cloud: the server refused a write to %1 (%2): %3").arg(p.path, code, message));
    guarded([&] {
        sql::Statement drop(connection().handle(), "DELETE FROM outbox WHERE seq = ?1");
        drop.bindInt(1, p.seq);
        drop.step();
    });
    // The cache goes back to what the server holds.
    restore(p.path);
}

// path is taken by value, so it stays valid across the await.
QCoro::Task<void> RemoteDocumentStore::restore(QString path)
{
    std::weak_ptr<int> alive = alive_;
    try {
        // A successful fetch passes the server's state to applyServer. When nobody is signed in,
        // or the server is unreachable or fails with a 5xx status, fetch returns the cache without
        // throwing.
        co_await fetch(DocPath::parse(path));
    } catch (const StoreError &) {
        // Not readable either: the cache forgets it.
        if (alive.expired())
            co_return;
        // Only a StoreError from fetch, such as a refused read, reaches this branch; the document
        // is removed from the cache then.
        bool removed = false;
        guarded([&] {
            connection().transaction([&] {
                if (readRaw(parentOf(path), idOf(path))) {
                    putRaw(parentOf(path), idOf(path), nullptr);
                    removed = true;
                }
            });
        });
        if (removed)
            record(parentOf(path), idOf(path), nullptr);
    }
}

void RemoteDocumentStore::scheduleDrain(int delayMs)
{
    // No new turn starts while a drain runs, because drain schedules the next turn itself. A
    // delayed request never pushes back a running timer, but a zero-delay one restarts it so it
    // fires now.
    if (draining_ || (drainTimer_.isActive() && delayMs > 0))
        return;
    drainTimer_.start(delayMs);
}

QCoro::Task<void> RemoteDocumentStore::drain()
{
    // One drain at a time, and only with a session; without one, writes stay in the outbox until
    // sessionChanged schedules a turn.
    if (draining_ || !cloud_.session())
        co_return;
    draining_ = true;
    std::weak_ptr<int> alive = alive_;
    bool retry = false;
    for (;;) {
        const std::vector<Pending> batch = pending(kBatch);
        if (batch.empty())
            break;
        OrderedJson mutations = OrderedJson::array();
        for (const Pending &p : batch)
            mutations.push_back(mutationJson(p));
        OrderedJson body = OrderedJson::object();
        body["mutations"] = std::move(mutations);
        const CloudConnection::Reply reply = co_await cloud_.call(QStringLiteral("/v1/documents/write"), body, true);
        // After the await the store may be gone, so members are touched only if alive_ still
        // exists.
        if (alive.expired())
            co_return;
        if (!reply.ok()) {
            // Only answers the server sent with a client status other than 401 are logged. Every
            // failed request, logged or not, retries the whole batch after backoff.
            if (reply.reached() && reply.status != 401 && reply.status < 500)
                Log::print(QStringLiteral("cloud: writes not taken (%1): %2").arg(reply.code(), reply.message()));
            retry = true;
            break;
        }
        const OrderedJson &results = reply.body["results"];
        // Results are matched to the batch by position. A passing error stops the loop; that entry
        // and the ones after it stay in the outbox and are sent again with the same ids.
        for (size_t i = 0; i < results.size() && i < batch.size(); ++i) {
            const OrderedJson &r = results[i];
            const Pending &p = batch[i];
            if (r.contains("error")) {
                const QString code = qs(r["error"].value("code", std::string()));
                if (!isPermanent(code)) {
                    retry = true;
                    break;
                }
                dropRefused(p, code, qs(r["error"].value("message", std::string())));
                continue;
            }
            const std::int64_t version = r.value("version", std::int64_t {0});
            // A removeTree answer, or a reply without data for anything other than a delete, only
            // leaves the outbox. A delete without data is applied as a missing document.
            if (p.op == QLatin1String("removeTree") || (p.op != QLatin1String("delete") && !r.contains("data"))) {
                // Nothing of the server's state comes back (a tree, or a
                // document the caller may write but not read): the cache keeps
                // what it has.
                guarded([&] {
                    sql::Statement drop(connection().handle(), "DELETE FROM outbox WHERE seq = ?1");
                    drop.bindInt(1, p.seq);
                    drop.step();
                });
            } else {
                applyServer(p.path, r.contains("data") ? std::optional<ValueMap>(mapOf(r["data"])) : std::nullopt, version, true, p.seq);
            }
        }
        // Fewer results than writes also counts as a retry, so the entries that got no answer are
        // sent again.
        if (retry || results.size() < batch.size()) {
            retry = true;
            break;
        }
    }
    draining_ = false;
    if (retry) {
        drainDelayMs_ = nextDelay(drainDelayMs_);
        // The pause gets up to a quarter of itself as jitter: at 1000 ms the next turn comes after
        // 1000 to 1250 ms.
        drainTimer_.start(drainDelayMs_ + static_cast<int>(QRandomGenerator::global()->bounded(drainDelayMs_ / 4 + 1)));
        co_return;
    }
    // A full pass without failure resets the backoff, so the next failure starts again at 250 ms.
    drainDelayMs_ = 0;
    // Writes made while this batch travelled wait for the next turn.
    if (pendingWrites() > 0)
        scheduleDrain();
    else
        emit drained();
}

bool RemoteDocumentStore::flush(int timeoutMs)
{
    if (pendingWrites() == 0)
        return true;
    // Nested event loop: it ends on drained or when the timeout fires, and the result is checked
    // again afterwards. Without a session drain returns at once, so the wait lasts the full
    // timeout.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &RemoteDocumentStore::drained, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    scheduleDrain();
    // Starts the drain timer at zero even where scheduleDrain declined, for example while a drain
    // is already running; that extra turn returns at once if the first is still busy.
    drainTimer_.start(0);
    loop.exec();
    return pendingWrites() == 0;
}

// ---- the change feed ----------------------------------------------------

void RemoteDocumentStore::connectFeed()
{
    // Connects only from the fully closed state; an open or opening socket is left alone.
    if (feed_.state() != QAbstractSocket::UnconnectedState)
        return;
    const auto &s = cloud_.session();
    if (!s || s->importPending || s->accessToken.isEmpty()) {
        // Nothing to sign in with yet; an outbox turn may bring a session.
        if (s && s->importPending)
            scheduleDrain();
        return;
    }
    // Connecting lasts until "authed" arrives; listens are not sent before that.
    feedState_ = Feed::Connecting;
    feed_.open(cloud_.feedUrl());
}

void RemoteDocumentStore::sendListen(const QString &path, bool listen)
{
    // Before the feed is Live nothing is sent; the "authed" handler sends every held listen later.
    // Unlistens are sent whether or not mayListen allows the path.
    if (feedState_ != Feed::Live || (listen && !mayListen(path)))
        return;
    feed_.sendTextMessage(QString::fromStdString(OrderedJson {{"type", listen ? "listen" : "unlisten"}, {"path", str(path)}}.dump()));
}

bool RemoteDocumentStore::mayListen(const QString &path) const
{
    // The tree of an account signed in here before stays with that sign-in:
    // a listener the app still holds there is not carried over to the next
    // account.
    const QStringList segments = path.split(QLatin1Char('/'));
    // Example: signed in now as u2 after u1, "users/u1/days" is refused, while "users/u2/days",
    // "users/u3" and "routines" are allowed.
    return !(segments.size() >= 2 && segments[0] == QLatin1String("users") && segments[1] != feedUid_
             && formerUids_.count(segments[1]));
}

void RemoteDocumentStore::watched(const QString &path, bool added)
{
    // A reference count per path: the first watcher sends a listen, and the last one to leave
    // sends an unlisten and erases the entry.
    int &count = listens_[path];
    count += added ? 1 : -1;
    if (added && count == 1)
        sendListen(path, true);
    if (!added && count <= 0) {
        listens_.erase(path);
        sendListen(path, false);
    }
}

void RemoteDocumentStore::onFeedMessage(const QString &text)
{
    OrderedJson m;
    try {
        m = OrderedJson::parse(text.toStdString());
    } catch (const OrderedJson::exception &) {
        // Text that is not valid JSON is ignored.
        return;
    }
    const std::string type = m.value("type", std::string());
    try {
        if (type == "authed") {
            // Going Live resets the feed backoff, re-sends every listen mayListen allows, and
            // starts an outbox turn.
            feedState_ = Feed::Live;
            feedDelayMs_ = 0;
            for (const auto &[path, count] : listens_)
                if (mayListen(path))
                    sendListen(path, true);
            emit liveChanged(true);
            scheduleDrain();
        } else if (type == "change") {
            const QString path = qs(m["path"].get<std::string>());
            // orEqual is false, so a change whose version is already known is ignored.
            applyServer(path, m.contains("data") ? std::optional<ValueMap>(mapOf(m["data"])) : std::nullopt,
                        m["version"].get<std::int64_t>(), false);
        } else if (type == "state") {
            const QString path = qs(m["path"].get<std::string>());
            // A state message carries either a collection listing (docs and at), a document that
            // exists (data and version), or a missing document reported at version at.
            const std::int64_t at = m.value("at", std::int64_t {0});
            if (m.contains("docs"))
                applyCollection(path, m["docs"], at);
            else if (m.value("exists", false))
                applyServer(path, mapOf(m["data"]), m["version"].get<std::int64_t>(), true);
            else
                applyServer(path, std::nullopt, at, true);
        } else if (type == "error") {
            const QString code = qs(m.value("code", std::string()));
            if (code == QLatin1String("token-expired") || code == QLatin1String("invalid-token")) {
                // Renewing changes the session, which reconnects the feed; a
                // session the server ended signs the user out. A refusal of a
                // token already replaced needs nothing: the new one is on its way.
                if (cloud_.session() && cloud_.session()->accessToken == feedToken_)
                    [](CloudConnection &cloud) -> QCoro::Task<void> { co_await cloud.renew(); }(cloud_);
            } else {
                Log::print(QStringLiteral("cloud: the feed refused %1: %2").arg(qs(m.value("path", std::string())), code));
            }
        }
    } catch (const std::exception &e) {
        // A missing field or a field of the wrong type throws from get, and such a message is
        // logged and skipped.
        Log::print(QStringLiteral("cloud: a feed message cannot be used: ") + QString::fromUtf8(e.what()));
    }
}

// ---- reads through to the server ----------------------------------------

QCoro::Task<DocumentSnapshot> RemoteDocumentStore::fetch(DocPath doc)
{
    // Only document paths are accepted; anything else throws invalid-argument before any request
    // is made.
    if (!doc.isDocument())
        throw StoreError(QStringLiteral("invalid-argument"), QStringLiteral("\"%1\" is not a document path").arg(doc.toString()));
    std::weak_ptr<int> alive = alive_;
    if (cloud_.session()) {
        const CloudConnection::Reply reply = co_await cloud_.call(QStringLiteral("/v1/documents/get"), pathJson(doc), true);
        if (alive.expired())
            throw StoreError(QStringLiteral("cancelled"), QStringLiteral("the store was closed"));
        // The reply updates the cache through applyServer. A 5xx status or an unreachable server
        // falls through to the cache; other failures throw the server's code and message.
        if (reply.ok()) {
            if (reply.body.value("exists", false))
                applyServer(doc.toString(), mapOf(reply.body["data"]), reply.body["version"].get<std::int64_t>(), true);
            else
                applyServer(doc.toString(), std::nullopt, reply.body.value("at", std::int64_t {0}), true);
        } else if (reply.reached() && reply.status < 500) {
            throw StoreError(reply.code(), reply.message());
        }
    }
    // What is returned is always the cache's view: the server state with the outbox writes laid
    // over it.
    co_return get(doc);
}

QCoro::Task<QuerySnapshot> RemoteDocumentStore::fetchCollection(DocPath collection)
{
    // Same flow as fetch for a collection: the listing goes through applyCollection, so documents
    // missing from it are removed unless a newer version or the outbox keeps them.
    if (!collection.isCollection())
        throw StoreError(QStringLiteral("invalid-argument"), QStringLiteral("\"%1\" is not a collection path").arg(collection.toString()));
    std::weak_ptr<int> alive = alive_;
    if (cloud_.session()) {
        const CloudConnection::Reply reply = co_await cloud_.call(QStringLiteral("/v1/documents/list"), pathJson(collection), true);
        if (alive.expired())
            throw StoreError(QStringLiteral("cancelled"), QStringLiteral("the store was closed"));
        if (reply.ok())
            applyCollection(collection.toString(), reply.body["docs"], reply.body.value("at", std::int64_t {0}));
        else if (reply.reached() && reply.status < 500)
            throw StoreError(reply.code(), reply.message());
    }
    co_return getCollection(collection);
}

} // namespace dayloom
