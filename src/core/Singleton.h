#pragma once

#include "LocalDateTime.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace dayloom {

// Formats a time of day with the chosen pattern: "Hm" is the 24-hour clock
// ("07:30"), "jm" the 12-hour clock with AM/PM ("7:30 AM").
class HourFormat {
public:
    explicit HourFormat(QString pattern = QStringLiteral("Hm")) : pattern_(std::move(pattern)) {}
    const QString &pattern() const { return pattern_; }
    bool is24Hour() const { return pattern_ == QLatin1String("Hm"); }
    QString format(int hour, int minute) const;
    QString format(const LocalDateTime &t) const { return format(t.hour(), t.minute()); }

private:
    QString pattern_;
};

// Process-wide values, read synchronously by every feature.
struct Singleton {
    HourFormat hourFormat;
    const QStringList weekdays {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                QStringLiteral("Sun")};
    const QMap<QString, QString> difficultyToEmoji {{QStringLiteral("Easy"), QStringLiteral("✅")},
                                                    {QStringLiteral("Medium"), QStringLiteral("😅")},
                                                    {QStringLiteral("Hard"), QStringLiteral("😰")}};
    bool liveActivitiesSupported = false;
    bool streakFeature = false;
    bool playKachingAfterStep = false;
    bool stepCreationLibrary = false;
    bool contextPrompt = false;
    bool showPrereminder = false;
    bool onboardingRatingPrompt = false;
    bool showQuorrelBanner = false;
    bool studyBanner = false;
    // The home screen's study banner was closed in this process.
    bool studyBannerClosed = false;
    std::optional<LocalDateTime> studyConsentGivenAt;
    bool vortellePromo = false;
    std::optional<QString> studyLink;
    std::optional<QString> analyticsDistinctId;
    bool logAttributionEvents = false;

    static Singleton &instance();
    // Back to the defaults (tests).
    static void reset();
};

} // namespace dayloom
