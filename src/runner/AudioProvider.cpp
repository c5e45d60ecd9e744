/*
 * Holds one background-music provider for the process in a function-local static pointer, created
 * by instance() and deleted by resetInstance(). The player is created lazily on the first player()
 * call, and its errors are logged. initialize loads and configures the track, and play and stop
 * only resume or pause it. play and stop set isPlaying_ before the audio calls and emit
 * isPlayingChanged after them, even when those calls throw.
 */
#include "AudioProvider.h"

#include "Feedback.h"

#include "core/Log.h"
#include "platform/AudioPlayer.h"

namespace dayloom {

namespace {
// Returns a reference to the pointer, so instance() and resetInstance() read and replace the same
// static variable.
AudioProvider *&slot()
{
    static AudioProvider *p = nullptr;
    return p;
}
const QString kLoadFailed = QStringLiteral("Failed to load the audio: ");
} // namespace

AudioProvider::AudioProvider() = default;
AudioProvider::~AudioProvider() = default;

AudioProvider &AudioProvider::instance()
{
    if (!slot())
        slot() = new AudioProvider();
    return *slot();
}

void AudioProvider::resetInstance()
{
    delete slot();
    // Cleared after the delete so that the next instance() call builds a new provider.
    slot() = nullptr;
}

AudioPlayer &AudioProvider::player()
{
    if (!player_) {
        player_ = AudioPlayer::create();
        // The player is created and connected only once; later calls reuse it.
        connect(player_.get(), &AudioPlayer::errorOccurred, this,
                [](const QString &e) { Log::print(kLoadFailed + e); });
    }
    return *player_;
}

void AudioProvider::initialize()
{
    try {
        AudioPlayer &p = player();
        // An already loaded player keeps its volume, position and looping, so calling initialize
        // again does not restart the track.
        if (p.isReady())
            return;
        // load reports failure through a non-empty string. On failure the setup below is skipped
        // and the player stays unconfigured.
        const QString error = p.load(SoundService::kMusicAsset);
        if (!error.isEmpty()) {
            Log::print(kLoadFailed + error);
            return;
        }
        p.setVolume(kVolume);
        p.seek(kStartMs);
        p.setLooping(true);
    } catch (const std::exception &e) {
        Log::print(kLoadFailed + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> AudioProvider::play()
{
    // Set before suspending, so isPlaying reads true while the audio session is being configured.
    // The change signal only fires after the coroutine resumes.
    isPlaying_ = true;
    try {
        co_await AudioSessionService::configureNormal();
        player().play();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    emit isPlayingChanged();
}

void AudioProvider::stop()
{
    // Cleared immediately and synchronously, unlike play, so the flag never waits for the session
    // call.
    isPlaying_ = false;
    try {
        AudioSessionService::configureNormal(); // not awaited
        player().pause();
    } catch (const std::exception &e) {
        Log::print(QString::fromUtf8(e.what()));
    }
    emit isPlayingChanged();
}

} // namespace dayloom
