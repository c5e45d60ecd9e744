#pragma once

#include "core/Value.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dayloom {

namespace sql {
class Connection;
}

// A failure of the box store itself (the file cannot be opened or written, a
// box is not open) or a stored value of another kind than the caller expects.
// code(): "data-loss" when the file or a stored value cannot be read or the
// file was written by a newer Dayloom (the file is left as it is),
// "invalid-argument" for a value that cannot be stored, "internal" otherwise.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString &message, QString code = QStringLiteral("internal"))
        : std::runtime_error(message.toStdString()), code_(std::move(code))
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    const QString &code() const { return code_; }

private:
    QString code_;
};

class BoxStore;

// A named key/value box. Reads are served from memory; every write goes to the
// file in one transaction before memory changes, so a crash leaves either the
// old or the new content.
class Box {
public:
    const QString &name() const { return name_; }
    qsizetype length() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    bool containsKey(const QString &key) const { return find(key) != nullptr; }
    QStringList keys() const;
    // The stored value, or a null value when the key is absent.
    Value get(const QString &key) const;

    // Typed reads: a missing key or a value of another kind raises BoxError
    // naming the key and what is stored there.
    QString getText(const QString &key) const;
    std::int64_t getInt(const QString &key) const;
    bool getBool(const QString &key) const;
    LocalDateTime getDateTime(const QString &key) const;
    ValueList getList(const QString &key) const;
    ValueMap getMap(const QString &key) const;

    void put(const QString &key, const Value &value);
    // All entries in one transaction.
    void putAll(const ValueMap &entries);
    void remove(const QString &key);
    void clear();

private:
    friend class BoxStore;
    Box(BoxStore *store, QString name) : store_(store), name_(std::move(name)) {}
    const Value *find(const QString &key) const;
    const Value &require(const QString &key, Value::Type type) const;

    BoxStore *store_;
    QString name_;
    std::vector<std::pair<QString, Value>> entries_; // in first-insertion order
};

// The local box store: one SQLite file holding every box. Values keep their
// kind (text, integers, reals, flags, store timestamps, local date-times, lists,
// maps) across restarts, and text is kept exactly. A value nested deeper than
// kMaxValueDepth, a real that is not finite or text that is not valid Unicode
// is refused ("invalid-argument") before anything is written.
class BoxStore {
public:
    // Opens (creating or migrating) the file at path; raises BoxError on failure.
    explicit BoxStore(const QString &path);
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // The process-wide store in the data folder ("boxes.sqlite"), opened on first use.
    static BoxStore &instance();
    // Closes the process-wide store; the next instance() opens it again (tests).
    static void closeInstance();

    static constexpr int kSchemaVersion = 1;

    // Loads the named box into memory; opening an open box answers it again.
    Box &openBox(const QString &name);
    bool isBoxOpen(const QString &name) const;
    // An open box; raises BoxError when it is not open.
    Box &box(const QString &name);
    // An open box, or nullptr.
    Box *findBox(const QString &name);

    // A group of writes to one or more open boxes committed in one transaction.
    class Batch {
    public:
        explicit Batch(BoxStore &store) : store_(store) {}
        Batch &put(Box &box, const QString &key, const Value &value);
        Batch &remove(Box &box, const QString &key);
        Batch &clear(Box &box);
        // Writes everything or nothing; raises BoxError when the file refuses.
        void commit();

    private:
        struct Op {
            enum class Kind { Put, Remove, Clear } kind;
            Box *box;
            QString key;
            Value value;
            QByteArray encoded;
        };
        BoxStore &store_;
        std::vector<Op> ops_;
    };

    const QString &path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<sql::Connection> db_;
    std::map<QString, std::unique_ptr<Box>> boxes_;
};

} // namespace dayloom
