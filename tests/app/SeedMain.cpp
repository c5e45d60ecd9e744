// Fills a data folder with a sample day of routines for an anonymous user, to try
// the app by hand:
//   DAYLOOM_DATA_DIR=DIR build/tests/app/dayloom_seed && DAYLOOM_DATA_DIR=DIR scripts/run
#include "SampleRoutines.h"

#include "core/Log.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "reminders/NotificationService.h"

#include <QGuiApplication>
#include <cstdio>
#include <qcoro/qcorotask.h>

using namespace dayloom;

namespace {

QCoro::Task<int> seed()
{
    std::optional<AuthUser> user = co_await Auth::firstUser();
    if (!user)
        user = co_await Auth::signInAnon();
    co_await Database::createUser(*user);
    // A user past the onboarding, so that the app opens on home.
    ValueMap past {{QStringLiteral("onboardingStep"), std::int64_t(4)}};
    co_await Database::writeUserData(std::move(past));
    int made = 0;
    for (Routine r : test::fullDay(false)) {
        r.id.reset(); // the store names it
        if (co_await Database::createRoutine(r, false))
            ++made;
    }
    co_return made;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DAYLOOM_DATA_DIR")) {
        std::fprintf(stderr, "set DAYLOOM_DATA_DIR to the data folder to fill\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    NotificationService::initialize();
    const int made = QCoro::waitFor(seed());
    std::printf("%d routines stored in %s\n", made, qPrintable(qEnvironmentVariable("DAYLOOM_DATA_DIR")));
    return made > 0 ? 0 : 1;
}
