/*
 * Keeps named boxes of typed values in one SQLite file, with a copy in memory. openBox() loads a
 * box's rows in insertion order into a Box owned by the store. Reads are answered from that copy,
 * and every write goes through a Batch. A Batch checks and encodes each change when it is queued,
 * then applies them all in one transaction before updating memory. guarded() turns SQLite errors
 * into BoxError with a code a caller can act on. References to boxes stay valid only while their
 * BoxStore lives, including across closeInstance().
 */
#include "BoxStore.h"

#include "SqliteFile.h"

#include "core/Paths.h"
#include "core/ValueJson.h"

#include <algorithm>

namespace dayloom {

namespace {

// The process-wide store, created lazily by instance() and destroyed by closeInstance().
std::unique_ptr<BoxStore> &globalStore()
{
    static std::unique_ptr<BoxStore> store;
    return store;
}

// Each step brings the file from version i to i + 1.
const char *const kMigrations[] = {
    "CREATE TABLE entries ("
    "  box TEXT NOT NULL,"
    "  key TEXT NOT NULL,"
    "  value BLOB NOT NULL,"
    "  PRIMARY KEY (box, key))",
};

// An SQLite failure in the box store's words; `path` names the file for a
// failure to open it.
BoxError boxError(const sql::SqlError &e, const QString &path)
{
    // The code depends only on the error: data-loss errors give "data-loss", an oversized value
    // gives "invalid-argument", and anything else gives "internal". The message below depends on
    // the error kind.
    const QString code = e.isDataLoss()                             ? QStringLiteral("data-loss")
                         : e.kind() == sql::SqlError::Kind::TooBig ? QStringLiteral("invalid-argument")
                                                                   : QStringLiteral("internal");
    switch (e.kind()) {
    case sql::SqlError::Kind::Open:
        return BoxError(QStringLiteral("cannot open box store %1: %2").arg(path, e.detail()), code);
    case sql::SqlError::Kind::Prepare:
    case sql::SqlError::Kind::Step:
    case sql::SqlError::Kind::Read:
        return BoxError(QStringLiteral("box store %1: %2").arg(path, e.detail()), code);
    case sql::SqlError::Kind::Exec:
        return BoxError(QStringLiteral("box store: %1").arg(e.message()), code);
    case sql::SqlError::Kind::NewerSchema:
    case sql::SqlError::Kind::TooBig:
    case sql::SqlError::Kind::Other:
        break;
    }
    return BoxError(QStringLiteral("box store %1").arg(e.message()), code);
}

template <typename F>
auto guarded(const QString &path, F &&body) -> decltype(body())
{
    try {
        // Only sql::SqlError is translated; BoxError and other exceptions thrown by body pass
        // through unchanged.
        return body();
    } catch (const sql::SqlError &e) {
        throw boxError(e, path);
    }
}

} // namespace

// ---- Box ----------------------------------------------------------------

const Value *Box::find(const QString &key) const
{
    // A linear scan over entries_, which keeps insertion order rather than a lookup index.
    for (const auto &[k, v] : entries_)
        if (k == key)
            return &v;
    return nullptr;
}

QStringList Box::keys() const
{
    QStringList out;
    for (const auto &e : entries_)
        out << e.first;
    return out;
}

Value Box::get(const QString &key) const
{
    const Value *v = find(key);
    return v ? *v : Value();
}

const Value &Box::require(const QString &key, Value::Type type) const
{
    const Value *v = find(key);
    // Unlike get(), typed reads never answer a default. The message shows what is stored, cut to
    // 80 characters.
    if (!v)
        throw BoxError(QStringLiteral("box \"%1\": no value under \"%2\"").arg(name_, key));
    if (v->type() != type)
        throw BoxError(QStringLiteral("box \"%1\": \"%2\" holds %3 %4, not %5")
                           .arg(name_, key, v->typeName(), v->debugString().left(80), Value::typeName(type)));
    return *v;
}

QString Box::getText(const QString &key) const { return require(key, Value::Type::String).toString(); }
std::int64_t Box::getInt(const QString &key) const { return require(key, Value::Type::Int).toInt(); }
bool Box::getBool(const QString &key) const { return require(key, Value::Type::Bool).toBool(); }
LocalDateTime Box::getDateTime(const QString &key) const { return require(key, Value::Type::DateTime).toDateTime(); }
ValueList Box::getList(const QString &key) const { return require(key, Value::Type::List).toList(); }
ValueMap Box::getMap(const QString &key) const { return require(key, Value::Type::Map).toMap(); }

// A single write is a one-operation batch, so it also reaches the file before memory changes.
void Box::put(const QString &key, const Value &value) { BoxStore::Batch(*store_).put(*this, key, value).commit(); }

void Box::putAll(const ValueMap &entries)
{
    BoxStore::Batch batch(*store_);
    // A value that cannot be stored throws from batch.put() before commit(), so nothing from the
    // map is written.
    for (const auto &[k, v] : entries)
        batch.put(*this, k, v);
    batch.commit();
}

void Box::remove(const QString &key) { BoxStore::Batch(*store_).remove(*this, key).commit(); }
void Box::clear() { BoxStore::Batch(*store_).clear(*this).commit(); }

// ---- BoxStore -----------------------------------------------------------

BoxStore::BoxStore(const QString &path) : path_(path)
{
    static_assert(std::size(kMigrations) == kSchemaVersion);
    const std::vector<const char *> migrations(std::begin(kMigrations), std::end(kMigrations));
    // Every commit reaches the disk before put() returns.
    guarded(path, [&] { db_ = std::make_unique<sql::Connection>(path, migrations, sql::Connection::Sync::Full); });
}

BoxStore::~BoxStore() = default;

BoxStore &BoxStore::instance()
{
    auto &store = globalStore();
    if (!store)
        store = std::make_unique<BoxStore>(Paths::dataFile(QStringLiteral("boxes.sqlite")));
    return *store;
}

void BoxStore::closeInstance() { globalStore().reset(); }

Box &BoxStore::openBox(const QString &name)
{
    if (Box *open = findBox(name))
        return *open;
    // Box's constructor is private, so the box is built with new. If loading throws, the
    // unique_ptr frees it and the name never enters boxes_, letting a later openBox() try again.
    std::unique_ptr<Box> box(new Box(this, name));
    guarded(path_, [&] {
        sql::Statement stmt(db_->handle(), "SELECT key, value FROM entries WHERE box = ?1 ORDER BY rowid");
        stmt.bindText(1, name);
        while (stmt.step()) {
            const QString key = stmt.text(0);
            try {
                // A stored value that fails to decode aborts the whole open as "data-loss". This
                // is a BoxError, so guarded() lets it through unchanged.
                box->entries_.emplace_back(key, decodeTagged(stmt.blob(1)));
            } catch (const std::exception &e) {
                throw BoxError(QStringLiteral("box \"%1\": value under \"%2\" cannot be read: %3")
                                   .arg(name, key, QString::fromUtf8(e.what())),
                               QStringLiteral("data-loss"));
            }
        }
    });
    // The reference is taken before the move; it stays valid because the Box lives on the heap
    // behind its unique_ptr.
    Box &ref = *box;
    boxes_.emplace(name, std::move(box));
    return ref;
}

bool BoxStore::isBoxOpen(const QString &name) const { return boxes_.contains(name); }

Box *BoxStore::findBox(const QString &name)
{
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second.get();
}

Box &BoxStore::box(const QString &name)
{
    if (Box *b = findBox(name))
        return *b;
    throw BoxError(QStringLiteral("box \"%1\" is not open").arg(name));
}

// ---- Batch --------------------------------------------------------------

BoxStore::Batch &BoxStore::Batch::put(Box &box, const QString &key, const Value &value)
{
    // The key is checked first; unstorableReason() gives an empty string for a storable value.
    // Either way the failure is raised here, before the operation is queued.
    QString why = key.isValidUtf16() ? unstorableReason(value)
                                     : QStringLiteral("the key \"%1\" is not valid Unicode").arg(key.left(40));
    if (!why.isEmpty())
        throw BoxError(QStringLiteral("box \"%1\": \"%2\" cannot be stored: %3").arg(box.name_, key.left(40), why),
                       QStringLiteral("invalid-argument"));
    // The value is encoded now, so commit() has only SQLite failures left to handle.
    ops_.push_back({Op::Kind::Put, &box, key, value, encodeTagged(value)});
    return *this;
}

BoxStore::Batch &BoxStore::Batch::remove(Box &box, const QString &key)
{
    ops_.push_back({Op::Kind::Remove, &box, key, {}, {}});
    return *this;
}

BoxStore::Batch &BoxStore::Batch::clear(Box &box)
{
    ops_.push_back({Op::Kind::Clear, &box, {}, {}, {}});
    return *this;
}

void BoxStore::Batch::commit()
{
    // An empty batch opens no transaction.
    if (ops_.empty())
        return;
    sqlite3 *db = store_.db_->handle();
    guarded(store_.path_, [&] {
        store_.db_->transaction([&] {
            // The three statements are prepared once per commit and reused by every operation.
            sql::Statement upsert(db, "INSERT INTO entries (box, key, value) VALUES (?1, ?2, ?3) "
                                      "ON CONFLICT (box, key) DO UPDATE SET value = excluded.value");
            sql::Statement del(db, "DELETE FROM entries WHERE box = ?1 AND key = ?2");
            sql::Statement clear(db, "DELETE FROM entries WHERE box = ?1");
            // Operations run in the order they were queued, so a put followed by a clear of the
            // same box leaves it empty.
            for (const Op &op : ops_) {
                sql::Statement &stmt = op.kind == Op::Kind::Put ? upsert : op.kind == Op::Kind::Remove ? del : clear;
                sql::StatementRun run(stmt);
                run->bindText(1, op.box->name_);
                if (op.kind != Op::Kind::Clear)
                    run->bindText(2, op.key);
                if (op.kind == Op::Kind::Put)
                    run->bindBlob(3, op.encoded);
                run->step();
            }
        });
    });
    // The file holds the new content: bring memory in line.
    for (Op &op : ops_) {
        auto &entries = op.box->entries_;
        switch (op.kind) {
        case Op::Kind::Put:
            // An existing key is updated in place and keeps its position in entries_; a new key is
            // appended. The const_cast only undoes find()'s const, since entries_ itself is
            // mutable here.
            if (auto *existing = const_cast<Value *>(op.box->find(op.key)))
                *existing = std::move(op.value);
            else
                entries.emplace_back(op.key, std::move(op.value));
            break;
        case Op::Kind::Remove:
            std::erase_if(entries, [&](const auto &e) { return e.first == op.key; });
            break;
        case Op::Kind::Clear:
            entries.clear();
            break;
        }
    }
    // The values were moved out above, so the operations are dropped; the batch can then be filled
    // again.
    ops_.clear();
}

} // namespace dayloom
