#pragma once

#include "DocumentWrite.h"

#include "core/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <qcoro/qcorotask.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dayloom {

namespace sql {
class Connection;
class Statement;
} // namespace sql

// A refusal or failure of the document store, with the store's error code:
// "invalid-argument" (a bad path or value), "not-found" (update of a missing
// document), "data-loss" (a stored document or the file cannot be read, or
// the file was written by a newer Dayloom; it is left as it is), "internal".
class StoreError : public std::runtime_error {
public:
    StoreError(QString code, const QString &message);
    const QString &code() const { return code_; }
    QString message() const { return message_; }

private:
    QString code_;
    QString message_;
};

// A checked path: collection/doc/collection/doc… An odd number of segments
// names a collection, an even number a document. Every segment is one id: not
// empty, valid Unicode (no lone surrogate), no "/", not "." or "..", no
// control characters. Building a path from outside input therefore never
// reaches another place in the tree.
class DocPath {
public:
    // Splits text on "/"; raises StoreError "invalid-argument".
    static DocPath parse(const QString &path);
    // Each element is one segment; raises StoreError "invalid-argument".
    static DocPath of(const QStringList &segments);
    // This path with one more segment (an id or a collection name).
    DocPath child(const QString &segment) const;

    bool isDocument() const { return segments_.size() % 2 == 0; }
    bool isCollection() const { return !isDocument(); }
    const QStringList &segments() const { return segments_; }
    QString id() const { return segments_.last(); }
    // The collection of a document, the document of a sub-collection.
    QString parentPath() const;
    QString toString() const { return segments_.join(QLatin1Char('/')); }

private:
    DocPath() = default;
    static void check(const QString &segment, const QString &whole);
    QStringList segments_;
};

// A document as read: whether it exists and its fields.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(QString path, std::shared_ptr<const ValueMap> data);
    const QString &path() const { return path_; }
    QString id() const;
    bool exists() const { return data_ != nullptr; }
    // The fields; an empty map when the document does not exist.
    const ValueMap &data() const;
    const std::shared_ptr<const ValueMap> &sharedData() const { return data_; }

private:
    QString path_;
    std::shared_ptr<const ValueMap> data_;
};

// The documents of a collection, ordered by id.
struct QuerySnapshot {
    QString path;
    std::vector<DocumentSnapshot> docs;
};

class DocumentStore;

// A snapshot listener; it stops when removed or destroyed.
class Listener {
public:
    Listener() = default;
    Listener(Listener &&o) noexcept;
    Listener &operator=(Listener &&o) noexcept;
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    ~Listener();
    void remove();
    bool isActive() const { return store_ != nullptr && !alive_.expired(); }

private:
    friend class DocumentStore;
    Listener(DocumentStore *store, std::weak_ptr<void> alive, int id) : store_(store), alive_(std::move(alive)), id_(id) {}
    DocumentStore *store_ = nullptr;
    std::weak_ptr<void> alive_; // expires with the store
    int id_ = 0;
};

// The document store: documents by path in one SQLite file (WAL, every commit
// synced before a write returns). Reads always come from the file, so another
// process on the same data folder sees what was committed. Writes are applied
// in one transaction each; listeners of this process receive snapshots on the
// event loop after the commit, in write order.
//
// Write semantics: set replaces the document; merge folds the given keys into
// it (nested maps key by key; an empty map is a value) and creates it if
// needed; update replaces the given top-level keys and fails with "not-found"
// when the document is missing. Values may be store transforms (increment,
// array union, delete, server time); local date-times are stored as timestamps.
// Text is kept exactly. A value nested deeper than kMaxValueDepth, a real that
// is not finite and text that is not valid Unicode are refused with
// "invalid-argument", as is a document larger than SQLite stores. A collection
// read leaves out a document that cannot be read, with a log line.
class DocumentStore : public QObject {
    Q_OBJECT
public:
    explicit DocumentStore(const QString &file, QObject *parent = nullptr);
    ~DocumentStore() override;

    // The process-wide store: the cloud's (RemoteDocumentStore) when the
    // setting "cloudUrl" is set, else "documents.sqlite" in the data folder.
    static DocumentStore &instance();
    // Closes it; the next instance() opens it again (tests).
    static void closeInstance();

    static constexpr int kSchemaVersion = 2;
    static constexpr int kIdLength = 20;
    // A fresh id: 20 letters and digits from the system's random source.
    static QString newId();

    DocumentSnapshot get(const DocPath &doc) const;
    QuerySnapshot getCollection(const DocPath &collection) const;
    void set(const DocPath &doc, const ValueMap &data);
    void merge(const DocPath &doc, const ValueMap &data);
    void update(const DocPath &doc, const ValueMap &data);
    // set(), recording the document as last written at updatedMs (milliseconds
    // since the epoch; none: not known) instead of now: a copy brought back.
    void setAsOf(const DocPath &doc, const ValueMap &data, std::optional<std::int64_t> updatedMs);
    // When the document was last written (milliseconds since the epoch); none
    // when it is missing or was written before the store kept the time.
    std::optional<std::int64_t> updatedAt(const DocPath &doc) const;
    // Deleting a missing document is not an error.
    void remove(const DocPath &doc);
    // The document and every document in its sub-collections, in one transaction.
    void removeTree(const DocPath &doc);

    // The first snapshot (the current state) arrives on the next turn of the
    // event loop, later ones after each committed write that touches the target.
    Listener listenDocument(const DocPath &doc, std::function<void(const DocumentSnapshot &)> onSnapshot);
    Listener listenCollection(const DocPath &collection, std::function<void(const QuerySnapshot &)> onSnapshot);
    // Reads the collection now and decodes it on a worker thread for a listener
    // about to come: the next listenCollection() on it takes that work, unless
    // the collection was written to in between.
    void readAhead(const DocPath &collection);

    const QString &file() const;
    // Every readable document in the file, for moving a store's contents.
    std::vector<DocumentSnapshot> allDocuments() const;

    // A read that may ask the server: here the same as get() and
    // getCollection(); the cloud's store reads through to the server when it
    // is reachable and answers from its cache otherwise.
    virtual QCoro::Task<DocumentSnapshot> fetch(DocPath doc);
    virtual QCoro::Task<QuerySnapshot> fetchCollection(DocPath collection);

protected:
    sql::Connection &connection() const { return *db_; }
    // Called inside the transaction of every write with what the caller asked
    // for: op is "set", "merge", "update", "delete" or "removeTree".
    virtual void journal(const DocPath &doc, const char *op, const ValueMap &data) {}
    // A listener of the document or collection at path came or went.
    virtual void watched(const QString &path, bool added) {}
    std::shared_ptr<ValueMap> readRaw(const QString &parent, const QString &id) const;
    // Stores a document as it is (null: removes it) inside the caller's
    // transaction; listeners hear of it once record() is called.
    void putRaw(const QString &parent, const QString &id, const ValueMap *data);
    void record(QString parent, QString id, std::shared_ptr<const ValueMap> data);

private:
    friend class Listener;
    struct Change {
        std::uint64_t seq;
        QString parent;
        QString id;
        std::shared_ptr<const ValueMap> data; // null: deleted
    };
    struct Watch;

    void write(const DocPath &doc, WriteMode mode, const ValueMap &data);
    void scheduleDelivery();
    void deliver();
    void removeListener(int id);
    Listener addWatch(std::shared_ptr<Watch> watch);

    std::unique_ptr<sql::Connection> db_;
    std::unique_ptr<sql::Statement> select_, upsert_, delete_, list_;
    std::map<int, std::shared_ptr<Watch>> watches_;
    // Collections read ahead, by path; and those written to before a listener
    // took them, kept until their decoding ends with the store.
    std::map<QString, std::shared_ptr<Watch>> ahead_;
    std::vector<std::shared_ptr<Watch>> outdated_;
    std::vector<Change> pending_;
    std::uint64_t seq_ = 0;
    // The time setAsOf() records (min: null); none: now.
    std::optional<std::int64_t> writeTime_;
    int nextListener_ = 1;
    bool deliveryScheduled_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace dayloom
