/*
 * Puts shared text or files on the clipboard and, for files, opens their folder through a
 * replaceable opener. shareText keeps the last text and a count on the process-wide instance and
 * emits shared(). shareFiles is static: it builds one QMimeData holding the file URLs, the GNOME
 * copied-files list and, for a single image file, the image itself. It then calls the opener for
 * the first file's folder.
 */
#include "ShareSheet.h"

#include "core/Log.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace dayloom {

namespace {

// The file manager's own "show this file" call, else the folder through xdg-open.
bool openFolder(const QString &folder, const QString &file)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Asks the file manager over D-Bus to show the file selected, waiting at most 2000 ms;
        // anything but a reply, an error or timeout, falls through to opening the folder.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URIs and a startup id, sent here empty.
        call << QStringList {QUrl::fromLocalFile(file).toString()} << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

ShareSheet::FolderOpener &opener()
{
    // Held in a function-local static so setFolderOpener and resetFolderOpener swap it for every
    // later shareFiles call.
    static ShareSheet::FolderOpener o = openFolder;
    return o;
}

} // namespace

ShareSheet &ShareSheet::instance()
{
    static ShareSheet sheet;
    return sheet;
}

void ShareSheet::shareText(const QString &text)
{
    // Only a GUI application owns a clipboard; tools without one keep the record.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
    lastText_ = text;
    ++count_;
    emit shared(text);
}

void ShareSheet::resetHistory()
{
    lastText_.clear();
    count_ = 0;
}

void ShareSheet::setFolderOpener(FolderOpener o) { opener() = std::move(o); }
void ShareSheet::resetFolderOpener() { opener() = openFolder; }

bool ShareSheet::shareFiles(const QStringList &paths)
{
    QList<QUrl> urls;
    // The GNOME format is the word "copy" followed by one encoded URL per line, so two files give
    // three lines.
    QByteArray gnomeList = QByteArrayLiteral("copy");
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // One missing or non-regular path ends the call before the clipboard is touched, so part
        // of a list is never shared; an empty list returns false below.
        if (!info.isFile()) {
            Log::print(QStringLiteral("nothing to share at ") + path);
            return false;
        }
        urls << QUrl::fromLocalFile(info.absoluteFilePath());
        gnomeList += '\n' + urls.last().toEncoded();
    }
    if (urls.isEmpty())
        return false;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnomeList);
    if (urls.size() == 1) {
        const QImage image(urls.first().toLocalFile());
        if (!image.isNull())
            mime->setImageData(image);
    }
    // setMimeData takes ownership of the data, so it is deleted here only when there is no
    // clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(mime);
    else
        delete mime;
    const QFileInfo first(urls.first().toLocalFile());
    // Only the first file's folder is opened; a failure to open it is logged, and the share still
    // answers true.
    if (!opener()(first.absolutePath(), first.absoluteFilePath()))
        Log::print(QStringLiteral("could not open the folder of ") + first.absoluteFilePath());
    return true;
}

} // namespace dayloom
