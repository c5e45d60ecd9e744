#pragma once

#include "model/Account.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// Store-rating requests, remembered on the account so that they come at
// most every 48 hours. On the desktop the system's review dialog is our own
// RatingPrompt sheet, which leads to the store page of the setting
// "storeReviewUrl" (without that setting no sheet is shown; the request is
// recorded all the same, as the system may always decline to show it).
class RatingService {
public:
    static constexpr std::int64_t kMinimumGapMicros = 48 * kMicrosPerHour; // 172,800,000,000

    // Requests the review dialog; location names the caller ("routine created",
    // "Great job screen", "procrastination guide"). Records an analytics event
    // and writes "showedRatingPopup" and "lastReviewAsk" without waiting.
    static void showNativeRatingPrompt(const QString &location);
    // False after the user chose to write a review; otherwise true when never
    // asked or when more than 48 hours lie between now and the last request.
    static bool canPromptRating(const Account &account);
    // The home shell's request after a new routine: at most once per account.
    static void decideRatingLogic(const Account &account);
};

// The rating sheet: five stars that open the store page, and "Not now".
class RatingPromptState : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    static const QString kRouteName;
    using QObject::QObject;
    // A star (1-5): opens the store page in the browser and closes the sheet.
    Q_INVOKABLE void rate(int stars);
    Q_INVOKABLE void notNow();
};

} // namespace dayloom
