/*
 * Drives the desktop widget window. Each reload asks the provider for a timeline and builds a
 * fresh view from its first entry, or from the placeholder when there is none, then swaps it in.
 * Reloads come from the constructor, the one-minute timer and the optional bridge listener. The
 * host also writes or removes an XDG autostart entry built from a bundled template and keeps the
 * window position in `QSettings`. Tap links go to the registered scheme handler when there is one,
 * else to a `dayloom` executable.
 */
#include "GlanceboardHost.h"

#include "core/Log.h"
#include "platform/WidgetBridge.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace dayloom::glanceboard {

namespace {

const QString kPositionKey = QStringLiteral("window/position");

#define GLANCEBOARD_SETTINGS(name) QSettings name(QStringLiteral("Dayloom"), QStringLiteral("Glanceboard"))

// Quotes an Exec argument as desktop entries want it.
QString quoted(QString arg)
{
    // Backslash is escaped first; otherwise the backslashes added for the later characters would
    // be doubled. For example, `a$b` becomes `"a\$b"`.
    for (const char *c : {"\\", "\"", "`", "$"})
        arg.replace(QLatin1String(c), QLatin1Char('\\') + QLatin1String(c));
    return QLatin1Char('"') + arg + QLatin1Char('"');
}

} // namespace

GlanceboardHost::GlanceboardHost(bool dark, QObject *parent) : QObject(parent), dark_(dark)
{
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &GlanceboardHost::reload);
    // Reloading here makes `view_` non-null before QML first reads it, and it starts the refresh
    // timer.
    reload();
}

GlanceboardHost::~GlanceboardHost() = default;

bool GlanceboardHost::listen()
{
    // The callback captures `this`. When the listener cannot be created, the timer still refreshes
    // once a minute.
    listener_ = WidgetBridge::listenForReload(QString::fromLatin1(WidgetConfiguration::kKind), [this] { reload(); });
    return listener_ != nullptr;
}

void GlanceboardHost::reload()
{
    const std::optional<Timeline> timeline = provider_.timeline();
    const RoutineTimelineEntry entry =
        timeline && !timeline->entries.empty() ? timeline->entries.front() : provider_.placeholder();
    // The new view is announced before the old one is scheduled for deletion, so bindings never
    // hold a destroyed object during the change.
    RountineWidgetView *old = view_;
    view_ = new RountineWidgetView(entry, dark_, QString::fromLatin1(WidgetConfiguration::kAppGroup), this);
    connect(view_, &RountineWidgetView::openLink, this, [](const QUrl &url) { openLink(url); });
    emit viewChanged();
    if (old)
        old->deleteLater();
    // `start()` restarts a running timer, so a reload requested by Dayloom pushes the next timed
    // reload a full minute out.
    refresh_.start(); // asked again after the entry
}

QString GlanceboardHost::autostartPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/glanceboard.desktop");
}

QString GlanceboardHost::autostartEntry(const QString &program)
{
    QFile file(QStringLiteral(":/glanceboard/glanceboard.desktop"));
    // An unreadable resource yields empty text, and the returned entry is then empty too.
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    QStringList lines = text.split(QLatin1Char('\n'));
    // Every `Exec=` line is replaced, not just the first.
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=") + quoted(program);
    return lines.join(QLatin1Char('\n'));
}

bool GlanceboardHost::autostart() const { return QFileInfo::exists(autostartPath()); }

void GlanceboardHost::setAutostart(bool on)
{
    // Matching the current state is a no-op and emits nothing.
    if (on == autostart())
        return;
    const QString path = autostartPath();
    if (on) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // `QSaveFile` writes to a temporary file and only replaces the path on `commit()`, so a
        // failed write leaves no partial entry.
        QSaveFile file(path);
        const QByteArray text = autostartEntry(QCoreApplication::applicationFilePath()).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            Log::print(QStringLiteral("could not write the autostart entry: ") + file.errorString());
    } else if (!QFile::remove(path)) {
        Log::print(QStringLiteral("could not remove the autostart entry ") + path);
    }
    // Emitted even after a failed write or removal; readers recheck the file's existence through
    // `autostart()`.
    emit autostartChanged();
}

QPoint GlanceboardHost::position() const
{
    GLANCEBOARD_SETTINGS(s);
    // (-1, -1) means no position has been saved.
    return s.value(kPositionKey, QPoint(-1, -1)).toPoint();
}

void GlanceboardHost::setPosition(QPoint p)
{
    if (p == position())
        return;
    GLANCEBOARD_SETTINGS(s);
    s.setValue(kPositionKey, p);
    emit positionChanged();
}

bool GlanceboardHost::openLink(const QUrl &url)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + url.scheme()});
    // Non-empty output means a default handler is registered. If `xdg-mime` is missing or takes
    // longer than 2 s, the fallback below is tried.
    const bool handled = query.waitForFinished(2000) && !query.readAllStandardOutput().trimmed().isEmpty();
    if (handled && QDesktopServices::openUrl(url))
        return true;
    QString dayloom = QCoreApplication::applicationDirPath() + QStringLiteral("/dayloom");
    // `findExecutable` answers an empty string when nothing is found, which the next check treats
    // as failure.
    if (!QFileInfo(dayloom).isExecutable())
        dayloom = QStandardPaths::findExecutable(QStringLiteral("dayloom"));
    if (!dayloom.isEmpty() && QProcess::startDetached(dayloom, {url.toString(QUrl::FullyEncoded)}))
        return true;
    Log::print(QStringLiteral("could not open ") + url.toString());
    return false;
}

} // namespace dayloom::glanceboard
