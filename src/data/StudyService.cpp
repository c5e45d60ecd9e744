/*
 * Records research-study consent and routine events for the signed-in app user. Consent is first
 * saved to the account data and to the in-memory `Singleton`. Its participant row is then queued
 * in a local box and flushed to the study backend after an anonymous sign-in. An event is written
 * only when there is a signed-in user, a known consent and fewer than `kStudyDays` whole days
 * since it. Each event first tries to flush the queue. Every public operation catches its own
 * exceptions and logs them through `printFailure`, which adds the backend's details for a
 * `StudyBackendError`.
 */
#include "StudyService.h"

#include "Auth.h"
#include "Database.h"

#include "core/Clock.h"
#include "core/IsoMicros.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/ValueJson.h"
#include "platform/BoxStore.h"
#include "platform/StudyBackend.h"

namespace dayloom {

namespace {

const QString kPendingBox = QStringLiteral("studyConsent");
const QString kPendingKey = QStringLiteral("pending");

Box &pendingBox() { return BoxStore::instance().openBox(kPendingBox); }

// A missing value becomes an explicit JSON null rather than a dropped key, so every event row
// carries all five columns.
OrderedJson textOrNull(const std::optional<QString> &s)
{
    return s ? OrderedJson(s->toStdString()) : OrderedJson(nullptr);
}

// (Rows are built outside the coroutines: g++ 12 rejects braced lists of
// string literals inside them.)
ValueMap consentFields(const LocalDateTime &now)
{
    return {{QStringLiteral("studyConsentGivenAt"), Timestamp::fromLocal(now)}};
}

// The queued map uses the same two keys that `participantRow` later reads back, with the time
// stored as an ISO string with microseconds.
ValueMap pendingRow(const QString &uid, const LocalDateTime &now)
{
    return {{QStringLiteral("user_uid"), uid}, {QStringLiteral("consent_given_at"), toIsoMicros(now.toLocal())}};
}

OrderedJson participantRow(const ValueMap &pending)
{
    return {{"user_uid", pending.value(QStringLiteral("user_uid")).toString().toStdString()},
            {"consent_given_at", pending.value(QStringLiteral("consent_given_at")).toString().toStdString()}};
}

OrderedJson eventRow(const QString &uid, const QString &eventType, const std::optional<QString> &routineId,
                     const std::optional<QString> &routineName, const std::optional<ValueMap> &additionalData)
{
    return {{"user_uid", uid.toStdString()},
            {"event_type", eventType.toStdString()},
            {"routine_id", textOrNull(routineId)},
            {"routine_name", textOrNull(routineName)},
            {"additional_data", additionalData ? toPlainJson(Value(*additionalData)) : OrderedJson(nullptr)}};
}

void printFailure(const QString &prefix, const std::exception &e)
{
    Log::print(prefix + QString::fromUtf8(e.what()));
    // Only backend refusals carry details; any other exception logs just its `what()` text.
    if (const auto *refused = dynamic_cast<const StudyBackendError *>(&e); refused && !refused->details().isEmpty())
        Log::print(prefix + refused->details());
}

} // namespace

std::optional<QString> StudyService::currentUserId()
{
    const auto user = Auth::getUser();
    return user ? std::optional<QString>(user->uid) : std::nullopt;
}

// An unreadable sign-in state is logged and treated as signed out, so `ensureSupabaseSignIn` falls
// through to an anonymous sign-in.
std::optional<QString> StudyService::supabaseId()
{
    try {
        return StudyBackend::userId();
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error reading the study sign-in: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> StudyService::ensureSupabaseSignIn()
{
    // An existing study session is reused without contacting the backend.
    if (auto id = supabaseId())
        co_return id;
    try {
        co_return co_await StudyBackend::signInAnonymously();
    } catch (const std::exception &e) {
        printFailure(QStringLiteral("Error signing in anonymously to Supabase: "), e);
    }
    // Reached only after a caught sign-in failure.
    co_return std::nullopt;
}

ValueList StudyService::pendingConsents()
{
    try {
        const Value v = pendingBox().get(kPendingKey);
        // A missing or non-list value, or a box that cannot be read, counts as an empty queue.
        return v.isList() ? v.toList() : ValueList {};
    } catch (const std::exception &) {
        return {};
    }
}

// Exceptions from the insert are not caught here; they end the loop and reach the caller with the
// row still queued, so the next call retries the same row first.
QCoro::Task<void> StudyService::deliverPendingConsents()
{
    // One at a time, oldest first; each row leaves the box once the backend has it.
    while (true) {
        const ValueList pending = pendingConsents();
        if (pending.empty())
            co_return;
        const ValueMap row = pending.front().toMap();
        co_await StudyBackend::insert(QStringLiteral("study_participants"), participantRow(row));
        // The box is read again after the await rather than reusing `pending`, so rows appended
        // during the insert are kept; only the front row is dropped.
        ValueList rest = pendingConsents();
        if (!rest.empty())
            rest.erase(rest.begin());
        // The shortened list is written back even when empty, so the next pass of the loop sees an
        // empty queue and returns.
        pendingBox().put(kPendingKey, rest);
    }
}

QCoro::Task<std::optional<QString>> StudyService::recordConsent()
{
    Log::print(QStringLiteral("recording consent"));
    const std::optional<QString> uid = currentUserId();
    // Without a signed-in app user nothing is recorded, not even locally.
    if (!uid)
        co_return std::nullopt;
    try {
        // The consent itself is kept before the backend is asked anything.
        const LocalDateTime now = Clock::now();
        co_await Database::writeUserData(consentFields(now));
        // `event()` reads consent from this field, so setting it here lets events flow
        // immediately, without reloading the account.
        Singleton::instance().studyConsentGivenAt = now;
        ValueList pending = pendingConsents();
        pending.push_back(pendingRow(*uid, now));
        pendingBox().put(kPendingKey, pending);

        // A failed sign-in answers null, yet the account field and the queued row are already
        // saved and wait for a later call.
        if (!co_await ensureSupabaseSignIn())
            co_return std::nullopt;
        // A refused insert throws into the catch below, so the answer is null while the row stays
        // queued.
        co_await deliverPendingConsents();
        co_return uid;
    } catch (const std::exception &e) {
        printFailure(QStringLiteral("Error recording consent: "), e);
    }
    co_return std::nullopt;
}

QCoro::Task<bool> StudyService::event(QString eventType, std::optional<QString> routineId,
                                       std::optional<QString> routineName, std::optional<ValueMap> additionalData)
{
    const std::optional<QString> uid = currentUserId();
    if (!uid)
        co_return false;
    const std::optional<LocalDateTime> consent = Singleton::instance().studyConsentGivenAt;
    if (!consent)
        co_return false;
    try {
        if (!co_await ensureSupabaseSignIn())
            co_return false;
        // Integer division truncates to whole days. For consent at 10:00 on day 0, an event at
        // 09:59 on day 15 gives 14 and is written. At 10:00 on day 15 it gives 15 and is dropped.
        const std::int64_t wholeDays = Clock::now().microsSince(*consent) / kMicrosPerDay;
        if (wholeDays >= kStudyDays)
            co_return false;
        // A waiting participant row goes first; if the backend still refuses
        // it, the event is written all the same.
        try {
            co_await deliverPendingConsents();
        } catch (const std::exception &e) {
            printFailure(QStringLiteral("Error recording consent: "), e);
        }
        Log::print(QStringLiteral("writing study events"));
        // A refused event insert is caught by the outer handler and answers false.
        co_await StudyBackend::insert(QStringLiteral("study_events"),
                                      eventRow(*uid, eventType, routineId, routineName, additionalData));
        co_return true;
    } catch (const std::exception &e) {
        printFailure(QStringLiteral("Error recording event: "), e);
    }
    co_return false;
}

} // namespace dayloom
