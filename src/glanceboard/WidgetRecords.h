#pragma once

#include "core/LocalDateTime.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The widget's own records of the routines that Dayloom publishes into the
// app-group store, decoded by key from the JSON array under "data".
namespace dayloom::glanceboard {

struct RoutineStep {
    QString id;
    QString name;
    std::int64_t minutes = 0;
    QString emoji;
    std::optional<QString> completedAt;
};

struct Routine {
    QString id;
    std::optional<QString> sharedBy, shareLink, trigger, creationDate, startTime;
    std::optional<bool> isVacation, taskAlarm, showOnWidget, confirmStepDone;
    std::optional<QMap<QString, QString>> startToEnd;
    std::optional<std::int64_t> notificationId, minutes, overallCompletions, starts;
    QString name;
    std::vector<RoutineStep> steps;
    std::optional<QStringList> tags, weekdays, completions;
};

// Decodes the whole array. A missing required key, a null in one, or a value of
// another type anywhere raises DecodeError naming the place: the whole array is
// then undecodable.
std::vector<Routine> decodeRoutines(const QByteArray &json);

// A local date-time text "yyyy-MM-ddTHH:mm:ss" with three or six fraction
// digits, read in the device's time zone; null when it is not one.
std::optional<LocalDateTime> parseDateTime(const QString &text);

} // namespace dayloom::glanceboard
