#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

namespace dayloom {

class AudioPlayer;

// The background music of a run: one looping player for the whole application.
class AudioProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
public:
    static constexpr double kVolume = 0.85;
    static constexpr qint64 kStartMs = 1000;

    // The process-wide provider (made on first use).
    static AudioProvider &instance();
    // Drops the process-wide provider (tests).
    static void resetInstance();

    bool isPlaying() const { return isPlaying_; }

    // Unless the player is ready: load the music, volume 0.85, seek to 1 s, loop.
    // Errors: "Failed to load the audio: " + error.
    void initialize();
    QCoro::Task<void> play();
    void stop();

signals:
    void isPlayingChanged();

private:
    AudioProvider();
    ~AudioProvider() override;
    AudioPlayer &player();

    std::unique_ptr<AudioPlayer> player_;
    bool isPlaying_ = false;
};

} // namespace dayloom
