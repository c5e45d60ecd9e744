#pragma once

#include "Subscription.h"

#include "model/Account.h"
#include "model/CompletionStats.h"
#include "model/Routine.h"
#include "platform/AuthBackend.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace dayloom {

// Every read, stream and write of the user's documents. Per-user operations
// work under users/{uid} of the signed-in user and do nothing (or answer an
// empty result) while nobody is signed in. Store refusals arrive as StoreError.
//
// Operations that take a Routine& change that routine object (its id, steps,
// completions or start-to-end map) before their first wait; the routine must
// outlive the task.
class Database {
public:
    // Merge-writes keys into the account; values may be increments or array unions.
    static QCoro::Task<void> writeUserData(ValueMap map);
    static QCoro::Task<std::optional<Account>> getAccount();
    // Creates the account document of a newly signed-in user unless it exists.
    static QCoro::Task<void> createUser(AuthUser user);

    // Streams switch with the signed-in user: signing out ends the current
    // subscription, signing in starts one on the new user's documents. A
    // document that cannot be decoded is reported to onError (account) or
    // skipped with one printed line naming it (routines, statistics).
    static Subscription accountStream(std::function<void(const Account &)> onAccount,
                                      std::function<void(const QString &)> onError = {});
    static QCoro::Task<std::vector<Routine>> getRoutines();
    static Subscription routineStream(std::function<void(const std::vector<Routine> &)> onRoutines);
    static Subscription statStream(std::function<void(const QMap<QString, RoutineStats> &)> onStats);
    // Starts reading the signed-in user's routines and statistics, so that the
    // two streams above, opened next, find them decoded (nothing when signed out).
    static void readAhead();

    // The new document id (also stored in routine.id), or null when signed out.
    static QCoro::Task<std::optional<QString>> createRoutine(Routine &routine, bool routineAlarm);
    static QCoro::Task<void> editRoutine(Routine routine, bool routineAlarm);
    static QCoro::Task<void> editRoutineWithMap(ValueMap map, Routine routine);
    static QCoro::Task<void> editStep(Routine &routine, bool routineAlarm, RoutineStepPtr step);
    static QCoro::Task<void> setStepIds(Routine &routine, bool routineAlarm);
    static QCoro::Task<void> deleteRoutine(Routine routine);
    static QCoro::Task<void> duplicateRoutine(Routine routine, std::vector<Routine> routines, bool routineAlarm);
    static QCoro::Task<void> routineCompleted(Routine routine, LocalDateTime time);
    static QCoro::Task<void> undoRoutine(Routine routine);
    static QCoro::Task<void> writeStartTime(Routine &routine, Timestamp start);
    static QCoro::Task<void> writeEndTime(Routine &routine);
    static QCoro::Task<void> incrementRoutineStarts();
    static QCoro::Task<void> writeCompletionStats(Routine routine, CompletionStats stats);

    // The id of the public copy (the routine's id), or null on failure.
    static QCoro::Task<std::optional<QString>> shareRoutine(Routine routine);
    // The public copy with fresh step ids, or null (missing, unreadable, bad id).
    static QCoro::Task<std::optional<Routine>> findSharedRoutine(QString id);
    static QCoro::Task<void> addReferral(QString referrerUid);
    // Reads info/main into the promotion flag and the study link.
    static QCoro::Task<void> setVortellePromo();
};

} // namespace dayloom
