/*
 * Installs the recording fakes for the object's lifetime. The constructor and destructor both
 * reset the sound service, speech service and audio provider. The player factory, speech-engine
 * factory and live-activity presenter write into this object's logs while it lives.
 */
#include "RunnerFakes.h"

#include "runner/AudioProvider.h"
#include "runner/Feedback.h"

namespace dayloom::test {

RecordingDevices::RecordingDevices()
{
    SoundService::reset();
    SpeechService::reset();
    AudioProvider::resetInstance();
    // The caller gets ownership of each new player, and `players` keeps a raw pointer to it so a
    // test can reach that player later, for example to call finish().
    AudioPlayer::setFactory([this] {
        auto p = std::make_unique<RecordingAudioPlayer>(audio);
        players.push_back(p.get());
        return p;
    });
    SpeechEngine::setFactory([this] { return std::make_unique<RecordingSpeechEngine>(speech); });
    LiveActivityCenter::setPresenter(std::make_unique<RecordingLivePresenter>(live));
}

RecordingDevices::~RecordingDevices()
{
    // Open activities are ended while the recording presenter is still installed, before the
    // presenter is cleared.
    LiveActivityCenter::endAll();
    SoundService::reset();
    SpeechService::reset();
    AudioProvider::resetInstance();
    AudioPlayer::setFactory({});
    SpeechEngine::setFactory({});
    LiveActivityCenter::setPresenter(nullptr);
}

} // namespace dayloom::test
