/*
 * Keeps documents in a SQLite table keyed by collection path and id, each stored as a
 * tagged-encoded map, and tells listeners of changes. Paths are checked by DocPath; each write
 * runs in a transaction that also calls journal, and only after it commits is the change recorded
 * under a rising sequence number. Recorded changes are queued and delivered on a later event-loop
 * turn: a new listener first gets the state it read when added, then each change numbered after
 * that read. Long collections are decoded on a worker thread, when a listener is added or ahead of
 * time by readAhead, and any write to the collection drops such a read ahead.
 */
#include "DocumentStore.h"

#include "DocumentWrite.h"
#include "RemoteDocumentStore.h"
#include "SqliteFile.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/ValueJson.h"

#include <QMetaObject>
#include <QRandomGenerator>
#include <cmath>
#include <future>
#include <limits>

namespace dayloom {

namespace {

// Schema steps handed to sql::Connection: the table in use is the CREATE followed by every later
// entry, so the updated column sits beside the first three.
const std::vector<const char *> kMigrations = {
    // parent: the collection path; id: the document id within it.
    "CREATE TABLE documents ("
    "  parent TEXT NOT NULL,"
    "  id TEXT NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY (parent, id)) WITHOUT ROWID",
    // updated: when the document was last written, in milliseconds since the
    // epoch (null for documents written before it was kept).
    "ALTER TABLE documents ADD COLUMN updated INTEGER",
};

// Created on first use by instance() and destroyed by closeInstance(); a later instance() call
// builds a new one.
std::unique_ptr<DocumentStore> &globalStore()
{
    static std::unique_ptr<DocumentStore> store;
    return store;
}

// Every path or data check failure uses the code invalid-argument.
[[noreturn]] void invalid(const QString &message) { throw StoreError(QStringLiteral("invalid-argument"), message); }

void requireDocument(const DocPath &doc)
{
    if (!doc.isDocument())
        invalid(QStringLiteral("\"%1\" is not a document path").arg(doc.toString()));
}

void requireCollection(const DocPath &collection)
{
    if (!collection.isCollection())
        invalid(QStringLiteral("\"%1\" is not a collection path").arg(collection.toString()));
}

// Any decoding failure and any value that is not a map both become a data-loss StoreError naming
// the path.
ValueMap decodeDocument(const QByteArray &bytes, const QString &path)
{
    try {
        Value v = decodeTagged(bytes);
        if (v.isMap())
            return std::move(v.map());
    } catch (const std::exception &e) {
        throw StoreError(QStringLiteral("data-loss"), QStringLiteral("document %1 cannot be read: %2").arg(path, e.what()));
    }
    throw StoreError(QStringLiteral("data-loss"), QStringLiteral("document %1 is not a map").arg(path));
}

// A collection's stored documents as read, and decoded: one that cannot be read
// is left out with a line saying so, so that it does not hide its neighbours.
struct Row {
    QString id;
    QByteArray data;
};
// Skipped lines are collected rather than logged so decoding can run off the main thread;
// printSkipped logs them where the result is taken in.
struct Decoded {
    std::vector<std::pair<QString, std::shared_ptr<const ValueMap>>> docs;
    QStringList skipped;

    void printSkipped() const
    {
        for (const QString &line : skipped)
            Log::print(line);
    }
};

// Touches nothing but its arguments, so that it may run on a worker thread.
Decoded decodeRows(const QString &parent, const std::vector<Row> &rows)
{
    Decoded out;
    out.docs.reserve(rows.size());
    for (const Row &row : rows) {
        const QString path = parent + QLatin1Char('/') + row.id;
        try {
            // decodeDocument turns each decoding failure into StoreError, so one bad row only adds
            // a skipped line.
            out.docs.emplace_back(row.id, std::make_shared<const ValueMap>(decodeDocument(row.data, path)));
        } catch (const StoreError &e) {
            out.skipped << QStringLiteral("skipping a document that cannot be read: ") + e.message();
        }
    }
    return out;
}

// Rows come in id order, from the prepared list statement bound to the collection path.
std::vector<Row> readRows(sql::Statement &listStatement, const QString &parent)
{
    std::vector<Row> rows;
    sql::StatementRun list(listStatement);
    list->bindText(1, parent);
    while (list->step())
        rows.push_back({list->text(0), list->blob(1)});
    return rows;
}

// Collections longer than this are decoded on a worker thread when a listener
// is added, while the caller goes on until the first delivery.
constexpr std::size_t kDecodeAside = 24;

// Every database step in the store runs inside this, handing StoreError to sql::rethrowAs as the
// type to rethrow as.
template <typename F>
auto guarded(F &&body) -> decltype(body())
{
    return sql::rethrowAs<StoreError>(std::forward<F>(body));
}

} // namespace

// ---- errors and paths ---------------------------------------------------

StoreError::StoreError(QString code, const QString &message)
    : std::runtime_error(QStringLiteral("[%1] %2").arg(code, message).toStdString()),
      code_(std::move(code)),
      message_(message)
{
}

// A segment is refused when it is empty, "." or "..", broken UTF-16, or holds '/' or a control
// character; "a//b", for example, fails on its empty middle segment. Messages HTML-escape the path
// before showing it.
void DocPath::check(const QString &segment, const QString &whole)
{
    if (segment.isEmpty())
        invalid(QStringLiteral("path \"%1\" has an empty segment").arg(whole));
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        invalid(QStringLiteral("path \"%1\" has a \"%2\" segment").arg(whole, segment));
    if (!segment.isValidUtf16())
        invalid(QStringLiteral("path \"%1\" is not valid Unicode").arg(whole.left(40).toHtmlEscaped()));
    for (const QChar c : segment) {
        if (c == QLatin1Char('/'))
            invalid(QStringLiteral("id \"%1\" contains \"/\"").arg(segment));
        if (c.category() == QChar::Other_Control)
            invalid(QStringLiteral("path \"%1\" contains a control character").arg(whole.toHtmlEscaped()));
    }
}

// Splitting on '/' means no segment can contain one here, and an empty string yields one empty
// segment and is refused.
DocPath DocPath::parse(const QString &path)
{
    DocPath p;
    p.segments_ = path.split(QLatin1Char('/'));
    for (const QString &s : p.segments_)
        check(s, path);
    return p;
}

DocPath DocPath::of(const QStringList &segments)
{
    if (segments.isEmpty())
        invalid(QStringLiteral("empty path"));
    DocPath p;
    p.segments_ = segments;
    for (const QString &s : segments)
        check(s, segments.join(QLatin1Char('/')));
    return p;
}

// Checked against the full new path, so a segment holding '/' is refused rather than changing the
// path's depth.
DocPath DocPath::child(const QString &segment) const
{
    DocPath p = *this;
    check(segment, toString() + QLatin1Char('/') + segment);
    p.segments_.append(segment);
    return p;
}

// All but the last segment; for a one-segment path the result is the empty string.
QString DocPath::parentPath() const
{
    return segments_.mid(0, segments_.size() - 1).join(QLatin1Char('/'));
}

DocumentSnapshot::DocumentSnapshot(QString path, std::shared_ptr<const ValueMap> data)
    : path_(std::move(path)), data_(std::move(data))
{
}

QString DocumentSnapshot::id() const { return path_.section(QLatin1Char('/'), -1); }

// A missing document has no data and reads as a shared empty map.
const ValueMap &DocumentSnapshot::data() const
{
    static const ValueMap empty;
    return data_ ? *data_ : empty;
}

// ---- listeners ----------------------------------------------------------

struct DocumentStore::Watch {
    QString parent;     // collection path
    QString id;         // empty for a collection listener
    std::uint64_t since = 0; // changes up to this sequence number are in the first snapshot
    // True until the first snapshot has been sent; deliver sends it before any change.
    bool first = true;
    // Cleared when the listener is removed or the store is destroyed, so copies held by a running
    // deliver() stop notifying.
    bool active = true;
    std::shared_ptr<const ValueMap> doc; // document listener: its current state
    std::map<QString, std::shared_ptr<const ValueMap>> docs; // collection listener: its documents
    std::function<void(const DocumentSnapshot &)> onDocument;
    std::function<void(const QuerySnapshot &)> onCollection;
    // A long collection's first documents while a worker thread decodes them.
    std::future<Decoded> decoding;

    // Skipped lines are logged here, on the thread that takes the result in.
    void take(Decoded decoded)
    {
        decoded.printSkipped();
        docs.insert(std::make_move_iterator(decoded.docs.begin()), std::make_move_iterator(decoded.docs.end()));
    }
    // The lambda copies the collection path and takes the rows, so the worker touches nothing of
    // the Watch.
    void decodeAside(std::vector<Row> rows)
    {
        decoding = std::async(std::launch::async, [parent = parent, rows = std::move(rows)] {
            return decodeRows(parent, rows);
        });
    }
    // Takes in the documents decoded aside, waiting for what is left of that work.
    void settle()
    {
        // After get() the future is no longer valid, so a second settle does nothing.
        if (decoding.valid())
            take(decoding.get());
    }

    // A document listener gets a snapshot of its one document, possibly without data; a collection
    // listener gets every document it holds, in id order from the map.
    void notify() const
    {
        if (onDocument) {
            onDocument(DocumentSnapshot(parent + QLatin1Char('/') + id, doc));
            return;
        }
        QuerySnapshot snap;
        snap.path = parent;
        snap.docs.reserve(docs.size());
        for (const auto &[docId, data] : docs)
            snap.docs.emplace_back(parent + QLatin1Char('/') + docId, data);
        onCollection(snap);
    }
};

// The moved-from listener keeps no store, so its destructor removes nothing.
Listener::Listener(Listener &&o) noexcept : store_(o.store_), alive_(std::move(o.alive_)), id_(o.id_)
{
    o.store_ = nullptr;
}

Listener &Listener::operator=(Listener &&o) noexcept
{
    if (this != &o) {
        // The listener being replaced is removed first.
        remove();
        store_ = o.store_;
        alive_ = std::move(o.alive_);
        id_ = o.id_;
        o.store_ = nullptr;
    }
    return *this;
}

Listener::~Listener() { remove(); }

void Listener::remove()
{
    // An expired alive_ means the store it came from is gone, so no call is made; remove() may run
    // any number of times.
    if (store_ && !alive_.expired())
        store_->removeListener(id_);
    store_ = nullptr;
}

// ---- store --------------------------------------------------------------

DocumentStore::DocumentStore(const QString &file, QObject *parent) : QObject(parent)
{
    // Statements are prepared once here and reused for every read, write and listing.
    guarded([&] {
        db_ = std::make_unique<sql::Connection>(file, kMigrations);
        select_ = std::make_unique<sql::Statement>(db_->handle(), "SELECT data FROM documents WHERE parent = ?1 AND id = ?2");
        upsert_ = std::make_unique<sql::Statement>(
            db_->handle(), "INSERT INTO documents (parent, id, data, updated) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT (parent, id) DO UPDATE SET data = excluded.data, updated = excluded.updated");
        delete_ = std::make_unique<sql::Statement>(db_->handle(), "DELETE FROM documents WHERE parent = ?1 AND id = ?2");
        list_ = std::make_unique<sql::Statement>(db_->handle(),
                                                 "SELECT id, data FROM documents WHERE parent = ?1 ORDER BY id");
    });
}

DocumentStore::~DocumentStore()
{
    // Marks each watch inactive so none is notified again, including copies that outlive the
    // store.
    for (auto &[id, watch] : watches_)
        watch->active = false;
    // Statements before the connection.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    list_.reset();
}

DocumentStore &DocumentStore::instance()
{
    auto &store = globalStore();
    // A non-empty cloudUrl setting selects the remote store; otherwise documents.sqlite in the
    // data folder is opened.
    if (!store) {
        if (!Settings::value(QStringLiteral("cloudUrl")).isEmpty())
            store = RemoteDocumentStore::open();
        else
            store = std::make_unique<DocumentStore>(Paths::dataFile(QStringLiteral("documents.sqlite")));
    }
    return *store;
}

void DocumentStore::closeInstance() { globalStore().reset(); }

const QString &DocumentStore::file() const { return db_->path(); }

QString DocumentStore::newId()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id(kIdLength, Qt::Uninitialized);
    auto *random = QRandomGenerator::system();
    // bounded(62) picks 0 to 61 from the system generator, one of the 62 letters and digits per
    // character.
    for (int i = 0; i < kIdLength; ++i)
        id[i] = QLatin1Char(kAlphabet[random->bounded(62)]);
    return id;
}

std::shared_ptr<ValueMap> DocumentStore::readRaw(const QString &parent, const QString &id) const
{
    sql::StatementRun select(*select_);
    select->bindText(1, parent);
    select->bindText(2, id);
    // No row means no document: the caller gets a null pointer, not an error.
    if (!select->step())
        return nullptr;
    return std::make_shared<ValueMap>(decodeDocument(select->blob(0), parent + QLatin1Char('/') + id));
}

DocumentSnapshot DocumentStore::get(const DocPath &doc) const
{
    requireDocument(doc);
    // A missing document still yields a snapshot, with null data.
    return guarded([&] { return DocumentSnapshot(doc.toString(), readRaw(doc.parentPath(), doc.id())); });
}

QuerySnapshot DocumentStore::getCollection(const DocPath &collection) const
{
    requireCollection(collection);
    return guarded([&] {
        QuerySnapshot snap;
        snap.path = collection.toString();
        // Unreadable documents are left out and logged; the rest come in id order.
        Decoded decoded = decodeRows(snap.path, readRows(*list_, snap.path));
        decoded.printSkipped();
        for (auto &[id, data] : decoded.docs)
            snap.docs.emplace_back(snap.path + QLatin1Char('/') + id, std::move(data));
        return snap;
    });
}

void DocumentStore::set(const DocPath &doc, const ValueMap &data) { write(doc, WriteMode::Set, data); }

void DocumentStore::setAsOf(const DocPath &doc, const ValueMap &data, std::optional<std::int64_t> updatedMs)
{
    // INT64_MIN marks "store NULL" for putRaw, since an empty writeTime_ already means "use the
    // clock"; setAsOf(doc, data, 5000) stores 5000, setAsOf(doc, data, nullopt) stores NULL.
    writeTime_ = updatedMs ? updatedMs : std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min());
    try {
        write(doc, WriteMode::Set, data);
    } catch (...) {
        // Reset on both paths, so later writes go back to the clock.
        writeTime_.reset();
        throw;
    }
    writeTime_.reset();
}

std::optional<std::int64_t> DocumentStore::updatedAt(const DocPath &doc) const
{
    requireDocument(doc);
    return guarded([&]() -> std::optional<std::int64_t> {
        // Empty for a missing document and for a NULL updated: rows older than the column, or
        // written by setAsOf without a time.
        sql::Statement select(db_->handle(), "SELECT updated FROM documents WHERE parent = ?1 AND id = ?2");
        select.bindText(1, doc.parentPath());
        select.bindText(2, doc.id());
        if (!select.step() || select.isNull(0))
            return std::nullopt;
        return select.integer(0);
    });
}
void DocumentStore::merge(const DocPath &doc, const ValueMap &data) { write(doc, WriteMode::Merge, data); }
void DocumentStore::update(const DocPath &doc, const ValueMap &data) { write(doc, WriteMode::Update, data); }

void DocumentStore::write(const DocPath &doc, WriteMode mode, const ValueMap &data)
{
    requireDocument(doc);
    // Data that cannot be stored is refused before the database is touched.
    if (const QString why = unstorableReason(data); !why.isEmpty())
        invalid(QStringLiteral("%1 cannot be written: %2").arg(doc.toString(), why));
    const QString parent = doc.parentPath();
    const QString id = doc.id();
    std::shared_ptr<ValueMap> result;
    guarded([&] {
        db_->transaction([&] {
            // Set replaces the whole document; merge and update start from its current contents,
            // read inside the same transaction.
            if (mode == WriteMode::Set) {
                result = std::make_shared<ValueMap>();
            } else {
                result = readRaw(parent, id);
                if (!result) {
                    // Update requires the document to exist; merge creates it from an empty map.
                    if (mode == WriteMode::Update)
                        throw StoreError(QStringLiteral("not-found"),
                                         QStringLiteral("No document to update: %1").arg(doc.toString()));
                    result = std::make_shared<ValueMap>();
                }
            }
            applyWrite(*result, data, mode);
            putRaw(parent, id, result.get());
            // journal is called in the same transaction, so its work and the row change commit or
            // roll back together.
            journal(doc, mode == WriteMode::Set ? "set" : mode == WriteMode::Merge ? "merge" : "update", data);
        });
    });
    // Recorded only after the transaction committed; if anything threw, listeners hear nothing of
    // the write.
    record(parent, id, std::move(result));
}

void DocumentStore::remove(const DocPath &doc)
{
    requireDocument(doc);
    guarded([&] {
        db_->transaction([&] {
            putRaw(doc.parentPath(), doc.id(), nullptr);
            journal(doc, "delete", {});
        });
    });
    // Removing a missing document still records the deletion; collection listeners that never saw
    // it ignore it in deliver().
    record(doc.parentPath(), doc.id(), nullptr);
}

void DocumentStore::removeTree(const DocPath &doc)
{
    requireDocument(doc);
    const QString prefix = doc.toString() + QLatin1Char('/');
    // The removed rows are read before the delete so listeners can be told about each one
    // afterwards.
    std::vector<std::pair<QString, QString>> removed;
    guarded([&] {
        db_->transaction([&] {
            // Sub-collection paths start with "doc/"; "0" is the character after "/".
            sql::Statement find(db_->handle(), "SELECT parent, id FROM documents WHERE parent >= ?1 AND parent < ?2");
            find.bindText(1, prefix);
            // For "users/u1" the range runs from "users/u1/" up to but not including "users/u10",
            // covering nested collections such as "users/u1/items/i2/notes" but not "users/u10" or
            // anything under it.
            find.bindText(2, doc.toString() + QLatin1Char('0'));
            while (find.step())
                removed.emplace_back(find.text(0), find.text(1));
            sql::Statement drop(db_->handle(), "DELETE FROM documents WHERE parent >= ?1 AND parent < ?2");
            drop.bindText(1, prefix);
            drop.bindText(2, doc.toString() + QLatin1Char('0'));
            drop.step();
            putRaw(doc.parentPath(), doc.id(), nullptr);
            journal(doc, "removeTree", {});
        });
    });
    for (auto &[parent, id] : removed)
        record(parent, id, nullptr);
    // The document itself is recorded last, after every nested document.
    record(doc.parentPath(), doc.id(), nullptr);
}

void DocumentStore::putRaw(const QString &parent, const QString &id, const ValueMap *data)
{
    if (!data) {
        sql::StatementRun remove(*delete_);
        remove->bindText(1, parent);
        remove->bindText(2, id);
        remove->step();
        return;
    }
    sql::StatementRun upsert(*upsert_);
    upsert->bindText(1, parent);
    upsert->bindText(2, id);
    upsert->bindBlob(3, encodeTagged(Value(*data)));
    // Without writeTime_ the current time is stored in milliseconds (micros / 1000); the INT64_MIN
    // mark from setAsOf stores NULL; any other value is stored as given.
    if (!writeTime_)
        upsert->bindInt(4, Clock::now().micros() / 1000);
    else if (*writeTime_ != std::numeric_limits<std::int64_t>::min())
        upsert->bindInt(4, *writeTime_);
    else
        upsert->bindNull(4);
    upsert->step();
}

std::vector<DocumentSnapshot> DocumentStore::allDocuments() const
{
    return guarded([&] {
        std::vector<DocumentSnapshot> out;
        // A full scan ordered by collection path then id; unreadable documents are logged and left
        // out rather than failing the whole call.
        sql::Statement all(db_->handle(), "SELECT parent, id, data FROM documents ORDER BY parent, id");
        while (all.step()) {
            const QString path = all.text(0) + QLatin1Char('/') + all.text(1);
            try {
                out.emplace_back(path, std::make_shared<const ValueMap>(decodeDocument(all.blob(2), path)));
            } catch (const StoreError &e) {
                Log::print(QStringLiteral("skipping a document that cannot be read: ") + e.message());
            }
        }
        return out;
    });
}

// The coroutine returns the synchronous read at once, with get()'s errors.
QCoro::Task<DocumentSnapshot> DocumentStore::fetch(DocPath doc) { co_return get(doc); }

QCoro::Task<QuerySnapshot> DocumentStore::fetchCollection(DocPath collection) { co_return getCollection(collection); }

void DocumentStore::record(QString parent, QString id, std::shared_ptr<const ValueMap> data)
{
    // A read ahead of this collection predates the write, so it can no longer serve a listener; it
    // moves to outdated_ instead of being destroyed, as destroying a std::async future waits for
    // its worker.
    if (auto ahead = ahead_.find(parent); ahead != ahead_.end()) {
        outdated_.push_back(std::move(ahead->second));
        ahead_.erase(ahead);
    }
    // With no listeners nothing is queued and seq_ does not advance.
    if (watches_.empty())
        return;
    pending_.push_back({++seq_, std::move(parent), std::move(id), std::move(data)});
    scheduleDelivery();
}

void DocumentStore::scheduleDelivery()
{
    // Any number of writes in one turn share a single queued deliver().
    if (deliveryScheduled_)
        return;
    deliveryScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void DocumentStore::deliver()
{
    // Cleared first, so writes made by listener callbacks queue another delivery instead of
    // waiting in pending_ unseen.
    deliveryScheduled_ = false;
    std::vector<Change> changes;
    changes.swap(pending_);
    // Listeners may add or remove listeners and write while being called.
    std::vector<std::shared_ptr<Watch>> watches;
    watches.reserve(watches_.size());
    for (const auto &[id, w] : watches_)
        watches.push_back(w);
    // Waits for any worker decoding so each collection watch holds its documents before its first
    // snapshot.
    for (const auto &w : watches)
        w->settle();
    // First snapshots go out before any queued change, showing the state as read when the watch
    // was added.
    for (const auto &w : watches) {
        if (w->active && w->first) {
            w->first = false;
            w->notify();
        }
    }
    for (const Change &c : changes) {
        for (const auto &w : watches) {
            // A watch added when seq_ was 5 skips change 5, already in its first read, and takes
            // change 6 onwards.
            if (!w->active || c.seq <= w->since || c.parent != w->parent)
                continue;
            if (w->onDocument) {
                if (c.id != w->id)
                    continue;
                // Null data means the document was deleted; the listener gets a snapshot without
                // data.
                w->doc = c.data;
            } else if (c.data) {
                w->docs[c.id] = c.data;
            } else if (!w->docs.erase(c.id)) {
                continue; // deleting a document the listener never saw changes nothing
            }
            w->notify();
        }
    }
}

Listener DocumentStore::addWatch(std::shared_ptr<Watch> watch)
{
    watch->since = seq_;
    watched(watch->id.isEmpty() ? watch->parent : watch->parent + QLatin1Char('/') + watch->id, true);
    const int id = nextListener_++;
    watches_.emplace(id, std::move(watch));
    // Even with no changes a delivery is queued, so the first snapshot arrives on a later
    // event-loop turn, never inside this call.
    scheduleDelivery();
    return Listener(this, alive_, id);
}

Listener DocumentStore::listenDocument(const DocPath &doc, std::function<void(const DocumentSnapshot &)> onSnapshot)
{
    requireDocument(doc);
    auto watch = std::make_shared<Watch>();
    watch->parent = doc.parentPath();
    watch->id = doc.id();
    // The document's current state is read now, synchronously; a missing one is a null pointer.
    watch->doc = guarded([&] { return readRaw(watch->parent, watch->id); });
    watch->onDocument = std::move(onSnapshot);
    return addWatch(std::move(watch));
}

Listener DocumentStore::listenCollection(const DocPath &collection,
                                         std::function<void(const QuerySnapshot &)> onSnapshot)
{
    requireCollection(collection);
    std::shared_ptr<Watch> watch;
    // record() drops a collection's read ahead on any write to it, so one still here is current.
    if (auto ahead = ahead_.find(collection.toString()); ahead != ahead_.end()) {
        // Read ahead with nothing written since: the documents as they are now.
        watch = std::move(ahead->second);
        ahead_.erase(ahead);
    } else {
        watch = std::make_shared<Watch>();
        watch->parent = collection.toString();
        // The documents as they are now (changes from here on come after them).
        std::vector<Row> rows = guarded([&] { return readRows(*list_, watch->parent); });
        // More than kDecodeAside rows (25 or more) go to a worker thread; shorter lists are
        // decoded here.
        if (rows.size() > kDecodeAside)
            watch->decodeAside(std::move(rows));
        else
            watch->take(decodeRows(watch->parent, rows));
    }
    watch->onCollection = std::move(onSnapshot);
    return addWatch(std::move(watch));
}

void DocumentStore::readAhead(const DocPath &collection)
{
    requireCollection(collection);
    const QString parent = collection.toString();
    // A read ahead already waiting is kept; a second call does nothing.
    if (ahead_.count(parent))
        return;
    auto watch = std::make_shared<Watch>();
    watch->parent = parent;
    // Rows are read now on this thread; only their decoding runs on the worker.
    watch->decodeAside(guarded([&] { return readRows(*list_, parent); }));
    ahead_.emplace(parent, std::move(watch));
}

void DocumentStore::removeListener(int id)
{
    auto it = watches_.find(id);
    // An unknown id, such as one already removed, is ignored.
    if (it == watches_.end())
        return;
    it->second->active = false;
    it->second->settle(); // its decoding ends here either way; what it skipped is said
    const QString path = it->second->id.isEmpty() ? it->second->parent : it->second->parent + QLatin1Char('/') + it->second->id;
    watches_.erase(it);
    watched(path, false);
}

} // namespace dayloom
