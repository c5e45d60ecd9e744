#pragma once

#include <QString>

namespace dayloom {

// Where Dayloom keeps its files. DAYLOOM_DATA_DIR overrides the XDG data folder;
// tests always point it at a fresh temporary folder.
struct Paths {
    static QString dataDir();
    // A file or folder below the data folder; folders on the way are created.
    static QString dataFile(const QString &relative);
    // The folder shared with the widget (the app-group store lives there).
    static QString appGroupDir();
};

} // namespace dayloom
