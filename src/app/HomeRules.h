#pragma once

#include "model/CompletionStats.h"
#include "model/Routine.h"

#include "core/LocalDateTime.h"

#include <QMap>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace dayloom {

namespace Utils {

// The time-of-day group of a start time: sort keys "AMorning" (03:00-11:59),
// "BDay" (12:00-17:59), "CEvening" (18:00-02:59), "DNo specific time"; labels
// without the leading letter.
QString getTimeSlot(const std::optional<Timestamp> &startTime, bool sortable);
// "Mon" -> "Monday" ... "Sun" -> "Sunday"; anything else -> "Monday".
QString shortWeekdayToWeekday(const QString &shortName);
// One bar per step in step order: true for a step done today.
QVariantList generateSubtaskBoxes(const StepList &steps);
// Seconds since local midnight of the start time (date ignored).
std::int64_t timeOfDaySeconds(const Timestamp &t);

} // namespace Utils

class OrderService {
public:
    // The routine whose time of day is closest to now, at most 60 whole minutes
    // away: candidates are neither completed today nor in vacation mode; a routine
    // without a start time is placed at the median start of its recorded runs.
    // Ties keep the earlier routine; the placeholder is never chosen.
    static std::optional<std::size_t> prioritizeRoutine(const std::vector<const Routine *> &routines,
                                                        const QMap<QString, RoutineStats> &stats,
                                                        const LocalDateTime &now);
};

// The rows of one weekday page or of the flexible list, top to bottom.
struct HomeRow {
    enum class Kind { Prio, AllDone, Nothing, Header, Gap, Routine };
    Kind kind = Kind::Routine;
    QString key;        // stable across rebuilds: the routine id or the group key
    QString text;       // header label, empty-state text
    QString toggle;     // header: "completed", "vacation" or empty
    bool shown = false; // header: whether its folded routines are shown
    const Routine *routine = nullptr;
    bool showTapGuide = false;
};

struct HomeRules {
    // Weekday buckets (Monday first) and the flexible list, in list order.
    struct Buckets {
        std::vector<const Routine *> days[7];
        std::vector<const Routine *> flexible;
    };
    static Buckets bucket(const std::vector<Routine> &routines);

    struct Options {
        bool isToday = false;
        bool showCompleted = false;
        bool showVacation = false;
        bool tapGuide = false; // the account asks for the tap guide and there is exactly one routine
    };
    // A weekday page: the highlighted routine (or the all-done card, or the
    // empty-state card) and the grouped list of the bucket.
    static std::vector<HomeRow> dayPage(const std::vector<const Routine *> &bucket, std::optional<std::size_t> prio,
                                        const Options &options);
    // The flexible list with its all-done card and groups.
    static std::vector<HomeRow> flexiblePage(const std::vector<const Routine *> &flexible, const Options &options);
};

} // namespace dayloom
