#pragma once

#include "core/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace dayloom {

class DocumentStore;
class AuthBackend;

// Why a data file was not read or written. what() is one line for the person.
class TransferError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable, // the file cannot be opened or read
        Damaged,    // not JSON, a wrong checksum, or an entry that does not decode
        Foreign,    // JSON, but not a Dayloom data file
        Newer,      // a Dayloom data file of a later format version
        WriteFailed // the export or the store could not be written
    };
    TransferError(Kind kind, const QString &line) : std::runtime_error(line.toStdString()), kind_(kind) {}
    Kind kind() const { return kind_; }
    QString line() const { return QString::fromStdString(what()); }

private:
    Kind kind_;
};

// One stored document of a data file: its id, when it was last written
// (milliseconds since the epoch, none when not known) and its fields.
struct TransferDoc {
    QString id;
    std::optional<std::int64_t> updated;
    ValueMap fields;
};

// What a data file holds: the account (its document and the device's
// preferences), every routine and every routine's run records.
struct DataFile {
    QString exportedAt;
    std::optional<TransferDoc> account;
    std::vector<std::pair<QString, QString>> preferences;
    std::vector<TransferDoc> routines;
    std::vector<TransferDoc> records;
};

// What importing a file would do to the signed-in user's data.
struct ImportPlan {
    DataFile file;
    QStringList added;    // names of routines the data folder does not have
    QStringList replaced; // names of routines whose copy in the file is newer
    QStringList kept;     // names of routines kept as they are (same age or newer here)
    bool accountAdded = false;
    bool accountReplaced = false;
    int recordsAdded = 0; // run records the data folder does not have yet

    // Something of the data folder would be overwritten: ask first.
    bool replaces() const { return !replaced.isEmpty() || accountReplaced; }
    // One line: what the import brings ("2 new routines, 5 run records.").
    QString summary() const;
};

// "1 routine", "2 routines": n and the form of the word for it.
QString counted(qsizetype n, const char *one, const char *many);

// Export and import of a person's data as one JSON document:
//
//   {"format": "dayloom-data", "version": 1, "exportedAt": ISO time,
//    "data": {"account": {id, updated, fields} or null,
//             "preferences": {key: text},
//             "routines": [{id, updated, fields}], "records": [{id, updated, fields}]},
//    "sha256": hex digest of "data" as written}
//
// Fields keep every value kind exactly (timestamps, integers and reals are
// told apart, see toTaggedJson). Import merges by routine id: a routine the
// data folder has stays unless the file's copy was written later; a routine
// it lacks is added; run records are joined (a record already present is not
// added twice), so no run is lost either way. The account document and the
// preferences follow the same rule as a routine. Everything is checked
// before anything is written: a damaged or foreign file changes nothing.
struct DataTransfer {
    static constexpr const char *kFormat = "dayloom-data";
    static constexpr int kVersion = 1;

    // The signed-in user's data as the document above.
    static QByteArray encode(const DocumentStore &store, const QString &uid);
    // Writes encode() to `path` in one step (a complete file or none; 0600).
    static void exportTo(const QString &path, const DocumentStore &store, const QString &uid);

    // Reads and checks a file; raises TransferError.
    static DataFile read(const QString &path);
    static DataFile decode(const QByteArray &bytes);

    // What importing `file` for `uid` would do (uid empty: nobody signed in yet).
    static ImportPlan plan(DataFile file, const DocumentStore &store, const QString &uid);
    // Carries the plan out for `uid`; raises TransferError (WriteFailed).
    static void apply(const ImportPlan &plan, DocumentStore &store, const QString &uid);
    // The user an import writes for: the signed-in one, else a new anonymous
    // user (an empty data folder). Call it only once the import goes ahead.
    static QString userFor(AuthBackend &auth);
};

} // namespace dayloom
