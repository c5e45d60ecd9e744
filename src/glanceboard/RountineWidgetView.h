#pragma once

#include "Provider.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dayloom::glanceboard {

// The medium widget's state, computed once from a timeline entry: today's
// routines, the one whose start is nearest to now (by time of day), its texts
// and whether it is due within half an hour either way (yellow).
class RountineWidgetView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made from a timeline entry")
    Q_PROPERTY(bool placeholder READ placeholder CONSTANT)
    Q_PROPERTY(bool hasRoutine READ hasRoutine CONSTANT)
    Q_PROPERTY(bool isYellow READ isYellow CONSTANT)
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(QString routineName READ routineName CONSTANT)
    Q_PROPERTY(QString routineTime READ routineTime CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QString finishTime READ finishTime CONSTANT)
    Q_PROPERTY(QString emoji READ emoji CONSTANT)
    Q_PROPERTY(QString routineStep READ routineStep CONSTANT)
public:
    static constexpr int kYellowMinutes = 30;
    static constexpr int kUnknownDistance = 10000;
    static constexpr const char *kStepIndexKey = "current_step_index";

    // appGroup: the store that may hold "current_step_index"; dark: the
    // desktop's widget background is dark.
    RountineWidgetView(const RoutineTimelineEntry &entry, bool dark,
                       const QString &appGroup = QString::fromLatin1(WidgetConfiguration::kAppGroup),
                       QObject *parent = nullptr);

    // |start − now| in minutes of the day; kUnknownDistance without a readable start.
    static int distance(const Routine &routine, const LocalDateTime &now);

    bool placeholder() const { return placeholder_; }
    bool hasRoutine() const { return chosen_ >= 0; }
    const std::vector<Routine> &filteredRoutines() const { return filteredRoutines_; }
    // The chosen routine's position in filteredRoutines(), -1 without one.
    int chosenIndex() const { return chosen_; }
    QString routineName() const { return routineName_; }
    QString routineTime() const { return routineTime_; }
    std::int64_t stepTotalTime() const { return stepTotalTime_; }
    // "%02d:%02dh - N steps".
    QString summary() const;
    QString finishTime() const { return finishTime_; }
    bool isYellow() const { return isYellow_; }
    bool dark() const { return dark_; }
    QString emoji() const { return emoji_; }
    QString routineStep() const { return routineStep_; }

    // The link a tap opens: "glanceboard://message?message=<position>" marked as a widget launch.
    QUrl tapUrl() const;
    Q_INVOKABLE void tap();

signals:
    void openLink(const QUrl &url);

private:
    bool placeholder_ = false;
    bool dark_ = false;
    std::vector<Routine> filteredRoutines_;
    int chosen_ = -1;
    QString routineName_;
    QString routineTime_;
    std::int64_t stepTotalTime_ = 0;
    std::int64_t stepCount_ = 0;
    QString finishTime_;
    bool isYellow_ = false;
    QString emoji_;
    QString routineStep_;
};

} // namespace dayloom::glanceboard
