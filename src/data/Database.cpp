/*
 * Reads and writes the store documents of the signed-in user: the account at users/{uid}, and the
 * routines and per-routine stats collections beneath it. It also handles shared routines, referral
 * records and the info/main configuration. Most writes look up the signed-in uid at call time and
 * do nothing while signed out. Streams go through followUser, which restarts a store listener
 * whenever the authentication stream reports a different user. Decoders skip and log any document
 * that fails to parse, and many tasks log exceptions instead of passing them on.
 */
#include "Database.h"

#include "Auth.h"
#include "LinkService.h"
#include "StudyService.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Uuid.h"
#include "model/DateHelper.h"
#include "platform/DocumentStore.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"

#include <algorithm>

namespace dayloom {

namespace {

DocumentStore &store() { return DocumentStore::instance(); }

std::optional<QString> signedInUid()
{
    const auto user = Auth::getUser();
    return user ? std::optional<QString>(user->uid) : std::nullopt;
}

DocPath userDoc(const QString &uid) { return DocPath::of({QStringLiteral("users"), uid}); }
DocPath routinesOf(const QString &uid) { return userDoc(uid).child(QStringLiteral("routines")); }
DocPath statsOf(const QString &uid) { return userDoc(uid).child(QStringLiteral("stats")); }

// Routine documents are addressed by their id, so a routine without one is refused with an
// invalid-argument StoreError.
QString requireId(const Routine &routine)
{
    if (!routine.id)
        throw StoreError(QStringLiteral("invalid-argument"), QStringLiteral("the routine has no id"));
    return *routine.id;
}

// Updates the signed-in user's routine document; nothing while signed out.
void updateRoutine(const Routine &routine, const ValueMap &fields)
{
    if (const auto uid = signedInUid())
        store().update(routinesOf(*uid).child(requireId(routine)), fields);
}

QString reasonOf(const std::exception &e) { return QString::fromUtf8(e.what()); }

// One damaged document must not hide the others: it is skipped with a line.
std::vector<Routine> decodeRoutines(const QuerySnapshot &snap)
{
    std::vector<Routine> out;
    out.reserve(snap.docs.size());
    for (const DocumentSnapshot &doc : snap.docs) {
        try {
            out.push_back(Routine::fromMap(doc.data()));
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("skipped routine %1: %2").arg(doc.id(), reasonOf(e)));
        }
    }
    return out;
}

QMap<QString, RoutineStats> decodeStats(const QuerySnapshot &snap)
{
    QMap<QString, RoutineStats> out;
    for (const DocumentSnapshot &doc : snap.docs) {
        try {
            RoutineStats stats = RoutineStats::fromMap(doc.data());
            // Stats are keyed by the routineId stored inside each document, not by the document
            // id. A later document with the same routineId replaces an earlier one in the map.
            out.insert(stats.routineId, std::move(stats));
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("skipped stats %1: %2").arg(doc.id(), reasonOf(e)));
        }
    }
    return out;
}

// Runs a store listener for the signed-in user and moves it along with the
// authentication state.
Subscription followUser(std::function<Listener(const QString &uid)> start)
{
    // Shared by the auth callback and the returned Subscription: the listener now running and the
    // uid it was started for.
    struct State {
        Listener listener;
        std::optional<QString> uid;
    };
    auto state = std::make_shared<State>();
    // The auth Subscription lives in a shared_ptr so that the returned cancel function can reach
    // it.
    auto auth = std::make_shared<Subscription>(Auth::user([state, start](const std::optional<AuthUser> &user) {
        const std::optional<QString> uid = user ? std::optional<QString>(user->uid) : std::nullopt;
        // An event for the same user keeps the running listener. The listener restarts only when
        // the uid changes or the old listener is no longer active. Repeated signed-out events do
        // nothing.
        if (uid == state->uid && (state->listener.isActive() || !uid))
            return;
        // The old listener is removed before the uid is replaced, so it never outlives the user it
        // was started for.
        state->listener.remove();
        state->uid = uid;
        if (uid)
            state->listener = start(*uid);
    }));
    return Subscription([state, auth] {
        // Auth is cancelled first, so no new listener can be started after the current one is
        // removed.
        auth->cancel();
        state->listener.remove();
    });
}

// The routine's own id, then each weekday's reminder and pre-reminder.
void cancelRoutineReminders(const Routine &routine)
{
    // Each reminder id is derived from notificationId and the weekday's number, and each
    // pre-reminder id from its reminder id.
    NotificationCenter &center = NotificationCenter::instance();
    center.cancel(routine.notificationId);
    for (const QString &weekday : routine.weekdays) {
        const std::int64_t reminder =
            NotificationService::reminderId(routine.notificationId, NotificationService::weekdayToInt(weekday));
        center.cancel(reminder);
        center.cancel(NotificationService::preReminderId(reminder));
    }
}

// Copies every step with a new random id and leaves the source steps untouched, so a duplicate or
// import shares no step ids with its source.
StepList withFreshIds(const Steps &steps)
{
    StepList out;
    out.reserve(steps->size());
    for (const RoutineStepPtr &s : *steps)
        out.push_back(makeStep(s->copyWithRandomId()));
    return out;
}

ValueList timestamps(const std::vector<Timestamp> &list) { return ValueList(list.begin(), list.end()); }

} // namespace

// ---- account ------------------------------------------------------------

QCoro::Task<void> Database::writeUserData(ValueMap map)
{
    if (const auto uid = signedInUid())
        store().merge(userDoc(*uid), map);
    co_return;
}

QCoro::Task<std::optional<Account>> Database::getAccount()
{
    const std::optional<AuthUser> user = co_await Auth::firstUser();
    if (!user)
        co_return std::nullopt;
    const DocPath path = userDoc(user->uid);
    const DocumentSnapshot snap = co_await store().fetch(path);
    // A missing account document yields null just as a signed-out user does; createUser relies on
    // this to decide whether to create the account.
    if (!snap.exists())
        co_return std::nullopt;
    co_return Account::fromMap(snap.data());
}

QCoro::Task<void> Database::createUser(AuthUser user)
{
    try {
        QString referLink;
        try {
            // A failed referral link is logged, and the account is still created with an empty
            // link.
            referLink = co_await LinkService::createReferLink(user.uid);
        } catch (const std::exception &e) {
            Log::print(reasonOf(e));
            referLink.clear();
        }
        // An existing account is left unchanged, so calling createUser for a returning user writes
        // nothing.
        const std::optional<Account> existing = co_await getAccount();
        if (existing)
            co_return;
        // The uid is read again after the awaits, and the new account goes to whoever is signed in
        // at that moment.
        const auto uid = signedInUid();
        if (!uid)
            co_return;
        store().merge(userDoc(*uid), Account::newAccount(Clock::now(), referLink).toMap());
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
}

Subscription Database::accountStream(std::function<void(const Account &)> onAccount,
                                     std::function<void(const QString &)> onError)
{
    return followUser([onAccount, onError](const QString &uid) {
        // Only a DecodeError is reported, and only when onError is set; otherwise a bad account
        // document produces no callback at all.
        return store().listenDocument(userDoc(uid), [onAccount, onError](const DocumentSnapshot &snap) {
            try {
                onAccount(Account::fromMap(snap.data()));
            } catch (const DecodeError &e) {
                if (onError)
                    onError(e.message());
            }
        });
    });
}

// ---- routines and statistics -------------------------------------------

QCoro::Task<std::vector<Routine>> Database::getRoutines()
{
    const std::optional<AuthUser> user = co_await Auth::firstUser();
    if (!user) {
        Log::print(QStringLiteral("user null"));
        co_return std::vector<Routine> {};
    }
    const DocPath path = routinesOf(user->uid);
    const QuerySnapshot snap = co_await store().fetchCollection(path);
    co_return decodeRoutines(snap);
}

void Database::readAhead()
{
    const auto uid = signedInUid();
    if (!uid)
        return;
    // Covers the routines and stats collections for the current uid; nothing happens while signed
    // out.
    store().readAhead(routinesOf(*uid));
    store().readAhead(statsOf(*uid));
}

Subscription Database::routineStream(std::function<void(const std::vector<Routine> &)> onRoutines)
{
    return followUser([onRoutines](const QString &uid) {
        return store().listenCollection(routinesOf(uid),
                                        [onRoutines](const QuerySnapshot &snap) { onRoutines(decodeRoutines(snap)); });
    });
}

Subscription Database::statStream(std::function<void(const QMap<QString, RoutineStats> &)> onStats)
{
    return followUser([onStats](const QString &uid) {
        return store().listenCollection(statsOf(uid), [onStats](const QuerySnapshot &snap) { onStats(decodeStats(snap)); });
    });
}

QCoro::Task<std::optional<QString>> Database::createRoutine(Routine &routine, bool routineAlarm)
{
    if (!signedInUid())
        co_return std::nullopt;
    Log::print(QStringLiteral("user not null"));
    // Notifications are scheduled before the routine has an id. The signed-in check is then
    // repeated, because the user may have changed during the await.
    co_await NotificationService::createWeeklyNotification(routine, routineAlarm);
    const auto uid = signedInUid();
    if (!uid)
        co_return std::nullopt;
    // The id is made on the client and written into the caller's routine, so the routine carries
    // it once the task ends.
    const QString id = DocumentStore::newId();
    routine.id = id;
    // Example: a routine with 4 steps logs create_routine with stepNumber 4.
    ValueMap extra {{QStringLiteral("stepNumber"), static_cast<std::int64_t>(routine.steps->size())}};
    StudyService::event(QStringLiteral("create_routine"), id, routine.name, std::move(extra));
    Log::print(QStringLiteral("ref id == ") + id);
    store().set(routinesOf(*uid).child(id), routine.toMap());
    co_return id;
}

QCoro::Task<void> Database::editRoutine(Routine routine, bool routineAlarm)
{
    if (!signedInUid())
        co_return;
    Log::print(QStringLiteral("routineAlarm == ") + (routineAlarm ? QStringLiteral("true") : QStringLiteral("false")));
    // The returned task is dropped, so the document update below does not wait for notifications
    // to be scheduled.
    NotificationService::createWeeklyNotification(routine, routineAlarm); // not awaited
    updateRoutine(routine, routine.toMap());
}

QCoro::Task<void> Database::editRoutineWithMap(ValueMap map, Routine routine)
{
    // No signed-in check here, because updateRoutine already writes nothing while signed out.
    updateRoutine(routine, map);
    co_return;
}

QCoro::Task<void> Database::editStep(Routine &routine, bool routineAlarm, RoutineStepPtr step)
{
    // A step without an id is replaced by a copy carrying a random id before the matching below.
    if (!step->id)
        step = makeStep(step->copyWithRandomId());
    // Every step whose id equals the edited step's id is replaced by it.
    for (RoutineStepPtr &s : *routine.steps)
        if (s->id == step->id)
            s = step;
    // If every step was completed today, the edited step's completion time is appended to
    // completions; an empty step list also counts as all done. Otherwise every completion dated
    // today is removed. Example: three steps with two done today and the third just unchecked
    // erase today's entries.
    const bool allDoneToday = std::all_of(routine.steps->begin(), routine.steps->end(),
                                          [](const RoutineStepPtr &s) { return DateHelper::isToday(s->completedAt); });
    if (allDoneToday) {
        if (step->completedAt)
            routine.completions.push_back(Timestamp::fromLocal(*step->completedAt));
    } else {
        std::erase_if(routine.completions, [](const Timestamp &t) { return DateHelper::isToday(t.toLocal()); });
    }
    // Saves the whole routine, so the step change and the completions go out in one update.
    co_await editRoutine(routine, routineAlarm);
}

QCoro::Task<void> Database::setStepIds(Routine &routine, bool routineAlarm)
{
    bool changed = false;
    for (RoutineStepPtr &s : *routine.steps) {
        // An empty id counts as missing, and the routine is written only when at least one step
        // received an id.
        if (!s->id || s->id->isEmpty()) {
            s->id = Uuid::v4();
            changed = true;
        }
    }
    if (changed)
        co_await editRoutine(routine, routineAlarm);
}

QCoro::Task<void> Database::deleteRoutine(Routine routine)
{
    const auto uid = signedInUid();
    if (!uid)
        co_return;
    if (routine.id)
        Log::print(QStringLiteral("id == ") + *routine.id);
    try {
        // An error while cancelling reminders is only logged, so the documents are still removed.
        cancelRoutineReminders(routine);
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
    // The stats document and the routine document share this id; a routine without an id throws
    // here, after its reminders are already cancelled.
    const QString id = requireId(routine);
    store().remove(statsOf(*uid).child(id));
    store().remove(routinesOf(*uid).child(id));
}

QCoro::Task<void> Database::duplicateRoutine(Routine routine, std::vector<Routine> routines, bool routineAlarm)
{
    if (!signedInUid())
        co_return;
    Routine copy;
    // The copy starts from a blank Routine and takes fields one by one, so any field not set here
    // keeps Routine's default. createRoutine assigns the id.
    copy.name = QStringLiteral("[DUP] ") + routine.name;
    copy.emoji = QString();
    std::vector<std::int64_t> ids;
    for (const Routine &r : routines)
        ids.push_back(r.notificationId);
    // The new notification id is computed from the notification ids of all routines passed in.
    copy.notificationId = NotificationService::calculateId(ids);
    copy.steps = makeSteps(withFreshIds(routine.steps));
    copy.voiceReminders = routine.voiceReminders;
    copy.notes = routine.notes;
    copy.taskAlarm = routine.taskAlarm;
    copy.weekdays = routine.weekdays;
    copy.trigger = routine.trigger;
    copy.minutes = routine.minutes;
    copy.startTime = routine.startTime;
    copy.confirmStepDone = routine.confirmStepDone;
    copy.creationDate = Timestamp::fromLocal(Clock::now());
    copy.overallCompletions = 0;
    copy.isVacation = false;
    co_await createRoutine(copy, routineAlarm);
}

QCoro::Task<void> Database::routineCompleted(Routine routine, LocalDateTime time)
{
    // The whole completions list is rewritten: the caller's list plus the new time.
    ValueList list = timestamps(routine.completions);
    list.emplace_back(Timestamp::fromLocal(time));
    updateRoutine(routine, ValueMap {{QStringLiteral("completions"), Value(std::move(list))}});
    co_return;
}

QCoro::Task<void> Database::undoRoutine(Routine routine)
{
    // Removes the latest completion by sorting a copy and dropping its last entry; an empty list
    // is written back empty.
    std::vector<Timestamp> sorted = routine.completions;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty())
        sorted.pop_back();
    updateRoutine(routine, ValueMap {{QStringLiteral("completions"), Value(timestamps(sorted))}});
    co_return;
}

QCoro::Task<void> Database::writeStartTime(Routine &routine, Timestamp start)
{
    // startToEnd maps a start time in milliseconds, as text, to its end timestamp. The key "0"
    // holds the start of the run still in progress.
    static const QString kRunning = QStringLiteral("0");
    QMap<QString, Timestamp> m = routine.startToEnd;
    // Example: when "0" holds a start at 1000 ms, starting again moves it to key "1000" with an
    // empty Timestamp as its end, then stores the new start under "0".
    if (m.contains(kRunning)) {
        const Timestamp unfinished = m.take(kRunning);
        m.insert(QString::number(unfinished.toMillis()), Timestamp {});
    }
    m.insert(kRunning, start);
    routine.startToEnd = m;
    // Only startToEnd is written, taken from routine.toMap() so it has the same encoding as a full
    // save.
    updateRoutine(routine, ValueMap {{QStringLiteral("startToEnd"), routine.toMap().value(QStringLiteral("startToEnd"))}});
    co_return;
}

QCoro::Task<void> Database::writeEndTime(Routine &routine)
{
    static const QString kRunning = QStringLiteral("0");
    QMap<QString, Timestamp> m = routine.startToEnd;
    // With no run in progress there is nothing to end, and nothing is written.
    if (!m.contains(kRunning))
        co_return;
    const Timestamp started = m.take(kRunning);
    // Example: "0" holding a start at 1000 ms becomes "1000" mapped to the current time.
    m.insert(QString::number(started.toMillis()), Timestamp::fromLocal(Clock::now()));
    routine.startToEnd = m;
    updateRoutine(routine, ValueMap {{QStringLiteral("startToEnd"), routine.toMap().value(QStringLiteral("startToEnd"))}});
    co_return;
}

QCoro::Task<void> Database::incrementRoutineStarts()
{
    try {
        // The increment transform has the store add 1 to routineStarts, so the count is never read
        // here.
        ValueMap data {{QStringLiteral("routineStarts"), FieldValue::increment(std::int64_t {1})}};
        co_await writeUserData(std::move(data));
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
}

QCoro::Task<void> Database::writeCompletionStats(Routine routine, CompletionStats stats)
{
    const auto uid = signedInUid();
    if (!uid)
        co_return;
    const QString id = requireId(routine);
    const DocPath path = statsOf(*uid).child(id);
    // arrayUnion adds the stats map to completions unless an equal entry is already there.
    const ValueMap data {{QStringLiteral("routineId"), id},
                         {QStringLiteral("completions"), FieldValue::arrayUnion({Value(stats.toMap())})}};
    try {
        // update fails with not-found when no stats document exists yet, and that case falls back
        // to merge. Any other StoreError code is only logged.
        store().update(path, data);
    } catch (const StoreError &e) {
        Log::print(QStringLiteral("caught exception"));
        Log::print(QStringLiteral("code == ") + e.code());
        if (e.code() == QLatin1String("not-found")) {
            store().merge(path, data);
            Log::print(QStringLiteral("wrote stats"));
        }
    }
}

// ---- shared routines, referrals, configuration -------------------------

QCoro::Task<std::optional<QString>> Database::shareRoutine(Routine routine)
{
    const auto uid = signedInUid();
    if (!uid)
        co_return std::nullopt;
    try {
        const QString id = requireId(routine);
        // The shared copy is stored under the routine's own id, so sharing the same routine again
        // replaces the earlier copy.
        store().set(DocPath::of({QStringLiteral("sharedRoutines"), id}), Routine::templateOf(routine, *uid).toMap());
        co_return id;
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Routine>> Database::findSharedRoutine(QString id)
{
    try {
        // An id from a link is one path segment; anything else is refused.
        const DocPath path = DocPath::of({QStringLiteral("sharedRoutines"), id});
        const DocumentSnapshot snap = co_await store().fetch(path);
        if (!snap.exists())
            throw StoreError(QStringLiteral("not-found"), QStringLiteral("no shared routine %1").arg(id));
        Routine routine = Routine::fromMap(snap.data());
        // Imported steps get fresh ids, so they share none with the sharer's routine.
        routine.steps = makeSteps(withFreshIds(routine.steps));
        co_return routine.copy();
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
    // Every failure, including a missing document, ends as null after being logged.
    co_return std::nullopt;
}

QCoro::Task<void> Database::addReferral(QString referrerUid)
{
    const auto uid = signedInUid();
    if (!uid)
        co_return;
    try {
        Analytics::capture(QStringLiteral("referral_received"), {{QStringLiteral("referrer"), referrerUid}});
        // There is one record per referrer, and arrayUnion adds this user's uid to it only once,
        // however often the referral arrives.
        store().merge(DocPath::of({QStringLiteral("referrals"), referrerUid}),
                      {{QStringLiteral("uid"), referrerUid},
                       {QStringLiteral("referrals"), FieldValue::arrayUnion({Value(*uid)})}});
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
}

QCoro::Task<void> Database::setVortellePromo()
{
    if (!signedInUid())
        co_return;
    Singleton &s = Singleton::instance();
    try {
        const DocPath path = DocPath::of({QStringLiteral("info"), QStringLiteral("main")});
        const DocumentSnapshot snap = co_await store().fetch(path);
        // A missing or empty info/main document turns the promo off and leaves the other settings
        // unchanged.
        if (snap.exists() && !snap.data().isEmpty()) {
            const ValueMap &data = snap.data();
            Log::print(QStringLiteral("snap == ") + Value(data).debugString());
            // Only the text "true" turns a flag on; any other stored value, or none, counts as
            // false.
            s.vortellePromo = data.value(QStringLiteral("vortellePromoiOS")) == Value(QStringLiteral("true"));
            s.logAttributionEvents = data.value(QStringLiteral("logAppsFlyerEvents")) == Value(QStringLiteral("true"));
            const Value &link = data.value(QStringLiteral("studyLink"));
            // A missing or non-text studyLink throws after both flags are already set. The catch
            // below only logs, so the flags keep their new values and studyLink keeps its old one.
            if (!link.isString())
                throw DecodeError(QStringLiteral("\"studyLink\" holds %1, not a text").arg(link.typeName()));
            s.studyLink = link.toString();
        } else {
            s.vortellePromo = false;
        }
    } catch (const std::exception &e) {
        Log::print(reasonOf(e));
    }
}

} // namespace dayloom
