#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace dayloom {

// The desktop's way to share files: each file is put on the clipboard (as a
// file to paste into a mail, a chat or a file manager, and a picture as the
// image itself), then its folder is opened in the file manager, the file
// selected where the file manager supports it.
class ShareSheet {
public:
    // Answers false when a file does not exist (nothing is shared then).
    static bool shareFiles(const QStringList &paths);

    // How a folder is opened (xdg-open through QDesktopServices unless replaced;
    // tests replace it). Answers whether it was opened.
    using FolderOpener = std::function<bool(const QString &folder, const QString &file)>;
    static void setFolderOpener(FolderOpener opener);
    static void resetFolderOpener();
};

} // namespace dayloom
