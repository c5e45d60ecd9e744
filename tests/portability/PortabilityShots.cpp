/*
 * Defines the screenshot scenes for the data pages: settings, export, a refused import, the backup
 * list and the recovery notice. Each entry's lambda seeds the app singletons with just enough
 * data, then pushes the screen onto the given Navigator without a transition. The backup scenes
 * make three daily backups under a fixed clock, and the notice scene also writes the notice file
 * that the sheet reads.
 */
#include "core/Clock.h"
#include "core/Paths.h"
#include "platform/AuthBackend.h"
#include "platform/DocumentStore.h"
#include "portability/Backups.h"
#include "portability/DataTransferScreenState.h"
#include "support/Shots.h"

#include <QFile>

namespace dayloom::test {
namespace {

// A signed-in user with one routine document, so that there is data to copy.
void someData()
{
    AuthBackend &auth = AuthBackend::instance();
    // Reuses the current user if one is signed in, so calling this twice in one scene does not
    // create a second anonymous user.
    const QString uid = auth.currentUser() ? auth.currentUser()->uid : auth.signInAnonymously().uid;
    DocumentStore::instance().set(DocPath::of({"users", uid, "routines", "morning"}), {{"name", Value("Morning")}});
}

void backups()
{
    someData();
    // A fixed clock on three days in a row makes three daily backups, because makeDaily makes at
    // most one a day.
    for (int day : {3, 4, 5}) {
        Clock::setFixed(LocalDateTime::fromFields(2024, 3, day, 9));
        Backups::makeDaily();
    }
}

const ShotList shots {
    // The whole settings page, down to the rows of this folder.
    {"settings-your-data", {}, [](Navigator &nav) {
         someData();
         nav.push("Settings", "SettingsScreen", {}, Transition::None);
     }, QSize(390, 1500)},
    {"data-export", {}, [](Navigator &nav) {
         someData();
         auto *state = new DataTransferScreenState(&nav);
         state->setPath(Paths::documentsDir() + "/dayloom-data.json");
         // Running before the push means the screen opens already showing the export's result.
         state->run();
         nav.push("Export Data", "DataTransferScreen", {{"state", QVariant::fromValue<QObject *>(state)}},
                  Transition::None);
     }},
    {"data-import-damaged", {}, [](Navigator &nav) {
         const QString path = Paths::documentsDir() + "/half.json";
         QFile f(path);
         if (f.open(QIODevice::WriteOnly))
             f.write(R"({"format": "dayloom-data", "version": 1, "data": {"rou)");
         f.close();
         auto *state = new DataTransferScreenState(&nav);
         state->setImporting(true);
         state->setPath(path);
         state->run();
         nav.push("Import Data", "DataTransferScreen", {{"state", QVariant::fromValue<QObject *>(state)}},
                  Transition::None);
     }},
    {"restore-backup", {}, [](Navigator &nav) {
         backups();
         nav.push("Restore Backup", "RestoreBackupScreen", {}, Transition::None);
     }},
    {"recovery-notice", {}, [](Navigator &nav) {
         backups();
         QFile notice(Paths::dataFile("recovery-notice.json"));
         if (notice.open(QIODevice::WriteOnly))
             notice.write(R"({"setAside": ["documents.sqlite.damaged-20240305-091500"], "backup": "2024-03-05"})");
         notice.close();
         // The notice is shown as a sheet over the splash screen.
         nav.push("/", "SplashScreen", {}, Transition::None);
         nav.showSheet("Recovery", "RecoveryNoticeSheet");
     }},
};

} // namespace
} // namespace dayloom::test
