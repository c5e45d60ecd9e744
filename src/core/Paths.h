#pragma once

#include <QString>

namespace dayloom {

// Where Dayloom keeps its files. DAYLOOM_DATA_DIR overrides the XDG data folder;
// tests always point it at a fresh temporary folder. The data folder holds
// accounts and personal data: it and the files in it are for the owner only.
struct Paths {
    // Created when missing; only its owner may enter it (0700).
    static QString dataDir();
    // The XDG data folder's "dayloom", whether or not DAYLOOM_DATA_DIR overrides it.
    static QString defaultDataDir();
    // Whether the data folder in use is that one.
    static bool isDefaultDataDir();
    // A file or folder below the data folder; folders on the way are created.
    static QString dataFile(const QString &relative);
    // The folder shared with the widget (the app-group store lives there).
    static QString appGroupDir();
    // The app's documents folder, created when missing: DAYLOOM_DOCUMENTS_DIR,
    // else "documents" in an overridden data folder (an instance kept apart from
    // the user's), else "Dayloom" in the user's documents folder.
    static QString documentsDir();

    // Takes every permission of the group and of others from a file or folder
    // that exists (0600 for a file, 0700 for a folder).
    static void makePrivate(const QString &path);
    // Creates the file empty and for the owner only when it is missing, and
    // makes an existing one private.
    static void ensurePrivateFile(const QString &path);
    // Creates the folder (and the folders on the way) when missing and makes it private.
    static void ensurePrivateDir(const QString &path);
};

} // namespace dayloom
