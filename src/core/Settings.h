#pragma once

#include <QString>
#include <vector>

namespace dayloom {

// Deployment settings: service addresses, identifiers and keys. Every setting is
// declared once in Settings.cpp with its key, default and whether it is secret.
// A value comes, in this order, from the environment (DAYLOOM_ + the key in upper
// snake case), the configuration file (DAYLOOM_CONFIG, else dayloom.ini in the
// data folder), or the default. Secrets are never written to the log.
class Settings {
public:
    struct Declaration {
        const char *key;
        const char *defaultValue;
        bool secret;
        const char *description;
    };

    static const std::vector<Declaration> &declarations();
    static QString value(const QString &key);
    static bool isSecret(const QString &key);
    // Overrides a value for this process (tests, command line).
    static void set(const QString &key, const QString &value);
    static void clearOverrides();
    static QString environmentName(const QString &key);
    // A value fit for a log line: secrets are masked.
    static QString describe(const QString &key);
};

} // namespace dayloom
