#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace dayloom {

// The desktop's share sheet. A desktop has no share targets of its own, so a
// shared text goes on the clipboard (where any program can paste it) and is
// reported through shared(), which the screens turn into a short notice. Shared
// files go on the clipboard too (as files to paste into a mail, a chat or a file
// manager, and a picture as the image itself), then their folder is opened in
// the file manager, the file selected where the file manager supports it.
class ShareSheet : public QObject {
    Q_OBJECT
public:
    static ShareSheet &instance();

    void shareText(const QString &text);
    // The last text shared in this process (empty before the first).
    const QString &lastText() const { return lastText_; }
    int count() const { return count_; }
    void resetHistory();

    // Answers false when a file does not exist (nothing is shared then).
    static bool shareFiles(const QStringList &paths);

    // How a folder is opened (xdg-open through QDesktopServices unless replaced;
    // tests replace it). Answers whether it was opened.
    using FolderOpener = std::function<bool(const QString &folder, const QString &file)>;
    static void setFolderOpener(FolderOpener opener);
    static void resetFolderOpener();

signals:
    void shared(const QString &text);

private:
    QString lastText_;
    int count_ = 0;
};

} // namespace dayloom
