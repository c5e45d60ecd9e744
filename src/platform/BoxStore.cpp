#include "BoxStore.h"

#include "SqliteFile.h"

#include "core/Paths.h"
#include "core/ValueJson.h"

#include <algorithm>
#include <sqlite3.h>

namespace dayloom {

namespace {

// Finalises a prepared statement when it goes out of scope.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt *get() const { return stmt_; }
    void bindText(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    void bindBlob(int index, const QByteArray &bytes)
    {
        sqlite3_bind_blob(stmt_, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt *stmt_ = nullptr;
};

QString columnText(sqlite3_stmt *stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                             sqlite3_column_bytes(stmt, col));
}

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
// failure to open it, and a failed read while opening is the schema version.
BoxError boxError(const sql::SqlError &e, const QString &path)
{
    switch (e.kind()) {
    case sql::SqlError::Kind::Open:
        return BoxError(QStringLiteral("cannot open box store %1: %2").arg(path, e.detail()));
    case sql::SqlError::Kind::Prepare:
    case sql::SqlError::Kind::Step:
    case sql::SqlError::Kind::Read:
        return BoxError(QStringLiteral("box store reading the schema version: %1").arg(e.detail()));
    case sql::SqlError::Kind::Exec:
        return BoxError(QStringLiteral("box store: %1").arg(e.message()));
    case sql::SqlError::Kind::NewerSchema:
    case sql::SqlError::Kind::Other:
        break;
    }
    return BoxError(QStringLiteral("box store %1").arg(e.message()));
}

} // namespace

// ---- Box ----------------------------------------------------------------

const Value *Box::find(const QString &key) const
{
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

void Box::put(const QString &key, const Value &value) { BoxStore::Batch(*store_).put(*this, key, value).commit(); }

void Box::putAll(const ValueMap &entries)
{
    BoxStore::Batch batch(*store_);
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
    try {
        // Every commit reaches the disk before put() returns.
        db_ = std::make_unique<sql::Connection>(path, migrations, sql::Connection::Sync::Full);
    } catch (const sql::SqlError &e) {
        throw boxError(e, path);
    }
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

void BoxStore::failSql(const QString &what)
{
    throw BoxError(QStringLiteral("box store %1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_->handle()))));
}

Box &BoxStore::openBox(const QString &name)
{
    if (Box *open = findBox(name))
        return *open;
    std::unique_ptr<Box> box(new Box(this, name));
    Statement stmt(db_->handle(), "SELECT key, value FROM entries WHERE box = ?1 ORDER BY rowid");
    if (!stmt)
        failSql(QStringLiteral("opening box \"%1\"").arg(name));
    stmt.bindText(1, name);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const QString key = columnText(stmt.get(), 0);
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(stmt.get(), 1)),
                               sqlite3_column_bytes(stmt.get(), 1));
        try {
            box->entries_.emplace_back(key, decodeTagged(bytes));
        } catch (const std::exception &e) {
            throw BoxError(QStringLiteral("box \"%1\": value under \"%2\" cannot be read: %3")
                               .arg(name, key, QString::fromUtf8(e.what())));
        }
    }
    if (rc != SQLITE_DONE)
        failSql(QStringLiteral("reading box \"%1\"").arg(name));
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
    if (ops_.empty())
        return;
    sqlite3 *db = store_.db_->handle();
    try {
        store_.db_->transaction([&] {
            Statement upsert(db, "INSERT INTO entries (box, key, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT (box, key) DO UPDATE SET value = excluded.value");
            Statement del(db, "DELETE FROM entries WHERE box = ?1 AND key = ?2");
            Statement clear(db, "DELETE FROM entries WHERE box = ?1");
            if (!upsert || !del || !clear)
                store_.failSql(QStringLiteral("preparing a write"));
            for (const Op &op : ops_) {
                Statement &stmt = op.kind == Op::Kind::Put ? upsert : op.kind == Op::Kind::Remove ? del : clear;
                sqlite3_reset(stmt.get());
                stmt.bindText(1, op.box->name_);
                if (op.kind != Op::Kind::Clear)
                    stmt.bindText(2, op.key);
                if (op.kind == Op::Kind::Put)
                    stmt.bindBlob(3, op.encoded);
                if (sqlite3_step(stmt.get()) != SQLITE_DONE)
                    store_.failSql(QStringLiteral("writing box \"%1\"").arg(op.box->name_));
            }
        });
    } catch (const sql::SqlError &e) {
        throw boxError(e, store_.path_);
    }
    // The file holds the new content: bring memory in line.
    for (Op &op : ops_) {
        auto &entries = op.box->entries_;
        switch (op.kind) {
        case Op::Kind::Put:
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
    ops_.clear();
}

} // namespace dayloom
