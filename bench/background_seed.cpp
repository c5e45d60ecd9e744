// Fills a data folder for scripts/measure-background: an anonymous user with
// COUNT routines, each reminded at its own time on the five working days (their
// weekly reminders go into the notification schedule as the app posts them),
// and one more notification due at DUE_EPOCH_MS.
//
//   DAYLOOM_DATA_DIR=DIR background_seed COUNT DUE_EPOCH_MS
#include "core/LocalDateTime.h"
#include "data/Auth.h"
#include "data/Database.h"
#include "platform/NotificationCenter.h"
#include "reminders/NotificationService.h"

#include <QCoreApplication>
#include <cstdio>
#include <qcoro/qcorotask.h>

using namespace dayloom;

namespace {

constexpr std::int64_t kMeasuredId = 999'001;

QCoro::Task<int> seed(int count)
{
    std::optional<AuthUser> user = co_await Auth::firstUser();
    if (!user)
        user = co_await Auth::signInAnon();
    co_await Database::createUser(*user);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        Routine r;
        r.name = QStringLiteral("Routine %1").arg(i + 1);
        r.emoji = QStringLiteral("⏰");
        r.notificationId = i + 1;
        r.creationDate = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 0, 0));
        r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 1, 5 + i % 17, (i * 7) % 60));
        r.weekdays = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                      QStringLiteral("Thursday"), QStringLiteral("Friday")};
        if (co_await Database::createRoutine(r, false))
            ++made;
    }
    co_return made;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DAYLOOM_DATA_DIR") || argc != 3) {
        std::fprintf(stderr, "usage: DAYLOOM_DATA_DIR=DIR background_seed COUNT DUE_EPOCH_MS\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    NotificationService::initialize();
    const int made = QCoro::waitFor(seed(std::atoi(argv[1])));

    NotificationContent measured;
    measured.id = kMeasuredId;
    measured.channelKey = QString::fromLatin1(NotificationService::kRoutineChannel);
    measured.title = QStringLiteral("measured");
    const auto due = LocalDateTime::fromMicros(std::strtoll(argv[2], nullptr, 10) * 1000);
    if (!NotificationCenter::instance().post(measured, NotificationSchedule::oneShot(due))) {
        std::fprintf(stderr, "the measured notification could not be scheduled\n");
        return 1;
    }
    std::printf("%d routines, %zu notifications scheduled\n", made,
                NotificationCenter::instance().listScheduled().size());
    return made == std::atoi(argv[1]) ? 0 : 1;
}
