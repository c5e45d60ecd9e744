// Sounds, speech, music, the audio session, the live-activity payload and
// channel, the app-group store, keep-awake and the device check.
#include "RunnerFakes.h"
#include "support/Await.h"
#include "support/TestSupport.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "core/ValueJson.h"
#include "model/Routine.h"
#include "platform/AppGroupStore.h"
#include "platform/KeepAwake.h"
#include "runner/AudioProvider.h"
#include "runner/Feedback.h"
#include "runner/LiveActivity.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

using namespace dayloom;
using namespace dayloom::test;

namespace {

class FeedbackTest : public AppTest {
protected:
    // Each test gets its own fixture, so these recording fakes start empty; they capture every
    // call made to players, the speech engine and the live-activity surface, and tests compare
    // their call lists.
    RecordingDevices devices;
};

// Builds a routine of stepCount identical steps named "Step 1", "Step 2" and so on, all with the
// same emoji and minutes, so the live-map tests can predict stepName and emoji from the step index
// alone.
Routine routineWith(const QString &name, int stepCount, std::int64_t minutes = 5)
{
    Routine r;
    r.name = name;
    for (int i = 0; i < stepCount; ++i) {
        RoutineStep s;
        s.name = QStringLiteral("Step %1").arg(i + 1);
        s.emoji = QStringLiteral("🧘");
        s.minutes = minutes;
        r.steps->push_back(makeStep(s));
    }
    return r;
}

} // namespace

TEST_F(FeedbackTest, SoundsLoadOnceAtVolumeWithoutLoopingAndPauseWhenComplete)
{
    SoundService::initialize();
    // The second call must change nothing: the expected list below holds each of the three players
    // exactly once, so a repeated initialize neither creates nor loads players again.
    SoundService::initialize();
    // A player is named by its asset once it has loaded one.
    const QStringList expected {"#0:once", "kaching.mp3:load", "kaching.mp3:volume 0.7",
                                "#1:once", "flute.mp3:load", "flute.mp3:volume 0.7",
                                "#2:once", "emptyfood.mp3:load", "emptyfood.mp3:volume 0.7"};
    // Each player appears by its index ("#0:once") when it is created and by its asset name from
    // the load onward; all three load at volume 0.7.
    EXPECT_EQ(devices.audio.calls, expected);

    devices.audio.calls.clear();
    SoundService::playFlute();
    // Player 1 is the flute. Its first completion pauses it and seeks back to 0 so it can be
    // played again from the start.
    devices.players[1]->finish();
    EXPECT_EQ(devices.audio.calls, (QStringList {"flute.mp3:play", "flute.mp3:pause", "flute.mp3:seek 0"}));
    devices.audio.calls.clear();
    devices.players[1]->finish(); // a later completion does not rewind again
    EXPECT_EQ(devices.audio.calls, QStringList {"flute.mp3:pause"});
}

TEST_F(FeedbackTest, KachingPlaysOnlyWithItsFlag)
{
    SoundService::initialize();
    devices.audio.calls.clear();
    // Kaching is gated by this flag: with it off, playKaching leaves no call at all, not even a
    // load.
    Singleton::instance().playKachingAfterStep = false;
    SoundService::playKaching();
    EXPECT_TRUE(devices.audio.calls.isEmpty());
    Singleton::instance().playKachingAfterStep = true;
    SoundService::playKaching();
    EXPECT_EQ(devices.audio.calls, QStringList {"kaching.mp3:play"});
}

TEST_F(FeedbackTest, AFailedLoadIsLoggedAndLeavesTheOtherSounds)
{
    // Only the flute fails to load. The failure is logged with the fake's reason, and the kaching
    // player, loaded separately, still plays.
    devices.audio.failLoad = QStringLiteral("flute.mp3");
    Log::Capture log;
    SoundService::initialize();
    EXPECT_TRUE(log.contains("Failed to load the audio: cannot decode"));
    devices.audio.calls.clear();
    Singleton::instance().playKachingAfterStep = true;
    SoundService::playKaching();
    EXPECT_EQ(devices.audio.calls, QStringList {"kaching.mp3:play"});
}

TEST_F(FeedbackTest, MusicLoadsOnceLoopsFromOneSecondAndReportsPlaying)
{
    AudioProvider &music = AudioProvider::instance();
    // Music loads at volume 0.85, seeks to 1000 (the one-second mark the test name refers to) and
    // is set to loop, all in this order.
    music.initialize();
    EXPECT_EQ(devices.audio.calls, (QStringList {"emptyfood.mp3:load", "emptyfood.mp3:volume 0.85",
                                                 "emptyfood.mp3:seek 1000", "emptyfood.mp3:loop"}));
    devices.audio.calls.clear();
    music.initialize(); // ready: no reload
    EXPECT_TRUE(devices.audio.calls.isEmpty());

    QSignalSpy changed(&music, &AudioProvider::isPlayingChanged);
    // Taken as a baseline because the count is global; the checks below only look at the increase
    // caused by play and stop.
    const int sessions = AudioSessionService::configureCount();
    test::await(music.play());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(AudioSessionService::configureCount(), sessions + 1);
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    // Exactly two changes were announced, one for play and one for stop, and each of them
    // configured the audio session once.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(devices.audio.calls, (QStringList {"emptyfood.mp3:play", "emptyfood.mp3:pause"}));
    EXPECT_EQ(AudioSessionService::configureCount(), sessions + 2);
}

TEST_F(FeedbackTest, SpeechUsesEnglishOrStaysSilentAndSurvivesEngineErrors)
{
    Log::Capture log;
    // The English voice is chosen and the phrase reaches the engine unchanged.
    SpeechService::speak("Stretch is halfway done, 2 minutes left");
    EXPECT_TRUE(log.contains("speaking tts"));
    EXPECT_EQ(devices.speech.selected, "en");
    EXPECT_EQ(devices.speech.said, QStringList {"Stretch is halfway done, 2 minutes left"});

    // The engine now throws on say; speak must log the reason and return instead of letting the
    // error escape the test.
    devices.speech.failOnSay = true;
    SpeechService::speak("again");
    EXPECT_TRUE(log.contains("Speech failed: no audio device"));
    EXPECT_EQ(devices.speech.engines, 2); // a fresh engine per phrase

    log.clear();
    // With only German on offer, no English voice exists, so speak neither logs nor says anything:
    // said keeps its two earlier entries.
    devices.speech.languages = {"de"};
    SpeechService::speak("nothing");
    EXPECT_FALSE(log.contains("speaking tts"));
    EXPECT_EQ(devices.speech.said.size(), 2);
}

TEST(LiveActivityRule, VersionTexts)
{
    // Versions below 16 turn live activities off; an empty, unparsable or non-numeric text such as
    // a Linux release name leaves them on.
    const std::vector<std::pair<QString, bool>> cases {
        {"15.7", false}, {"16.0", true}, {"17", true}, {"9", false},
        {"", true}, {"unknown", true}, {"Debian GNU/Linux 12 (bookworm)", true},
    };
    for (const auto &[version, expected] : cases)
        EXPECT_EQ(Utils::liveActivitiesAllowedFor(version), expected) << version.toStdString();
}

TEST_F(FeedbackTest, LiveMapHasItsTenKeysInOrder)
{
    Log::Capture log;
    // Arguments as read back below: step index 1, paused, 300 seconds for the whole step, 200
    // left, 100 started, and the minutes text. Index 1 gives the name "Step 2".
    const ValueMap map = routineWith("Morning", 3).toLiveMap(1, true, 300, 200, 100, "01:40 min.");
    EXPECT_EQ(map.keys(), (QStringList {"stepSecondsLeft", "emoji", "stepAllSeconds", "timerMinutesStr", "stepName",
                                        "routineName", "routineCurrentStep", "routineAllSteps", "isPaused",
                                        "startedSeconds"}));
    EXPECT_EQ(map.value("stepSecondsLeft").toInt(), 200);
    EXPECT_EQ(map.value("stepAllSeconds").toInt(), 300);
    EXPECT_EQ(map.value("startedSeconds").toInt(), 100);
    EXPECT_EQ(map.value("isPaused").toBool(), true);
    EXPECT_EQ(map.value("stepName").toString(), "Step 2");
    EXPECT_EQ(map.value("emoji").toString(), "🧘");
    EXPECT_EQ(map.value("timerMinutesStr").toString(), "01:40 min.");
    EXPECT_EQ(map.value("routineCurrentStep").toInt(), 1);
    EXPECT_TRUE(log.containsPrefix("toLiveMap result "));
}

TEST_F(FeedbackTest, LiveMapEdgeValues)
{
    struct Case { QString name; int steps; QString shownName; std::int64_t allSteps; };
    // An empty name shows as "Routine". routineAllSteps is one less than the step count but at
    // least 1: 1 step gives 1, 2 give 1, 5 give 4, and 0 steps give 1.
    for (const Case &c : {Case {"", 1, "Routine", 1}, Case {"Run", 2, "Run", 1}, Case {"Run", 5, "Run", 4},
                          Case {"Run", 0, "Run", 1}}) {
        // -20 seconds left is passed on purpose to check the clamp to 0.
        const ValueMap map = routineWith(c.name, c.steps).toLiveMap(0, false, 300, -20, 0, "");
        EXPECT_EQ(map.value("routineName").toString(), c.shownName);
        EXPECT_EQ(map.value("routineAllSteps").toInt(), c.allSteps) << c.steps;
        EXPECT_EQ(map.value("stepSecondsLeft").toInt(), 0); // never below 0
        if (c.steps == 0) {
            EXPECT_EQ(map.value("stepName").toString(), "");
            EXPECT_EQ(map.value("emoji").toString(), "");
        }
    }
}

TEST_F(FeedbackTest, LiveActivityChannelKeepsTheLatestPayloadForTheWidget)
{
    AppGroupStore group;
    Singleton::instance().liveActivitiesSupported = true;
    const ValueMap first {{"stepName", "A"}, {"stepSecondsLeft", 10}};
    const ValueMap second {{"stepName", "B"}, {"stepSecondsLeft", 5}};
    // create returns the id it was given when live activities are supported.
    const QString id = LiveActivity::create("1700000000000", first);
    EXPECT_EQ(id, "1700000000000");
    LiveActivity::update(id, second);
    EXPECT_EQ(devices.live.shown, (QStringList {id, id})); // one activity, replaced in place
    // The app group holds one JSON text under "liveActivity" with the id and the latest payload,
    // so the second update replaced "A" with "B".
    const auto stored = OrderedJson::parse(group.value("liveActivity").value().toStdString());
    EXPECT_EQ(stored["id"], "1700000000000");
    EXPECT_EQ(stored["payload"]["stepName"], "B");
    // Only the id made by create can be updated; any other id throws.
    EXPECT_THROW(LiveActivity::update("other", second), LiveActivityError);

    // Ending removes the shown activity and deletes the stored payload, so the widget has nothing
    // left to read.
    test::await(LiveActivity::endAll());
    EXPECT_EQ(devices.live.removed, QStringList {id});
    EXPECT_FALSE(group.value("liveActivity").has_value());
}

TEST_F(FeedbackTest, LiveActivityDoesNothingWhenUnsupported)
{
    Singleton::instance().liveActivitiesSupported = false;
    // When unsupported, create hands back an empty id and shows nothing.
    EXPECT_EQ(LiveActivity::create("1", {}), "");
    LiveActivity::update("1", {}); // no error for an unknown id either
    EXPECT_TRUE(devices.live.shown.isEmpty());
}

TEST_F(FeedbackTest, AppGroupStoreKeepsTextsAcrossInstances)
{
    // Each line uses a fresh store object on the same group name; the later write wins and another
    // group name sees nothing.
    AppGroupStore("group.test").setValue("data", "[1,2]");
    AppGroupStore("group.test").setValue("data", "[3]");
    EXPECT_EQ(AppGroupStore("group.test").value("data"), QString("[3]"));
    EXPECT_FALSE(AppGroupStore("group.other").value("data").has_value());
    AppGroupStore("group.test").remove("data");
    EXPECT_FALSE(AppGroupStore("group.test").value("data").has_value());
}

TEST_F(FeedbackTest, KeepAwakeWithoutASessionBusIsLoggedAndSkipped)
{
    // Saved so the variable can be restored; without a session bus address KeepAwake cannot reach
    // the inhibit service.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    Log::Capture log;
    // The wish to stay awake is recorded even though no inhibition could be taken.
    KeepAwake::enable(true);
    EXPECT_TRUE(KeepAwake::isEnabled());
    EXPECT_FALSE(KeepAwake::isInhibiting());
    KeepAwake::enable(false);
    EXPECT_FALSE(KeepAwake::isEnabled());
    // Restored only if it was set before, so an unset variable stays unset for later tests.
    if (!saved.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

// The real Qt Multimedia player decodes the bundled mp3 without a sound server.
TEST_F(FeedbackTest, BundledSoundsDecodeWithTheMediaBackend)
{
    // An empty factory makes create build the real media player instead of the recording fake.
    AudioPlayer::setFactory({});
    for (const QString &asset : {SoundService::kKachingAsset, SoundService::kFluteAsset, SoundService::kMusicAsset}) {
        auto player = AudioPlayer::create();
        QStringList errors;
        QObject::connect(player.get(), &AudioPlayer::errorOccurred, [&](const QString &e) { errors << e; });
        EXPECT_EQ(player->load(asset), "");
        // Loading is asynchronous: waits up to 5000 ms for the player to report ready or an error,
        // whichever comes first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->isReady() || !errors.isEmpty(); }, 5000));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(", ").toStdString();
    }
    // A missing asset fails at load time with a non-empty error text.
    EXPECT_FALSE(AudioPlayer::create()->load("assets/sounds/missing.mp3").isEmpty());
}
