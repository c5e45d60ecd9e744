/*
 * Records analytics as one JSON object per line, appended to a file. Every record carries the
 * time, the current distinct id, a kind and properties, and events also carry their name. The
 * distinct id lives in Preferences and is created on first use. identify and reset replace that id
 * before writing their own line, so the line is written under the new id. Failures to open or
 * write the file are logged and never reach the caller.
 */
#include "Analytics.h"
#include "Clock.h"
#include "Log.h"
#include "Paths.h"
#include "Preferences.h"
#include "Settings.h"
#include "Uuid.h"
#include "ValueJson.h"

#include <QFile>

namespace dayloom {

namespace {

// Preferences key under which the distinct id, or the identified user id, is kept.
const QString kDistinctIdKey = QStringLiteral("analyticsDistinctId");

QString defaultLogPath() { return Paths::dataFile(QStringLiteral("analytics.jsonl")); }

void append(const QString &kind, const QString &name, const ValueMap &properties)
{
    try {
        OrderedJson line = OrderedJson::object();
        line["time"] = Clock::now().toUtc().toIso().toStdString();
        // On the very first record this creates and stores a fresh id.
        line["distinctId"] = Analytics::distinctId().toStdString();
        line["kind"] = kind.toStdString();
        if (!name.isEmpty())
            line["event"] = name.toStdString();
        line["properties"] = toPlainJson(Value(properties));
        QFile f(Analytics::logPath());
        // Private file permissions are set only for the default data file; a path configured in
        // Settings is used exactly as given.
        if (f.fileName() == defaultLogPath())
            Paths::ensurePrivateFile(f.fileName());
        if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) {
            Log::print(QStringLiteral("analytics: cannot open ") + f.fileName());
            return;
        }
        f.write(QByteArray::fromStdString(line.dump()) + '\n');
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("analytics: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace

QString Analytics::logPath()
{
    // An empty setting falls back to analytics.jsonl in the data folder.
    const QString configured = Settings::value(QStringLiteral("analyticsLog"));
    return configured.isEmpty() ? defaultLogPath() : configured;
}

QString Analytics::distinctId()
{
    QString id = Preferences::value(kDistinctIdKey).toString();
    if (id.isEmpty()) {
        id = Uuid::v4();
        Preferences::setValue(kDistinctIdKey, id);
    }
    return id;
}

void Analytics::capture(const QString &event, const ValueMap &properties)
{
    append(QStringLiteral("event"), event, properties);
}

void Analytics::setPersonProperties(const ValueMap &properties)
{
    append(QStringLiteral("person"), {}, properties);
}

void Analytics::identify(const QString &userId)
{
    if (userId.isEmpty())
        return;
    // Read before it is overwritten, so the identify line carries the new user id as distinctId
    // and the old one as previousId.
    const QString previous = distinctId();
    Preferences::setValue(kDistinctIdKey, userId);
    append(QStringLiteral("identify"), {}, ValueMap {{QStringLiteral("previousId"), previous}});
}

void Analytics::reset()
{
    // The reset line is written under the new anonymous id.
    Preferences::setValue(kDistinctIdKey, Uuid::v4());
    append(QStringLiteral("reset"), {}, {});
}

} // namespace dayloom
