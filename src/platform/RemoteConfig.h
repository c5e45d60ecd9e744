#pragma once

#include <QMap>
#include <QString>
#include <chrono>
#include <optional>
#include <variant>

namespace dayloom {

// The remote configuration and the analytics service's feature flags, served
// from one JSON file of our own (the setting remoteConfigFile, else
// remote-config.json in the data folder):
//
//   {
//     "remoteConfig": { "onboarding_rating_prompt": "true" },
//     "featureFlags": { "streak-feature": "test", "study-banner": true }
//   }
//
// Remote values are texts (a true, false or number is read as its text). A
// feature flag is either a variant (a text) or enabled / disabled (true /
// false). The file is read once per process, when either service first needs
// it; a missing or malformed file gives no values at all (every flag off, every
// remote value its default) and one log line saying why.
class ConfigFile {
public:
    using FlagValue = std::variant<bool, QString>;
    struct Contents {
        QMap<QString, QString> remoteValues;
        QMap<QString, FlagValue> flags;
    };

    static QString path();
    // The file's contents, read on first use.
    static const Contents &contents();
    // Parses a file's bytes; raises std::runtime_error naming what is wrong.
    static Contents parse(const QByteArray &bytes);
    // Forgets what was read, so that the next use reads the file again (tests).
    static void reload();
};

// The remote-configuration service: settings, fetch-and-activate, in-app
// defaults and text values.
class RemoteConfig {
public:
    struct FetchSettings {
        std::chrono::milliseconds fetchTimeout {std::chrono::minutes(1)};
        std::chrono::milliseconds minimumFetchInterval {std::chrono::hours(12)};
    };

    static RemoteConfig &instance();

    void setConfigSettings(const FetchSettings &settings) { settings_ = settings; }
    const FetchSettings &configSettings() const { return settings_; }
    // Makes the file's values the active ones; answers whether it held any.
    bool fetchAndActivate();
    void setDefaults(const QMap<QString, QString> &defaults) { defaults_ = defaults; }
    // The active value, else the in-app default, else an empty text.
    QString getString(const QString &key) const;
    bool isActivated() const { return activated_; }

    // A fresh service (tests).
    static void reset();

private:
    FetchSettings settings_;
    QMap<QString, QString> active_;
    QMap<QString, QString> defaults_;
    bool activated_ = false;
};

// The analytics service's feature flags.
class FeatureFlags {
public:
    // The flag's variant; none for a flag that is missing or only enabled/disabled.
    static std::optional<QString> variant(const QString &key);
    // True for a flag set to true or to any variant.
    static bool isEnabled(const QString &key);
};

} // namespace dayloom
