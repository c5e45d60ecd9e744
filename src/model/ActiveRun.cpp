/*
 * Keeps one interrupted routine run in two local boxes and reads it back at start-up. save writes
 * the run keys to "activeRoutine" and the completion stats to "completionStats" in one BoxStore
 * batch. read rebuilds a SavedRun from the two boxes and turns any exception into an error text.
 * decodeSavedSteps catches its own decode errors, so bad saved steps lose only the steps, not the
 * run. clearRun and clearStats each empty one box.
 */
#include "ActiveRun.h"

#include "Decode.h"

#include "core/Log.h"
#include "platform/BoxStore.h"

namespace dayloom {

const QString ActiveRunStore::kActiveRoutineBox = QStringLiteral("activeRoutine");
const QString ActiveRunStore::kCompletionStatsBox = QStringLiteral("completionStats");

namespace {

const QString kUid = QStringLiteral("uid");
const QString kStepId = QStringLiteral("stepId");
const QString kSteps = QStringLiteral("steps");
const QString kClosedTime = QStringLiteral("closedTime");
const QString kStepTime = QStringLiteral("stepTime");
const QString kScheduledEndTime = QStringLiteral("scheduledEndTime");
const QString kCompletionStats = QStringLiteral("completionStats");

// read checks beforehand that saved is null or a list, so toList is reached only with a list. A
// single step that fails to decode drops all saved steps, not only that one.
std::optional<Steps> decodeSavedSteps(const Value &saved)
{
    if (saved.isNull())
        return std::nullopt;
    try {
        StepList steps;
        const ValueList &list = saved.toList();
        steps.reserve(list.size());
        for (qsizetype i = 0; i < static_cast<qsizetype>(list.size()); ++i)
            steps.push_back(makeStep(RoutineStep::fromHive(decode::mapElement(list[i], kSteps, i))));
        return makeSteps(std::move(steps));
    } catch (const DecodeError &e) {
        Log::print(QStringLiteral("error while loading saved steps ") + e.message());
        return std::nullopt;
    }
}

} // namespace

void ActiveRunStore::save(const QString &routineId, const QString &stepId, const StepList &steps,
                          const LocalDateTime &closedTime, std::int64_t stepTime,
                          const LocalDateTime &scheduledEndTime, const CompletionStats &stats)
{
    BoxStore &store = BoxStore::instance();
    Box &run = store.box(kActiveRoutineBox);
    Box &record = store.box(kCompletionStatsBox);
    ValueList stepMaps;
    stepMaps.reserve(steps.size());
    // Each step is stored as its own map and read back element by element through
    // RoutineStep::fromHive.
    for (const auto &s : steps)
        stepMaps.emplace_back(s->toMap());
    // All seven puts are chained on one batch and committed once, so the run keys and the stats
    // record are written together.
    BoxStore::Batch(store)
        .put(run, kUid, routineId)
        .put(run, kStepId, stepId)
        .put(run, kSteps, std::move(stepMaps))
        .put(run, kClosedTime, closedTime)
        .put(run, kStepTime, stepTime)
        .put(run, kScheduledEndTime, scheduledEndTime)
        .put(record, kCompletionStats, stats.toHive())
        .commit();
}

bool ActiveRunStore::hasSavedRun()
{
    // A null from findBox counts as no saved run, as does an empty box.
    const Box *run = BoxStore::instance().findBox(kActiveRoutineBox);
    return run && !run->isEmpty();
}

ActiveRunStore::ReadResult ActiveRunStore::read()
{
    try {
        BoxStore &store = BoxStore::instance();
        const Box &run = store.box(kActiveRoutineBox);
        SavedRun saved;
        saved.info.closedTime = run.getDateTime(kClosedTime);
        saved.routineId = run.getText(kUid);
        saved.info.stepTime = run.getInt(kStepTime);
        saved.info.stepId = run.getText(kStepId);
        const Value steps = run.get(kSteps);
        // The kind is checked here, before the steps are decoded, so a non-list fails the whole
        // read, while a list with bad elements loses only the steps.
        if (!steps.isNull() && !steps.isList())
            throw BoxError(QStringLiteral("box \"%1\": \"%2\" holds %3, not a list")
                               .arg(kActiveRoutineBox, kSteps, decode::describe(steps)));
        saved.info.scheduledEndTime = run.getDateTime(kScheduledEndTime);

        const Box *record = store.findBox(kCompletionStatsBox);
        // A missing or empty stats box leaves completionStats absent. A box that is present but
        // holds null under its key gives stats built from an empty map.
        if (record && !record->isEmpty()) {
            const Value stats = record->get(kCompletionStats);
            if (!stats.isNull() && !stats.isMap())
                throw BoxError(QStringLiteral("box \"%1\": \"%2\" holds %3, not a map")
                                   .arg(kCompletionStatsBox, kCompletionStats, decode::describe(stats)));
            saved.info.completionStats = CompletionStats::fromHive(stats.isMap() ? stats.toMap() : ValueMap {});
        }
        // The steps are decoded last, after every check that can fail the read.
        saved.steps = decodeSavedSteps(steps);
        return {std::move(saved), {}};
    } catch (const std::exception &e) {
        // Any std::exception raised by the box reads becomes the error text, and no run is
        // returned.
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
}

void ActiveRunStore::clearRun() { BoxStore::instance().box(kActiveRoutineBox).clear(); }
void ActiveRunStore::clearStats() { BoxStore::instance().box(kCompletionStatsBox).clear(); }

} // namespace dayloom
