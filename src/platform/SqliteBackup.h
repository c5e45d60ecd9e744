#pragma once

#include <QString>

namespace dayloom {

// Whole-file copies of SQLite files through SQLite's online backup: the copy
// is a consistent picture of the committed state (the write-ahead log
// included) even while another connection writes to the source.
struct SqliteBackup {
    // Copies `from` into a new file `to` (replaced when it exists; 0600).
    // Raises sql::SqlError when the source cannot be read or the copy written.
    static void copy(const QString &from, const QString &to);

    // What PRAGMA integrity_check says about a file, opened read-only:
    // "ok" for a sound database, otherwise the first problems (or why it
    // cannot be opened or read at all). The quick check (PRAGMA quick_check)
    // reads every page and record in linear time but does not match the
    // indexes against their tables: what the start runs on every store.
    enum class Depth { Full, Quick };
    // Keep::IfSound hands a sound file's read-write connection to the store that
    // opens the file next (sql::keepOpen) instead of closing it.
    enum class Keep { No, IfSound };
    static QString integrityCheck(const QString &file, Depth depth = Depth::Full, Keep keep = Keep::No);
    static bool isSound(const QString &file) { return integrityCheck(file) == QLatin1String("ok"); }
};

} // namespace dayloom
