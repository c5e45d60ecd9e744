/*
 * Shared pieces for the notification tests. failsWith checks the type of error a task ends with.
 * The ReminderTest fixture gives each test a new notification center with a recording presenter,
 * builds routines with ids derived from their notification ids, and lists scheduled ids in sorted
 * order. Both SetUp and TearDown close the center instance, so no schedule survives from one test
 * into another.
 */
#pragma once

#include "reminders/CallbackScheduler.h"
#include "reminders/NotificationService.h"

#include "core/Log.h"
#include "support/Await.h"
#include "support/RecordingPresenter.h"
#include "support/TestSupport.h"


namespace dayloom::test {

// Whether the task ends with an error of type E.
template <typename E, typename T>
bool failsWith(QCoro::Task<T> task)
{
    const std::exception_ptr error = errorOf(std::move(task));
    // A null pointer means the task finished without error, which counts as not failing.
    if (!error)
        return false;
    try {
        // Rethrowing is the only way to test an exception_ptr's type; any other type yields false.
        std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The process-wide notification center on a fresh data folder, with the three
// channels registered and a presenter that only records.
class ReminderTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Closed first, so the presenter goes onto a new center and not onto one left from before.
        NotificationCenter::closeInstance();
        auto recording = std::make_unique<RecordingPresenter>();
        // A non-owning pointer: the center owns the presenter after the move, so this pointer is
        // valid only until closeInstance in TearDown.
        presenter = recording.get();
        NotificationCenter::instance().setPresenter(std::move(recording));
        NotificationService::initialize();
    }
    void TearDown() override
    {
        // The pending callback and the random source override are cleared so that neither reaches
        // the next test.
        CallbackScheduler::cancelCallback();
        NotificationService::setRandomSource({});
        NotificationCenter::closeInstance();
        AppTest::TearDown();
    }
    static NotificationCenter &center() { return NotificationCenter::instance(); }

    static Routine routine(std::int64_t notificationId, QStringList weekdays, std::optional<std::pair<int, int>> start,
                           const QString &name = QStringLiteral("Morning"))
    {
        Routine r;
        // The id follows the notification id, e.g. 3 gives "routine-3".
        r.id = QStringLiteral("routine-%1").arg(notificationId);
        r.name = name;
        r.notificationId = notificationId;
        r.weekdays = std::move(weekdays);
        // The date is fixed; the weekly reminder tests compare only the hour and minute of the
        // start.
        if (start)
            r.startTime = Timestamp::fromLocal(LocalDateTime::fromFields(2024, 1, 15, start->first, start->second));
        return r;
    }

    // A notification with only an id and a channel.
    static NotificationContent bare(std::int64_t id, const QString &channel)
    {
        NotificationContent c;
        c.id = id;
        c.channelKey = channel;
        return c;
    }

    static std::vector<std::int64_t> scheduledIds()
    {
        std::vector<std::int64_t> ids;
        for (const auto &n : center().listScheduled())
            ids.push_back(n.content.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    RecordingPresenter *presenter = nullptr;
};

} // namespace dayloom::test
