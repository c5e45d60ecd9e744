/*
 * Checks the app's start sequence against recording fakes. One run opens four named boxes and
 * registers three notification channels, while the audio session setup and sound loading wait in a
 * deferred batch until runDeferred is called. SetUp closes the box store and notification center
 * and resets background tasks, so each test starts from nothing. TearDown flushes deferred work
 * before it drops the fake devices. The second test makes steps fail and checks that each failure
 * is logged and the later steps still run.
 */
#include "data/DataTest.h"
#include "runner/RunnerFakes.h"

#include "app/StartSequence.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "platform/Attribution.h"
#include "platform/BackgroundTasks.h"
#include "platform/BoxStore.h"
#include "runner/Feedback.h"

#include <QDir>

namespace dayloom {
namespace {

class StartSequenceTest : public test::DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // Closing the store first means the boxes checked below can only have been opened by this
        // test's own run.
        BoxStore::closeInstance();
        NotificationCenter::closeInstance(); // no channels yet
        // The presenter is set after the close, so it goes on the center the test then uses.
        NotificationCenter::instance().setPresenter(std::make_unique<test::RecordingPresenter>());
        BackgroundTasks::reset();
        devices = std::make_unique<test::RecordingDevices>();
    }
    void TearDown() override
    {
        // This runs before devices.reset(), so deferred sound loading still finds the recording
        // devices to call.
        StartSequence::runDeferred(); // no hold outlives the test
        devices.reset();
        BoxStore::closeInstance();
        BackgroundTasks::reset();
        Settings::clearOverrides();
        DataTest::TearDown();
    }
    // True only when each of the three keys has a channel whose name matches exactly. A missing
    // channel or a different name fails.
    static bool channelsRegistered()
    {
        const struct {
            const char *key, *name;
        } channels[] = {{"routine_notifications", "Routine Notifications"},
                        {"reminder_schedule", "Streak Reminders"},
                        {"timer_notifications", "Timer Notifications"}};
        for (const auto &c : channels) {
            const NotificationChannel *ch = center().channel(c.key);
            if (!ch || ch->name != QLatin1String(c.name))
                return false;
        }
        return true;
    }
    std::unique_ptr<test::RecordingDevices> devices;
};

TEST_F(StartSequenceTest, EveryServiceIsReadyForTheLaunch)
{
    // The count is read before the run, so the checks below compare a difference and not a total
    // that earlier work in the process may have raised.
    const int configured = AudioSessionService::configureCount();
    EXPECT_FALSE(StartSequence::run()); // light until a dark mode is saved
    // The box name is streamed into the failure message, so a failure names the box that was not
    // opened.
    for (const char *box : {"referral", "sharedRoutine", "activeRoutine", "completionStats"})
        EXPECT_TRUE(BoxStore::instance().isBoxOpen(box)) << box;
    EXPECT_TRUE(channelsRegistered());
    // The sounds wait for the first frame of home.
    EXPECT_EQ(AudioSessionService::configureCount(), configured);
    EXPECT_FALSE(devices->audio.calls.contains("kaching.mp3:load"));
    // Without a deferred batch, runDeferred below would prove nothing, so the test stops here.
    ASSERT_TRUE(StartSequence::hasDeferred());
    StartSequence::runDeferred();
    EXPECT_FALSE(StartSequence::hasDeferred());
    EXPECT_FALSE(StartSequence::isHolding());
    // Configuring the audio session happens exactly once, inside the deferred batch and not during
    // run().
    EXPECT_EQ(AudioSessionService::configureCount(), configured + 1);
    EXPECT_TRUE(devices->audio.calls.contains("kaching.mp3:load")) << devices->audio.calls.join(' ').toStdString();
    // The deferred batch registers a single background task. It uses the id stored under
    // backgroundTaskId, repeats every 15 minutes and needs no network.
    const auto tasks = BackgroundTasks::registered();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].id, Settings::value("backgroundTaskId"));
    EXPECT_EQ(tasks[0].delay, std::chrono::minutes(15));
    EXPECT_TRUE(tasks[0].periodic);
    EXPECT_FALSE(tasks[0].requiresNetwork);
    // The install is recorded once per data folder, with where it came from.
    StartSequence::run();
    // run() was called twice in the same data folder, yet only one install entry exists.
    const ValueList attribution = Attribution::entries();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0].toMap().value("kind").toString(), "install");
    EXPECT_EQ(attribution[0].toMap().value("values").toMap().value("source").toString(), "direct");
}

TEST_F(StartSequenceTest, AFailingStepIsPrintedAndTheStartGoesOn)
{
    // An empty identifier makes the background-task step fail with the message checked below.
    Settings::set("backgroundTaskId", "");
    Settings::set("attributionLog", dataDir()); // a folder: the record cannot be written
    // The box store's file cannot be opened: a folder stands where it should be.
    QDir(dataDir()).mkpath("boxes.sqlite");
    // The capture collects log lines while it is in scope. The lines are joined into the failure
    // output when the first check fails.
    Log::Capture log;
    StartSequence::run();
    EXPECT_TRUE(log.contains("initting newwidget == a background task needs an identifier"))
        << log.lines().join('\n').toStdString();
    // Only the prefixes are checked, so the error text after the colon can be anything.
    EXPECT_TRUE(log.containsPrefix("local services not started: "));
    EXPECT_TRUE(log.containsPrefix("attribution client not set up: "));
    // No task is registered, but the channels still are, which shows that steps after the failures
    // kept running.
    EXPECT_TRUE(BackgroundTasks::registered().empty());
    EXPECT_TRUE(channelsRegistered());
}

} // namespace
} // namespace dayloom
