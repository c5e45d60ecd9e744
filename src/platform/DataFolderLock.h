#pragma once

#include <QString>
#include <stdexcept>

namespace dayloom {

// Raised when the data folder cannot be locked. what() is one line for the
// person who started Dayloom.
class DataFolderLockError : public std::runtime_error {
public:
    explicit DataFolderLockError(const QString &line, bool heldElsewhere = false)
        : std::runtime_error(line.toStdString()), heldElsewhere_(heldElsewhere)
    {
    }
    // Another process holds the lock (rather than the folder refusing it).
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    bool heldElsewhere_;
};

// One Dayloom per data folder: held for the life of the process, an exclusive
// lock on the file ".lock" in the folder. The boxes are served from memory
// and due notifications are shown by whoever holds the schedule, so a second
// process on the same folder would lose updates and show notifications twice.
// The kernel lets go of the lock when the process ends in any way (a killed
// process leaves no stale lock), and programs the process starts do not
// inherit it.
class DataFolderLock {
public:
    static constexpr const char *kFileName = ".lock";

    // Takes the lock; raises DataFolderLockError when another process holds
    // it or the lock file cannot be opened.
    explicit DataFolderLock(const QString &folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    const QString &folder() const { return folder_; }

    // Keeps the lock held through an exec of the next program, which takes it
    // over: a DataFolderLock of the same folder there adopts it (named by
    // kHandedOnVariable), so no other start can take the folder in between.
    // This object lets go of it without unlocking.
    void handOnAcrossExec();
    static constexpr const char *kHandedOnVariable = "DAYLOOM_LOCK_FD";

private:
    // Takes over the lock a previous program handed on, when it is this folder's.
    bool adopt(const QString &file);

    QString folder_;
    int fd_ = -1;
};

} // namespace dayloom
