/*
 * Writes, checks and removes one XDG autostart desktop entry for a fixed program and argument
 * list. execLine() builds the Exec value by quoting each part and then doubling backslashes for
 * the key file. isInstalled() compares that value with the Exec line already on disk, so install()
 * rewrites the file only when the command differs. contents() fills the rest of the entry from a
 * fixed template. path() joins the folder and file name given to the constructor.
 */
#include "Autostart.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace dayloom {

namespace {

// Characters that make an Exec argument need quotes.
bool needsQuotes(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted as "", since unquoted it would vanish from the command line.
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg)
        if (reserved.contains(c))
            return true;
    return false;
}

QString quoteArgument(const QString &arg)
{
    if (!needsQuotes(arg))
        return arg;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The Exec line of a file as written, or empty.
QString readExec(const QString &path)
{
    // An unreadable or missing file gives an empty string, which never equals a non-empty
    // execLine(), so install() then writes the entry.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        // The first trimmed line starting with Exec= wins, whatever group it sits in. Its value
        // keeps its file escaping so it compares directly with execLine().
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

} // namespace

AutostartEntry::AutostartEntry(QString folder, QString fileName, QString program, QStringList arguments)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), program_(std::move(program)),
      arguments_(std::move(arguments))
{
}

QString AutostartEntry::userFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, like an unset one, and the home folder's .config is
    // used.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

QString AutostartEntry::execLine(const QString &program, const QStringList &arguments)
{
    // Each part is quoted separately before the backslashes are doubled. For example, program
    // /opt/x with argument a$b becomes /opt/x "a\$b" after quoting and /opt/x "a\\$b" in the file.
    QStringList parts {quoteArgument(program)};
    for (const QString &arg : arguments)
        parts << quoteArgument(arg);
    // The key file's own escaping comes on top of the quoting.
    return parts.join(QLatin1Char(' ')).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString AutostartEntry::path() const { return QDir(folder_).filePath(fileName_); }

QByteArray AutostartEntry::contents() const
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Dayloom reminders\n"
                                  "Comment=Shows Dayloom's reminders while its window is closed\n"
                                  "Exec=%1\n"
                                  "Icon=dayloom\n"
                                  "Terminal=false\n"
                                  "NoDisplay=true\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(execLine(program_, arguments_));
    return text.toUtf8();
}

// Only the Exec value is compared, so other keys edited by the user do not trigger a rewrite.
bool AutostartEntry::isInstalled() const { return readExec(path()) == execLine(program_, arguments_); }

bool AutostartEntry::install() const
{
    // An entry already running this command is left untouched, keeping any changes the session
    // made to it.
    if (isInstalled())
        return true;
    if (!QDir().mkpath(folder_)) {
        Log::print(QStringLiteral("autostart: cannot create ") + folder_);
        return false;
    }
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) {
        Log::print(QStringLiteral("autostart: cannot write %1: %2").arg(path(), file.errorString()));
        return false;
    }
    // The entry is readable and writable by the owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(contents());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the previous entry as it was.
    if (!file.commit()) {
        Log::print(QStringLiteral("autostart: cannot write %1: %2").arg(path(), file.errorString()));
        return false;
    }
    return true;
}

bool AutostartEntry::remove() const
{
    // A missing file counts as removed; only a failed removal of an existing file logs and answers
    // false.
    if (!QFile::exists(path()) || QFile::remove(path()))
        return true;
    Log::print(QStringLiteral("autostart: cannot remove ") + path());
    return false;
}

} // namespace dayloom
