/*
 * Reads a JSON file, named by a setting or placed in the data folder, into one cached Contents
 * that holds remote values as text and feature flags as booleans or text. The cache lasts until
 * ConfigFile::reload. RemoteConfig copies the remote values on fetchAndActivate and falls back to
 * its defaults, while FeatureFlags reads the cache on each call. A missing or rejected file yields
 * empty contents and one log line.
 */
#include "RemoteConfig.h"

#include "core/Log.h"
#include "core/Paths.h"
#include "core/Settings.h"

#include <QFile>
#include <nlohmann/json.hpp>
#include <memory>
#include <stdexcept>

namespace dayloom {

namespace {

using Json = nlohmann::json;

// Null until the first contents() call; ConfigFile::reload resets it so the next call reads the
// file again.
std::unique_ptr<ConfigFile::Contents> &loaded()
{
    static std::unique_ptr<ConfigFile::Contents> c;
    return c;
}

// Scalars become text: true gives "true", 3 gives "3", 2.5 gives "2.5"; arrays, objects and null
// raise with the key named.
QString textOf(const Json &v, const std::string &key)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.is_number_integer())
        return QString::number(v.get<long long>());
    if (v.is_number())
        return QString::number(v.get<double>());
    throw std::runtime_error("remote value \"" + key + "\" is " + v.type_name() + ", not a text");
}

const Json *section(const Json &root, const char *name)
{
    const auto it = root.find(name);
    // A null section counts as absent rather than as an error.
    if (it == root.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        throw std::runtime_error(std::string("\"") + name + "\" is " + it->type_name() + ", not an object");
    return &*it;
}

} // namespace

QString ConfigFile::path()
{
    const QString set = Settings::value(QStringLiteral("remoteConfigFile"));
    return set.isEmpty() ? Paths::dataDir() + QStringLiteral("/remote-config.json") : set;
}

ConfigFile::Contents ConfigFile::parse(const QByteArray &bytes)
{
    Json root;
    try {
        // Parse errors are rewrapped as runtime_error so that contents() logs them like any other
        // rejection.
        root = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception &e) {
        throw std::runtime_error(std::string("not JSON (") + e.what() + ")");
    }
    if (!root.is_object())
        throw std::runtime_error(std::string("the top level is ") + root.type_name() + ", not an object");
    Contents out;
    if (const Json *remote = section(root, "remoteConfig"))
        for (const auto &[key, value] : remote->items())
            out.remoteValues.insert(QString::fromStdString(key), textOf(value, key));
    if (const Json *flags = section(root, "featureFlags")) {
        for (const auto &[key, value] : flags->items()) {
            // Flags keep their type; a number such as 1 is refused, rejecting the whole file.
            if (value.is_boolean())
                out.flags.insert(QString::fromStdString(key), value.get<bool>());
            else if (value.is_string())
                out.flags.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
            else
                throw std::runtime_error("feature flag \"" + key + "\" is " + value.type_name() +
                                         ", not a variant text or true/false");
        }
    }
    return out;
}

const ConfigFile::Contents &ConfigFile::contents()
{
    auto &c = loaded();
    if (c)
        return *c;
    // The cache is filled before reading, so a missing or broken file is not read again until
    // reload.
    c = std::make_unique<Contents>();
    const QString file = path();
    QFile f(file);
    if (!f.exists()) {
        Log::print(QStringLiteral("remote configuration: no file at %1, using the defaults").arg(file));
        return *c;
    }
    try {
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(f.errorString().toStdString());
        *c = parse(f.readAll());
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("remote configuration: %1 is not used (%2), using the defaults")
                       .arg(file, QString::fromUtf8(e.what())));
    }
    return *c;
}

void ConfigFile::reload() { loaded().reset(); }

namespace {
std::unique_ptr<RemoteConfig> &service()
{
    static std::unique_ptr<RemoteConfig> s = std::make_unique<RemoteConfig>();
    return s;
}
} // namespace

RemoteConfig &RemoteConfig::instance() { return *service(); }

// Replaces the service with a freshly constructed one, dropping any active values.
void RemoteConfig::reset() { service() = std::make_unique<RemoteConfig>(); }

bool RemoteConfig::fetchAndActivate()
{
    // Reads the cached contents, so a changed file shows only after ConfigFile::reload; answers
    // false when there are no remote values, a missing file included.
    active_ = ConfigFile::contents().remoteValues;
    activated_ = true;
    return !active_.isEmpty();
}

QString RemoteConfig::getString(const QString &key) const
{
    // An active value wins even when it is empty text; a key found in neither map gives an empty
    // QString.
    if (auto it = active_.constFind(key); it != active_.constEnd())
        return *it;
    return defaults_.value(key);
}

std::optional<QString> FeatureFlags::variant(const QString &key)
{
    const auto &flags = ConfigFile::contents().flags;
    const auto it = flags.constFind(key);
    // Boolean flags have no variant.
    if (it == flags.constEnd() || !std::holds_alternative<QString>(*it))
        return std::nullopt;
    return std::get<QString>(*it);
}

bool FeatureFlags::isEnabled(const QString &key)
{
    const auto &flags = ConfigFile::contents().flags;
    const auto it = flags.constFind(key);
    if (it == flags.constEnd())
        return false;
    // A text flag is enabled when not empty, so "off" counts as enabled and "" does not.
    if (const bool *on = std::get_if<bool>(&*it))
        return *on;
    return !std::get<QString>(*it).isEmpty();
}

} // namespace dayloom
