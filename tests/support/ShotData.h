#pragma once

// Sample data in the renderer's own data folder, for screens that read the
// signed-in user's documents through the database streams.
#include "data/Database.h"
#include "model/Routine.h"
#include "platform/AuthBackend.h"
#include "reminders/NotificationService.h"

#include <qcoro/qcorotask.h>

namespace dayloom::test {

// Signs in (anonymously, once), stores the routine as a new document of that
// user and answers it with its document id.
inline Routine storedForShot(Routine routine)
{
    AuthBackend &auth = AuthBackend::instance();
    if (!auth.currentUser()) {
        NotificationService::initialize(); // the channels the routine's reminders go to
        auth.signInAnonymously();
        QCoro::waitFor(Database::createUser(*auth.currentUser()));
    }
    QCoro::waitFor(Database::createRoutine(routine, false));
    return routine;
}

} // namespace dayloom::test
