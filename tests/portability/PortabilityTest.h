#pragma once

// A data folder with a signed-in user and a few routines, run records and
// check-ins written the way the app writes them.
#include "support/TestSupport.h"

#include "app/SampleRoutines.h"
#include "core/Preferences.h"
#include "model/Account.h"
#include "model/CompletionStats.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"

#include <QTemporaryDir>

namespace dayloom::test {

class PortabilityTest : public AppTest {
protected:
    void TearDown() override
    {
        closeStores();
        AppTest::TearDown();
    }

    static void closeStores()
    {
        DocumentStore::closeInstance();
        AuthBackend::closeInstance();
    }

    // Moves to another, empty data folder (the stores of this one closed).
    void switchTo(const QTemporaryDir &dir)
    {
        closeStores();
        qputenv("DAYLOOM_DATA_DIR", dir.path().toUtf8());
    }

    static DocumentStore &store() { return DocumentStore::instance(); }
    static QString uid()
    {
        auto &auth = AuthBackend::instance();
        return auth.currentUser() ? auth.currentUser()->uid : auth.signInAnonymously().uid;
    }
    static DocPath userPath(const QString &u) { return DocPath::of({"users", u}); }
    static DocPath routinePath(const QString &u, const QString &id) { return userPath(u).child("routines").child(id); }
    static DocPath statsPath(const QString &u, const QString &id) { return userPath(u).child("stats").child(id); }

    static CompletionStats run(int day, std::int64_t seconds, const QString &stepId)
    {
        CompletionStats s;
        s.start = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, day, 7, 30));
        s.stepTimes[stepId] = seconds;
        return s;
    }

    // Two routines (one completed on three days, one flexible), run records
    // for the first, an account with check-ins and a dark theme.
    void fill()
    {
        const QString u = uid();
        Account account = Account::empty();
        account.checkIns = {LocalDateTime::fromFields(2024, 3, 3, 8), LocalDateTime::fromFields(2024, 3, 4, 8),
                            LocalDateTime::fromFields(2024, 3, 5, 8)};
        store().set(userPath(u), account.toMap());
        Routine morning = sampleRoutine("morning", "Morning routine", 7, 30, {"💧 Water", "🤸 Stretch"});
        for (int day : {2, 3, 4})
            morning.completions.push_back(Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, day, 7, 50)));
        morning.startToEnd[QStringLiteral("1709447400000")] =
            Timestamp::fromLocal(LocalDateTime::fromFields(2024, 3, 3, 7, 52));
        store().set(routinePath(u, "morning"), morning.toMap());
        store().set(routinePath(u, "tidy"),
                    sampleRoutine("tidy", "Tidy up", -1, 0, {"🍽️ Dishes"}, 0, false, {}).toMap());
        ValueMap stats {{"routineId", Value("morning")},
                        {"completions", Value(ValueList {Value(run(3, 300, "morning-0").toMap()),
                                                         Value(run(4, 420, "morning-0").toMap())})}};
        store().set(statsPath(u, "morning"), stats);
        Preferences::setValue("selectedThemeId", 8);
    }

    // Every document of the signed-in user, by its path below users/{uid}.
    static std::map<QString, ValueMap> userDocuments()
    {
        std::map<QString, ValueMap> out;
        const QString u = uid();
        out[QString()] = store().get(userPath(u)).data();
        for (const char *c : {"routines", "stats"})
            for (const DocumentSnapshot &d : store().getCollection(userPath(u).child(c)).docs)
                out[QString::fromLatin1(c) + '/' + d.id()] = d.data();
        return out;
    }
};

} // namespace dayloom::test
