/*
 * Builds the rows of the home screen's pages from routines. bucket splits routines by weekday and
 * into a flexible list, prioritizeRoutine picks at most one routine near the current time, and
 * dayPage and flexiblePage turn a bucket into cards, headers, routine rows and gaps. Each routine
 * gets a group key whose first letter fixes the header order; grouped sorts by that key, and
 * appendGroups writes a header wherever the key changes. Row keys carry a kind prefix so a list
 * model can match them across rebuilds.
 */
#include "HomeRules.h"

#include "model/DateHelper.h"
#include "model/RoutineUtils.h"

#include "core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace dayloom {

namespace {

const QString kPlaceholderId = QStringLiteral("-1");
// Compared as plain strings these sort after the time slots "A" to "D": completed, then vacation,
// then the hidden group, which appendGroups drops.
const QString kCompletedKey = QStringLiteral("ECompleted");
const QString kVacationKey = QStringLiteral("Vacation");
const QString kHiddenKey = QStringLiteral("ZZ");

// A routine whose id equals kPlaceholderId is never shown and never prioritized.
bool isPlaceholder(const Routine &r) { return r.id && *r.id == kPlaceholderId; }

// Local time of day in microseconds, date ignored: 07:30:15 plus 500 microseconds gives (7*3600 +
// 30*60 + 15) * kMicrosPerSecond + 500.
std::int64_t timeOfDayMicros(const LocalDateTime &t)
{
    const auto f = t.fields();
    return (std::int64_t(f.hour) * 3600 + f.minute * 60 + f.second) * kMicrosPerSecond + t.microsecond();
}

// Without an id the routine is keyed by the index it is given, as "#3" for index 3.
QString routineKey(const Routine &r, std::size_t index)
{
    return r.id ? *r.id : QStringLiteral("#%1").arg(index);
}

// Completed and vacation headers carry a toggle and its shown state; every other group is a time
// slot, labelled by its key without the sort letter, so "BDay" gives tr("Day").
HomeRow header(const QString &groupKey, bool showCompleted, bool showVacation)
{
    HomeRow h;
    h.kind = HomeRow::Kind::Header;
    h.key = QStringLiteral("h:") + groupKey;
    if (groupKey == kCompletedKey) {
        h.text = tr("Completed today");
        h.toggle = QStringLiteral("completed");
        h.shown = showCompleted;
    } else if (groupKey == kVacationKey) {
        h.text = tr("In vacation mode");
        h.toggle = QStringLiteral("vacation");
        h.shown = showVacation;
    } else {
        h.text = tr(groupKey.mid(1).toUtf8().constData()); // the slot label behind its sort letter
    }
    return h;
}

// Ties a routine to its group key and to its position in the input vector, which keys routines
// without an id.
struct Entry {
    QString group;
    const Routine *routine;
    std::size_t index;
};

// Groups in ascending key order; inside a group by start time of day when
// `byTime`, otherwise in list order.
std::vector<Entry> grouped(std::vector<Entry> entries, bool byTime)
{
    // stable_sort keeps input order among equal entries. Without byTime a group therefore stays in
    // list order; with byTime, routines of equal start time, or with none, stay in order too.
    std::stable_sort(entries.begin(), entries.end(), [byTime](const Entry &a, const Entry &b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (!byTime)
            return false;
        const auto &sa = a.routine->startTime, &sb = b.routine->startTime;
        if (sa && sb)
            return Utils::timeOfDaySeconds(*sa) < Utils::timeOfDaySeconds(*sb);
        // Exactly one start time is set here: the routine with one goes first, and two without
        // compare equal.
        return sa.has_value() && !sb.has_value();
    });
    return entries;
}

// The prefix keeps a routine's prio, gap and routine rows apart, so switching between them is a
// remove and an insert, not a change.
HomeRow routineRow(HomeRow::Kind kind, const QString &prefix, const Entry &e, bool tapGuide = false)
{
    HomeRow row;
    row.kind = kind;
    row.key = prefix + routineKey(*e.routine, e.index);
    row.routine = e.routine;
    row.showTapGuide = tapGuide;
    return row;
}

// Each group under its header; a folded routine leaves a gap, the hidden group nothing.
void appendGroups(std::vector<HomeRow> &rows, const std::vector<Entry> &entries, const HomeRules::Options &o,
                  bool tapGuide, const std::function<bool(const Routine &)> &folded)
{
    // lastGroup starts empty, which no group key equals, so the first shown entry always gets a
    // header.
    QString lastGroup;
    for (const Entry &e : entries) {
        // Hidden entries sort last and are skipped before lastGroup updates, so they never split a
        // group.
        if (e.group == kHiddenKey)
            continue;
        if (e.group != lastGroup)
            rows.push_back(header(e.group, o.showCompleted, o.showVacation));
        lastGroup = e.group;
        // A folded routine keeps its place as a gap, so its header still shows even when every
        // routine under it is folded.
        if (folded(*e.routine))
            rows.push_back(routineRow(HomeRow::Kind::Gap, QStringLiteral("g:"), e));
        else
            rows.push_back(routineRow(HomeRow::Kind::Routine, QStringLiteral("r:"), e, tapGuide));
    }
}

HomeRow card(HomeRow::Kind kind, const QString &key, const QString &text)
{
    HomeRow row;
    row.kind = kind;
    row.key = key;
    row.text = text;
    return row;
}

} // namespace

QString Utils::getTimeSlot(const std::optional<Timestamp> &startTime, bool sortable)
{
    QString key;
    // Local hours 3-11 are Morning and 12-17 Day; everything else, 18-23 and 0-2, is Evening, so
    // 02:30 sorts into "CEvening". With sortable false the first letter is dropped.
    if (!startTime) {
        key = QStringLiteral("DNo specific time");
    } else {
        const int hour = startTime->toLocal().hour();
        if (hour >= 3 && hour <= 11)
            key = QStringLiteral("AMorning");
        else if (hour >= 12 && hour <= 17)
            key = QStringLiteral("BDay");
        else
            key = QStringLiteral("CEvening");
    }
    return sortable ? key : key.mid(1);
}

QString Utils::shortWeekdayToWeekday(const QString &shortName)
{
    static const QStringList shortNames {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                         QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                         QStringLiteral("Sun")};
    const qsizetype i = shortNames.indexOf(shortName);
    // indexOf is 0-based and the day number passed on is 1-based; an unknown name gives -1 and
    // falls back to 1.
    return DateHelper::englishDayName(i < 0 ? 1 : int(i) + 1);
}

QVariantList Utils::generateSubtaskBoxes(const StepList &steps)
{
    QVariantList bars;
    bars.reserve(qsizetype(steps.size()));
    for (const auto &s : steps)
        bars.append(DateHelper::isToday(s->completedAt));
    return bars;
}

std::int64_t Utils::timeOfDaySeconds(const Timestamp &t)
{
    // Integer division drops the microseconds.
    return timeOfDayMicros(t.toLocal()) / kMicrosPerSecond;
}

std::optional<std::size_t> OrderService::prioritizeRoutine(const std::vector<const Routine *> &routines,
                                                          const QMap<QString, RoutineStats> &stats,
                                                          const LocalDateTime &now)
{
    // The distance is absolute and does not wrap at midnight: with now at 00:10, a routine at
    // 23:50 is 23h40m away and is skipped.
    const std::int64_t nowOfDay = timeOfDayMicros(now);
    std::optional<std::size_t> best;
    std::int64_t bestDistance = 0;
    for (std::size_t i = 0; i < routines.size(); ++i) {
        const Routine &r = *routines[i];
        if (isPlaceholder(r) || Utils::completedToday(r) || r.isVacation)
            continue;
        std::int64_t reference = 0;
        if (r.startTime) {
            reference = timeOfDayMicros(r.startTime->toLocal());
        } else {
            // Without a start time, a routine needs an id, a non-empty startToEnd and at least one
            // recorded completion; otherwise it is skipped.
            if (r.startToEnd.isEmpty() || !r.id)
                continue;
            const auto it = stats.constFind(*r.id);
            if (it == stats.constEnd() || it->completions.empty())
                continue;
            std::vector<Timestamp> starts;
            for (const CompletionStats &c : it->completions)
                starts.push_back(c.start);
            // Starts are sorted as full timestamps, then the one at size/2 is reduced to its time
            // of day; with 4 starts, index 2 is used.
            std::sort(starts.begin(), starts.end());
            reference = timeOfDayMicros(starts[starts.size() / 2].toLocal());
        }
        const std::int64_t distance = std::abs(nowOfDay - reference);
        // Whole minutes are compared, so 60 minutes 59 seconds still counts while 61 minutes does
        // not.
        if (distance / kMicrosPerMinute > 60)
            continue;
        // A strict comparison keeps the earlier routine on a tie.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The buckets hold pointers into routines, so they are only usable while that vector lives
// unchanged.
HomeRules::Buckets HomeRules::bucket(const std::vector<Routine> &routines)
{
    Buckets b;
    const QStringList &names = DateHelper::englishDayNames();
    for (const Routine &r : routines) {
        // No weekdays makes a routine flexible. Otherwise it joins every day whose English name it
        // lists, so one routine can appear on several pages.
        if (r.weekdays.isEmpty()) {
            b.flexible.push_back(&r);
            continue;
        }
        for (int d = 0; d < 7; ++d)
            if (r.weekdays.contains(names[d]))
                b.days[d].push_back(&r);
    }
    return b;
}

std::vector<HomeRow> HomeRules::dayPage(const std::vector<const Routine *> &bucket, std::optional<std::size_t> prio,
                                        const Options &o)
{
    std::vector<HomeRow> rows;
    // The empty check is needed because all_of over nothing is true.
    const bool allDone = !bucket.empty() && std::all_of(bucket.begin(), bucket.end(), [](const Routine *r) {
        return Utils::completedToday(*r);
    });
    // The card shows only on today's page without a prio; prioritizeRoutine skips completed
    // routines, so when all are done it finds none.
    if (o.isToday && !prio && allDone)
        rows.push_back(card(HomeRow::Kind::AllDone, QStringLiteral("allDone"),
                            tr("You completed all routines for today!")));
    // The empty-state card appears only when there is no prio and the bucket is empty.
    if (prio)
        rows.push_back(routineRow(HomeRow::Kind::Prio, QStringLiteral("p:"), Entry {{}, bucket[*prio], *prio}));
    else if (bucket.empty())
        rows.push_back(card(HomeRow::Kind::Nothing, QStringLiteral("nothing"),
                            tr("No routines scheduled for the day.")));

    std::vector<Entry> entries;
    for (std::size_t i = 0; i < bucket.size(); ++i) {
        const Routine &r = *bucket[i];
        QString group;
        // Group order: hidden for the placeholder and for the prio routine, which is already on
        // top; completed only on today's page; then vacation; then the time slot. A routine
        // completed today therefore lands in vacation or its slot on other days' pages.
        if (isPlaceholder(r) || (prio && *prio == i))
            group = kHiddenKey;
        else if (Utils::completedToday(r) && o.isToday)
            group = kCompletedKey;
        else if (r.isVacation)
            group = kVacationKey;
        else
            group = Utils::getTimeSlot(r.startTime, true);
        entries.push_back({group, &r, i});
    }
    appendGroups(rows, grouped(std::move(entries), true), o, o.tapGuide, [&o](const Routine &r) {
        // Completed routines fold on today's page while completed ones are hidden, and undone
        // vacation routines fold while vacation ones are hidden.
        const bool done = Utils::completedToday(r);
        return (done && o.isToday && !o.showCompleted) || (r.isVacation && !done && !o.showVacation);
    });
    return rows;
}

std::vector<HomeRow> HomeRules::flexiblePage(const std::vector<const Routine *> &flexible, const Options &o)
{
    std::vector<HomeRow> rows;
    // An empty flexible list gives only the empty-state card.
    if (flexible.empty()) {
        rows.push_back(card(HomeRow::Kind::Nothing, QStringLiteral("nothing"), tr("No flexible routines yet")));
        return rows;
    }
    // Unlike the day page, this card does not depend on isToday.
    if (std::all_of(flexible.begin(), flexible.end(), [](const Routine *r) { return Utils::completedToday(*r); }))
        rows.push_back(card(HomeRow::Kind::AllDone, QStringLiteral("allDone"),
                            tr("You completed all flexible routines today!")));
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < flexible.size(); ++i) {
        const Routine &r = *flexible[i];
        // There is no vacation group here: a vacation routine lands in its time slot unless
        // completed.
        const QString group = isPlaceholder(r)               ? kHiddenKey
                              : Utils::completedToday(r) ? kCompletedKey
                                                         : Utils::getTimeSlot(r.startTime, true);
        entries.push_back({group, &r, i});
    }
    // Groups keep list order, and the tap guide is never shown in the flexible list.
    appendGroups(rows, grouped(std::move(entries), false), o, false,
                 [&o](const Routine &r) { return Utils::completedToday(r) && !o.showCompleted; });
    return rows;
}

} // namespace dayloom
