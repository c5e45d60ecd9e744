#pragma once

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace dayloom {

// Short sounds of a run: one player per asset, created on first use and shared
// by the whole application. Failures are logged and leave the sound silent.
class SoundService {
public:
    static constexpr double kVolume = 0.7;
    static const QString kKachingAsset; // "assets/sounds/kaching.mp3"
    static const QString kFluteAsset;   // "assets/sounds/flute.mp3"
    static const QString kMusicAsset;   // "assets/music/emptyfood.mp3"

    // Start-up: every player without looping, its asset loaded, volume 0.7, and
    // paused whenever it completes. Errors: "Failed to load the audio: " + error.
    static void initialize();
    // Only when Singleton.playKachingAfterStep is on.
    static void playKaching();
    // The sound at the end of a step's planned time.
    static void playFlute();
    // Drops the players (tests).
    static void reset();
};

// Spoken reminders: a fresh text-to-speech engine per phrase, language "en".
class SpeechService {
public:
    static void speak(const QString &text);
    static void reset(); // drops the last engine (tests)
};

// The system audio session for playback that mixes with other audio.
//
// On the desktop there is no session object: the app's streams already mix with
// every other stream, and nothing can duck other applications. What remains of
// the phone settings is the stream's role: usage "media" with content
// "sonification" becomes the PulseAudio / PipeWire stream property
// media.role=music (PULSE_PROP, read when the sound server connection is made),
// so the sound server's role policies treat Dayloom as music. A PULSE_PROP the
// user set is left alone.
class AudioSessionService {
public:
    struct Configuration {
        QString category = QStringLiteral("playback");
        bool mixWithOthers = true;
        QString contentType = QStringLiteral("sonification");
        QString usage = QStringLiteral("media");
        QString focus = QStringLiteral("gainTransientMayDuck");
        QString desktopRole = QStringLiteral("music");
    };
    static QCoro::Task<void> configureNormal();
    // How often configureNormal ran (tests and diagnostics).
    static int configureCount();
    static Configuration configuration() { return {}; }
};

} // namespace dayloom
