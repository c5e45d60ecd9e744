/*
 * Keeps a local record of install attribution as JSON lines, one object per line, in the file
 * named by the setting attributionLog or, when that is empty, attribution.jsonl in the data
 * folder. append writes each line with its UTC time, a kind and a map of values. entries reads the
 * lines back, and init uses it to decide whether an "install" line exists yet.
 * reportInstallReferrer adds a line for a new user and turns a write failure into false.
 */
#include "Attribution.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/ValueJson.h"

#include <QFile>
#include <stdexcept>

namespace dayloom {

const QString Attribution::kDirect = QStringLiteral("direct");

namespace {

const QString kInstall = QStringLiteral("install");
const QString kReferrer = QStringLiteral("installReferrer");

QString defaultPath() { return Paths::dataFile(QStringLiteral("attribution.jsonl")); }

// Any failure to open or write the file throws runtime_error. init lets it reach its caller, while
// reportInstallReferrer catches it and answers false.
void append(const QString &kind, const ValueMap &values)
{
    OrderedJson line = OrderedJson::object();
    line["time"] = Clock::now().toUtc().toIso().toStdString();
    line["kind"] = kind.toStdString();
    line["values"] = toPlainJson(Value(values));
    QFile f(Attribution::path());
    // Only the default file is made owner-only before writing. A path set through attributionLog
    // is opened as it is.
    if (f.fileName() == defaultPath())
        Paths::ensurePrivateFile(f.fileName());
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly)
        || f.write(QByteArray::fromStdString(line.dump()) + '\n') < 0)
        throw std::runtime_error("cannot write " + f.fileName().toStdString());
}

} // namespace

QString Attribution::path()
{
    const QString configured = Settings::value(QStringLiteral("attributionLog"));
    return configured.isEmpty() ? defaultPath() : configured;
}

QString Attribution::installReferrer()
{
    const QString set = Settings::value(QStringLiteral("installReferrer")).trimmed();
    return set.isEmpty() ? kDirect : set;
}

ValueList Attribution::entries()
{
    ValueList out;
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        // A blank or malformed line makes parse throw, and a line that parses to something other
        // than a map is skipped. Either way the line is dropped, so one damaged line does not hide
        // the rest.
        const QByteArray line = f.readLine().trimmed();
        try {
            const Value v = fromPlainJson(OrderedJson::parse(line.toStdString()));
            if (v.isMap())
                out.push_back(v);
        } catch (const std::exception &) {
        }
    }
    return out;
}

void Attribution::init()
{
    // An "install" line anywhere in the file ends init without writing, so repeated starts on one
    // data folder record a single install.
    for (const Value &entry : entries())
        if (entry.toMap().value(QStringLiteral("kind")).toString() == kInstall)
            return;
    append(kInstall, {{QStringLiteral("source"), installReferrer()}});
}

bool Attribution::reportInstallReferrer(const QString &userId)
{
    try {
        append(kReferrer, {{QStringLiteral("userId"), userId}, {QStringLiteral("referrer"), installReferrer()}});
        return true;
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("install referrer not reported: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace dayloom
