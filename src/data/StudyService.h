#pragma once

#include "core/Value.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dayloom {

// The research study: consent and the routine events of consenting users,
// written to the study backend's tables "study_participants" and
// "study_events". Every operation catches its own failure, prints one line
// and answers null or false; nothing here ever blocks or fails its caller.
//
// A consent is kept even when the study backend cannot be reached: it is
// written to the account at once, and its participant row waits in the box
// "studyConsent" until the backend takes it (on the next consent or event).
class StudyService {
public:
    // Events are written while fewer than this many whole days have passed since consent.
    static constexpr std::int64_t kStudyDays = 15;

    // The signed-in app user's id, or null.
    static std::optional<QString> currentUserId();
    // The signed-in study user's id, or null.
    static std::optional<QString> supabaseId();
    // The study user's id, signing in anonymously first when there is none.
    // A failure prints "Error signing in anonymously to Supabase: …" and answers null.
    static QCoro::Task<std::optional<QString>> ensureSupabaseSignIn();
    // Records the signed-in user's consent now (account field and participant
    // row); answers the app user's id once the backend has the row, else null.
    static QCoro::Task<std::optional<QString>> recordConsent();
    // Records a routine event for a consenting user within the study window;
    // answers whether a row was written.
    static QCoro::Task<bool> event(QString eventType, std::optional<QString> routineId = std::nullopt,
                                   std::optional<QString> routineName = std::nullopt,
                                   std::optional<ValueMap> additionalData = std::nullopt);
    // Participant rows not yet taken by the backend (oldest first).
    static ValueList pendingConsents();

private:
    static QCoro::Task<void> deliverPendingConsents();
};

} // namespace dayloom
