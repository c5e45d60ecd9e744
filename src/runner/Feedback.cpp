/*
 * Plays the run's short sounds and spoken reminders, and sets the desktop audio stream role. The
 * three players live in one function-local static, made on the first call to sounds() and again
 * after reset(). initialize prepares them once, and playToEnd calls it on demand so a sound can
 * play before start-up has run it. The last speech engine is held in another static so it outlives
 * speak. configureNormal counts its calls and otherwise only sets an environment variable.
 */
#include "Feedback.h"

#include "core/Log.h"
#include "core/Singleton.h"
#include "platform/AudioPlayer.h"
#include "platform/SpeechEngine.h"

#include <array>
#include <memory>

namespace dayloom {

const QString SoundService::kKachingAsset = QStringLiteral("assets/sounds/kaching.mp3");
const QString SoundService::kFluteAsset = QStringLiteral("assets/sounds/flute.mp3");
const QString SoundService::kMusicAsset = QStringLiteral("assets/music/emptyfood.mp3");

namespace {

const QString kLoadFailed = QStringLiteral("Failed to load the audio: ");

struct Sounds {
    std::unique_ptr<AudioPlayer> kaching, flute, music;
    bool initialized = false;
};

Sounds &sounds()
{
    static Sounds s;
    // A null kaching player means first use or a reset, so all three players are made again.
    if (!s.kaching) {
        s.kaching = AudioPlayer::create();
        s.flute = AudioPlayer::create();
        s.music = AudioPlayer::create();
    }
    return s;
}

void prepare(AudioPlayer &player, const QString &asset)
{
    player.setLooping(false);
    QObject::connect(&player, &AudioPlayer::errorOccurred, [](const QString &e) { Log::print(kLoadFailed + e); });
    // Each player pauses when it completes. playToEnd adds its one-time rewind on top of this
    // connection.
    QObject::connect(&player, &AudioPlayer::completed, &player, [p = &player] { p->pause(); });
    // A non-empty string from load is an error. It is logged, and setup continues with the volume.
    const QString error = player.load(asset);
    if (!error.isEmpty())
        Log::print(kLoadFailed + error);
    player.setVolume(SoundService::kVolume);
}

// Plays a sound to its end, then rewinds it to the start.
void playToEnd(AudioPlayer &player)
{
    if (!sounds().initialized)
        SoundService::initialize();
    try {
        // The connection handle is shared with its own lambda so the lambda can disconnect itself.
        // The rewind to 0 therefore runs once per play, after the pause connected in prepare.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(&player, &AudioPlayer::completed, &player, [p = &player, once] {
            QObject::disconnect(*once);
            p->seek(0);
        });
        player.play();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
}

std::unique_ptr<SpeechEngine> &lastEngine()
{
    static std::unique_ptr<SpeechEngine> e;
    return e;
}

int &configureCounter()
{
    static int n = 0;
    return n;
}

} // namespace

void SoundService::initialize()
{
    Sounds &s = sounds();
    if (s.initialized)
        return;
    // Set before preparing, so if an exception stops setup halfway, the later players stay
    // unprepared until reset.
    s.initialized = true;
    try {
        prepare(*s.kaching, kKachingAsset);
        prepare(*s.flute, kFluteAsset);
        prepare(*s.music, kMusicAsset);
    } catch (const std::exception &e) {
        Log::print(kLoadFailed + QString::fromUtf8(e.what()));
    }
}

void SoundService::playKaching()
{
    if (!Singleton::instance().playKachingAfterStep)
        return;
    playToEnd(*sounds().kaching);
}

void SoundService::playFlute() { playToEnd(*sounds().flute); }

void SoundService::reset()
{
    Sounds &s = sounds();
    s.kaching.reset();
    s.flute.reset();
    s.music.reset();
    s.initialized = false;
}

void SpeechService::speak(const QString &text)
{
    try {
        // A new engine per phrase; the previous one (long finished, phrases are
        // far apart) is dropped with it.
        auto &engine = lastEngine();
        engine = SpeechEngine::create();
        QObject::connect(engine.get(), &SpeechEngine::failed,
                         [](const QString &e) { Log::print(QStringLiteral("Speech failed: ") + e); });
        const QString en = QStringLiteral("en");
        // Without an English voice nothing is said and nothing is logged, but the new engine is
        // still kept.
        if (!engine->hasLanguage(en))
            return;
        Log::print(QStringLiteral("speaking tts"));
        engine->selectLanguage(en);
        engine->say(text);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Speech failed: ") + QString::fromUtf8(e.what()));
    }
}

void SpeechService::reset() { lastEngine().reset(); }

QCoro::Task<void> AudioSessionService::configureNormal()
{
    ++configureCounter();
    const Configuration c = configuration();
    // Once the variable exists, later calls only raise the counter.
    if (!qEnvironmentVariableIsSet("PULSE_PROP"))
        qputenv("PULSE_PROP", QByteArray("media.role=") + c.desktopRole.toUtf8());
    co_return;
}

int AudioSessionService::configureCount() { return configureCounter(); }

} // namespace dayloom
