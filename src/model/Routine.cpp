/*
 * Converts routines to and from the cloud map form, and writes a widget map with local ISO texts
 * and a live map for a running step. It also derives copies and templates. fromMap reads steps and
 * completions strictly, so any bad element throws. It reads startToEnd and voiceReminders
 * leniently, turning bad data into an empty value, and reads the remaining fields through the
 * decode helpers. Steps are shared step objects in a shared list. copy gives a new list over the
 * same step objects, while templateOf builds new step objects.
 */
#include "Routine.h"

#include "Decode.h"

#include "core/Log.h"

namespace dayloom {

namespace {

Value timestampMap(const QMap<QString, Timestamp> &m)
{
    ValueMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// One malformed entry discards the whole map after a log line. For example, {"a": Timestamp, "b":
// 5} yields an empty map, not just "a".
QMap<QString, Timestamp> decodeStartToEnd(const ValueMap &map)
{
    static const QString kKey = QStringLiteral("startToEnd");
    QMap<QString, Timestamp> out;
    try {
        const Value &v = map.value(kKey);
        if (!v.isMap())
            decode::fail(kKey, QStringLiteral("Map<String, Timestamp>"), v);
        for (const auto &[key, entry] : v.toMap()) {
            if (!entry.isTimestamp())
                decode::fail(kKey + QStringLiteral("[\"%1\"]").arg(key), QStringLiteral("Timestamp"), entry);
            out.insert(key, entry.toTimestamp());
        }
    } catch (const DecodeError &e) {
        Log::print(e.message());
        return {};
    }
    return out;
}

// A missing or non-list value gives an empty list. A single non-text element also empties the
// whole result, without a log line, unlike weekdays, which only skips such elements.
QStringList decodeVoiceReminders(const ValueMap &map)
{
    const Value &v = map.value(QStringLiteral("voiceReminders"));
    if (!v.isList())
        return {};
    QStringList out;
    for (const auto &e : v.toList()) {
        if (!e.isString())
            return {};
        out << e.toString();
    }
    return out;
}

// Any list is accepted; only its text elements can name a weekday.
QStringList decodeWeekdays(const ValueMap &map)
{
    // A present value that is neither a list nor null throws here.
    const auto list = decode::optionalList(map, QStringLiteral("weekdays"));
    QStringList out;
    if (list)
        for (const auto &e : *list)
            if (e.isString())
                out << e.toString();
    return out;
}

} // namespace

// A routine without a step list writes an empty "steps" list. "notes" is not among the written
// keys, so a round trip through toMap and fromMap leaves notes empty.
ValueMap Routine::toMap() const
{
    ValueList stepMaps;
    stepMaps.reserve(steps ? steps->size() : 0);
    if (steps)
        for (const auto &s : *steps)
            stepMaps.emplace_back(s->toMap());
    return ValueMap {
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("voiceReminders"), decode::textList(voiceReminders)},
        {QStringLiteral("sharedBy"), decode::orNull(sharedBy)},
        {QStringLiteral("shareLink"), decode::orNull(shareLink)},
        {QStringLiteral("isVacation"), isVacation},
        {QStringLiteral("taskAlarm"), taskAlarm},
        {QStringLiteral("showOnWidget"), decode::orNull(showOnWidget)},
        {QStringLiteral("startToEnd"), timestampMap(startToEnd)},
        {QStringLiteral("trigger"), decode::orNull(trigger)},
        {QStringLiteral("confirmStepDone"), confirmStepDone},
        {QStringLiteral("notificationId"), notificationId},
        {QStringLiteral("id"), decode::orNull(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("steps"), std::move(stepMaps)},
        {QStringLiteral("creationDate"), creationDate},
        {QStringLiteral("startTime"), decode::orNull(startTime)},
        {QStringLiteral("minutes"), decode::orNull(minutes)},
        {QStringLiteral("tags"), decode::orNull(tags)},
        {QStringLiteral("overallCompletions"), overallCompletions},
        {QStringLiteral("weekdays"), decode::textList(weekdays)},
        {QStringLiteral("completions"), decode::valueList(completions)},
    };
}

// Dates become ISO texts of the local time. "startToEnd" is always written as an empty map,
// "starts" is always 0, and a step's missing completedAt becomes null.
ValueMap Routine::toWidgetMap() const
{
    const auto localText = [](const LocalDateTime &t) { return Value(t.toLocal().toIso()); };
    ValueList stepMaps;
    if (steps)
        for (const auto &s : *steps)
            stepMaps.emplace_back(ValueMap {
                {QStringLiteral("name"), s->name},
                {QStringLiteral("minutes"), s->minutes},
                {QStringLiteral("emoji"), s->emoji},
                {QStringLiteral("id"), decode::orNull(s->id)},
                {QStringLiteral("completedAt"), s->completedAt ? localText(*s->completedAt) : Value()},
            });
    ValueList completionTexts;
    completionTexts.reserve(completions.size());
    for (const Timestamp &c : completions)
        completionTexts.push_back(localText(c.toLocal()));
    return ValueMap {
        {QStringLiteral("id"), decode::orNull(id)},
        {QStringLiteral("sharedBy"), decode::orNull(sharedBy)},
        {QStringLiteral("shareLink"), decode::orNull(shareLink)},
        {QStringLiteral("isVacation"), isVacation},
        {QStringLiteral("taskAlarm"), taskAlarm},
        {QStringLiteral("showOnWidget"), decode::orNull(showOnWidget)},
        {QStringLiteral("startToEnd"), ValueMap {}},
        {QStringLiteral("trigger"), decode::orNull(trigger)},
        {QStringLiteral("confirmStepDone"), confirmStepDone},
        {QStringLiteral("notificationId"), notificationId},
        {QStringLiteral("name"), name},
        {QStringLiteral("steps"), std::move(stepMaps)},
        {QStringLiteral("creationDate"), localText(creationDate.toLocal())},
        {QStringLiteral("startTime"), startTime ? localText(startTime->toLocal()) : Value()},
        {QStringLiteral("minutes"), decode::orNull(minutes)},
        {QStringLiteral("tags"), decode::orNull(tags)},
        {QStringLiteral("starts"), 0},
        {QStringLiteral("overallCompletions"), overallCompletions},
        {QStringLiteral("weekdays"), decode::textList(weekdays)},
        {QStringLiteral("completions"), std::move(completionTexts)},
    };
}

// Steps and completions are read first, so a bad element there throws before any other field is
// looked at. notificationId, creationDate and name are required. confirmStepDone defaults to true
// when missing.
Routine Routine::fromMap(const ValueMap &map)
{
    static const QString kSteps = QStringLiteral("steps");
    static const QString kCompletions = QStringLiteral("completions");
    Routine r;

    const ValueList &stepValues = decode::list(map, kSteps);
    StepList steps;
    steps.reserve(stepValues.size());
    for (qsizetype i = 0; i < static_cast<qsizetype>(stepValues.size()); ++i)
        steps.push_back(makeStep(RoutineStep::fromMap(decode::mapElement(stepValues[i], kSteps, i))));
    r.steps = makeSteps(std::move(steps));

    const ValueList &completionValues = decode::list(map, kCompletions);
    r.completions.reserve(completionValues.size());
    for (qsizetype i = 0; i < static_cast<qsizetype>(completionValues.size()); ++i) {
        const Value &c = completionValues[i];
        // Each completion must be a Timestamp, and a failure names its position, such as
        // completions[2].
        if (!c.isTimestamp())
            decode::fail(QStringLiteral("%1[%2]").arg(kCompletions).arg(i), QStringLiteral("Timestamp"), c);
        r.completions.push_back(c.toTimestamp());
    }

    r.startToEnd = decodeStartToEnd(map);
    r.voiceReminders = decodeVoiceReminders(map);
    r.emoji = decode::textOr(map, QStringLiteral("emoji"), QString());
    r.notes = decode::textOr(map, QStringLiteral("notes"), QString());
    r.sharedBy = decode::optionalText(map, QStringLiteral("sharedBy"));
    r.shareLink = decode::optionalText(map, QStringLiteral("shareLink"));
    r.trigger = decode::optionalText(map, QStringLiteral("trigger"));
    r.id = decode::optionalText(map, QStringLiteral("id"));
    r.isVacation = decode::flagOr(map, QStringLiteral("isVacation"), false);
    r.taskAlarm = decode::flagOr(map, QStringLiteral("taskAlarm"), false);
    r.showOnWidget = decode::optionalFlag(map, QStringLiteral("showOnWidget"));
    r.confirmStepDone = decode::flagOr(map, QStringLiteral("confirmStepDone"), true);
    r.notificationId = decode::integer(map, QStringLiteral("notificationId"));
    r.creationDate = decode::timestamp(map, QStringLiteral("creationDate"));
    r.name = decode::text(map, QStringLiteral("name"));
    r.weekdays = decodeWeekdays(map);
    r.overallCompletions = decode::integerOr(map, QStringLiteral("overallCompletions"), 0);
    r.minutes = decode::optionalInteger(map, QStringLiteral("minutes"));
    r.tags = decode::optionalList(map, QStringLiteral("tags"));
    r.startTime = decode::optionalTimestamp(map, QStringLiteral("startTime"));
    return r;
}

// Copying *this would share the step list pointer, so a new list is made. The step objects inside
// it are still the same ones.
Routine Routine::copy() const
{
    Routine r = *this;
    r.steps = makeSteps(steps ? *steps : StepList {});
    r.overallCompletions = 0;
    r.isVacation = false;
    return r;
}

// Builds from scratch, so sharedBy, trigger, tags, minutes and startTime are left at their
// defaults rather than copied. A null newSteps is replaced by a new empty list.
Routine Routine::copyWith(Steps newSteps) const
{
    Routine r;
    r.steps = newSteps ? std::move(newSteps) : makeSteps();
    r.voiceReminders = voiceReminders;
    r.id = id;
    r.name = name;
    r.emoji = emoji;
    r.notes = notes;
    r.notificationId = notificationId;
    r.creationDate = creationDate;
    r.weekdays = weekdays;
    r.completions = completions;
    r.startToEnd = startToEnd;
    r.overallCompletions = overallCompletions;
    r.isVacation = isVacation;
    r.taskAlarm = taskAlarm;
    r.showOnWidget = showOnWidget;
    r.confirmStepDone = confirmStepDone;
    r.shareLink = shareLink;
    return r;
}

// Requires steps to be set. An index outside the list gives an empty emoji and step name.
// routineAllSteps is the count minus one from two steps up, otherwise 1: five steps give 4, while
// one or zero steps give 1. A negative stepSecondsLeft such as -3 is sent as 0, and an empty name
// as "Routine". The map is also logged.
ValueMap Routine::toLiveMap(int index, bool isPaused, std::int64_t stepAllSeconds, std::int64_t stepSecondsLeft,
                            std::int64_t startedSeconds, const QString &timerMinutesStr) const
{
    const StepList &list = *steps;
    const bool hasStep = index >= 0 && std::size_t(index) < list.size();
    const std::int64_t count = std::int64_t(list.size());
    ValueMap map {
        {QStringLiteral("stepSecondsLeft"), std::max<std::int64_t>(0, stepSecondsLeft)},
        {QStringLiteral("emoji"), hasStep ? list[index]->emoji : QString()},
        {QStringLiteral("stepAllSeconds"), stepAllSeconds},
        {QStringLiteral("timerMinutesStr"), timerMinutesStr},
        {QStringLiteral("stepName"), hasStep ? list[index]->name : QString()},
        {QStringLiteral("routineName"), name.isEmpty() ? QStringLiteral("Routine") : name},
        {QStringLiteral("routineCurrentStep"), std::int64_t(index)},
        {QStringLiteral("routineAllSteps"), count >= 2 ? count - 1 : std::int64_t(1)},
        {QStringLiteral("isPaused"), isPaused},
        {QStringLiteral("startedSeconds"), startedSeconds},
    };
    Log::print(QStringLiteral("toLiveMap result ") + Value(map).debugString());
    return map;
}

// Fixed marker values for the id, notification id and creation time. Both flags are off.
Routine Routine::blank()
{
    Routine r;
    r.id = QStringLiteral("-1");
    r.notificationId = -100;
    r.creationDate = Timestamp {0, 0};
    r.confirmStepDone = false;
    r.showOnWidget = false;
    return r;
}

// Each step is rebuilt with only name, minutes, emoji, subtasks and completedAt, so other step
// fields, including id, take their defaults. The template also loses notes, completions,
// startToEnd and shareLink, and takes the given sharedBy.
Routine Routine::templateOf(const Routine &routine, const QString &sharedBy)
{
    StepList rebuilt;
    if (routine.steps) {
        rebuilt.reserve(routine.steps->size());
        for (const auto &s : *routine.steps) {
            RoutineStep step;
            step.name = s->name;
            step.minutes = s->minutes;
            step.emoji = s->emoji;
            step.subtasks = s->subtasks;
            step.completedAt = s->completedAt;
            rebuilt.push_back(makeStep(std::move(step)));
        }
    }
    // copy also zeroes overallCompletions. The step list it makes is replaced on the next line by
    // the rebuilt one.
    Routine r = routine.copy();
    r.steps = makeSteps(std::move(rebuilt));
    r.notes = QString();
    r.sharedBy = sharedBy;
    r.completions.clear();
    r.startToEnd.clear();
    r.shareLink.reset();
    r.isVacation = false;
    return r;
}

} // namespace dayloom
