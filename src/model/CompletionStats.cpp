/*
 * Converts one run's timing record to and from two map forms and reads a routine's list of such
 * records. The cloud form stores "start" as a Timestamp and the local form stores it as a local
 * date-time. Both readers go through decodeStats, which reads the two step maps through
 * recoverSecondsMap, so a malformed step map is logged and replaced by an empty one. A mistyped
 * "wasCancelled" or "quitStep" still escapes as a DecodeError. Both writers emit the same five
 * keys, and toHive also logs the map it built.
 */
#include "CompletionStats.h"

#include "Decode.h"

#include "core/Clock.h"
#include "core/Log.h"

namespace dayloom {

namespace {

// These keys are shared by both writers and by decodeStats, so renaming one changes the cloud and
// local forms together.
const QString kStart = QStringLiteral("start");
const QString kStepTimes = QStringLiteral("stepTimes");
const QString kSkippedSteps = QStringLiteral("skippedSteps");
const QString kQuitStep = QStringLiteral("quitStep");
const QString kWasCancelled = QStringLiteral("wasCancelled");

// Copies each step id and its number into a ValueMap, in the QMap's key order.
Value secondsMap(const QMap<QString, std::int64_t> &m)
{
    ValueMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Whatever the lookup yields for the key must be a map, and every entry must be an int. The first
// bad entry throws with a path such as stepTimes["s1"], so nothing is partly read.
QMap<QString, std::int64_t> readSecondsMap(const ValueMap &map, const QString &key)
{
    const Value &v = map.value(key);
    if (!v.isMap())
        decode::fail(key, QStringLiteral("Map<String, int>"), v);
    QMap<QString, std::int64_t> out;
    for (const auto &[k, entry] : v.toMap()) {
        if (!entry.isInt())
            decode::fail(key + QStringLiteral("[\"%1\"]").arg(k), QStringLiteral("int"), entry);
        out.insert(k, entry.toInt());
    }
    return out;
}

// A map that cannot be read becomes an empty map after one log line.
QMap<QString, std::int64_t> recoverSecondsMap(const ValueMap &map, const QString &key, const QString &logPrefix)
{
    // Only DecodeError is caught. The cloud form passes an empty prefix, so its log line is just
    // the error message.
    try {
        return readSecondsMap(map, key);
    } catch (const DecodeError &e) {
        Log::print(logPrefix + e.message());
        return {};
    }
}

// fromBox selects the local form. The accepted kind of "start" depends on the form: a Timestamp
// for cloud, a DateTime converted with fromLocal for local. Anything else, including the other
// form's kind, becomes the current time. For example, a cloud map whose start holds a DateTime
// gets now.
CompletionStats decodeStats(const ValueMap &map, bool fromBox)
{
    CompletionStats s;
    s.stepTimes = recoverSecondsMap(map, kStepTimes, fromBox ? QStringLiteral("error in stepTimes ") : QString());
    s.skippedSteps =
        recoverSecondsMap(map, kSkippedSteps, fromBox ? QStringLiteral("error in skippedsteps ") : QString());
    // flagOr falls back to false only for a missing key or a null; a present non-bool value
    // throws.
    s.wasCancelled = decode::flagOr(map, kWasCancelled, false);
    const Value &start = map.value(kStart);
    if (!fromBox && start.isTimestamp())
        s.start = start.toTimestamp();
    else if (fromBox && start.isDateTime())
        s.start = Timestamp::fromLocal(start.toDateTime());
    else
        s.start = Timestamp::fromLocal(Clock::now());
    // A present non-text value throws here, after the step maps have already been read.
    s.quitStep = decode::optionalText(map, kQuitStep);
    return s;
}

} // namespace

ValueMap CompletionStats::toMap() const
{
    return ValueMap {
        {kWasCancelled, wasCancelled},
        {kStart, start},
        {kStepTimes, secondsMap(stepTimes)},
        {kSkippedSteps, secondsMap(skippedSteps)},
        {kQuitStep, decode::orNull(quitStep)},
    };
}

ValueMap CompletionStats::toHive() const
{
    ValueMap map {
        {kStart, start.toLocal()},
        {kStepTimes, secondsMap(stepTimes)},
        {kSkippedSteps, secondsMap(skippedSteps)},
        {kQuitStep, decode::orNull(quitStep)},
        {kWasCancelled, wasCancelled},
    };
    // Every call writes the whole map to the log.
    Log::print(QStringLiteral("hiveMap == ") + Value(map).debugString());
    return map;
}

CompletionStats CompletionStats::fromMap(const ValueMap &map) { return decodeStats(map, false); }
CompletionStats CompletionStats::fromHive(const ValueMap &map) { return decodeStats(map, true); }

RoutineStats RoutineStats::fromMap(const ValueMap &map)
{
    // Each element must be a map, or decoding fails with a path such as completions[3]. Each
    // element is read in the cloud form, so only its step maps are recovered and any other failure
    // aborts the whole document.
    static const QString kCompletions = QStringLiteral("completions");
    RoutineStats stats;
    const ValueList &list = decode::list(map, kCompletions);
    stats.completions.reserve(list.size());
    for (qsizetype i = 0; i < static_cast<qsizetype>(list.size()); ++i)
        stats.completions.push_back(CompletionStats::fromMap(decode::mapElement(list[i], kCompletions, i)));
    stats.routineId = decode::textOr(map, QStringLiteral("routineId"), QStringLiteral("-1"));
    return stats;
}

} // namespace dayloom
