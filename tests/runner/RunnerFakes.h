/*
 * Fakes for the audio player, speech engine and live-activity presenter. Each fake writes what it
 * is asked to do into a plain log struct that it holds by reference. RecordingDevices owns the
 * three logs and installs factories and a presenter that point at them, so every fake made while
 * it lives depends on those logs staying in place. Tests read the logs afterwards, and they can
 * preset fields such as failLoad, failOnSay and languages to steer the fakes before a run.
 */
#pragma once

// Recording stand-ins for the device layers of a run (no sound server, speech
// engine or notification daemon in tests) and for the services a run calls.

#include "platform/AudioPlayer.h"
#include "platform/LiveActivityCenter.h"
#include "platform/SpeechEngine.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace dayloom::test {

// Every request to every player, as "<asset or #n>:<call>" lines.
struct AudioLog {
    QStringList calls;
    QString failLoad;  // an asset whose load fails
    // Counts players ever constructed. Each player's starting name "#n" takes the count before the
    // increment, so the first player logs as "#0" until it loads an asset.
    int created = 0;
};

class RecordingAudioPlayer : public AudioPlayer {
public:
    // The name changes from "#n" to the last path segment of the loaded asset, so loading
    // "sounds/flute.mp3" logs as "flute.mp3:load".
    explicit RecordingAudioPlayer(AudioLog &log) : log_(log), name_(QStringLiteral("#%1").arg(log.created++)) {}
    QString load(const QString &asset) override
    {
        name_ = asset.section(QLatin1Char('/'), -1);
        log_.calls << name_ + QStringLiteral(":load");
        // The load is logged and the player renamed before this check, so a failed load still
        // shows up in `calls`. The emptiness test is needed because every asset ends with an empty
        // string. On failure ready_ stays false and the error text is returned; on success an
        // empty string is returned.
        if (asset.endsWith(log_.failLoad) && !log_.failLoad.isEmpty())
            return QStringLiteral("cannot decode");
        ready_ = true;
        return {};
    }
    bool isReady() const override { return ready_; }
    void setVolume(double v) override { log_.calls << name_ + QStringLiteral(":volume ") + QString::number(v); }
    void setLooping(bool l) override { log_.calls << name_ + (l ? QStringLiteral(":loop") : QStringLiteral(":once")); }
    void seek(qint64 ms) override { log_.calls << name_ + QStringLiteral(":seek ") + QString::number(ms); }
    void play() override { log_.calls << name_ + QStringLiteral(":play"); }
    void pause() override { log_.calls << name_ + QStringLiteral(":pause"); }
    // Lets a test simulate the end of playback by emitting completed() on this player.
    void finish() { emit completed(); }

private:
    AudioLog &log_;
    QString name_;
    bool ready_ = false;
};

struct SpeechLog {
    QStringList languages {QStringLiteral("en")};
    QStringList said;
    QString selected;
    bool failOnSay = false;
    int engines = 0;
};

class RecordingSpeechEngine : public SpeechEngine {
public:
    explicit RecordingSpeechEngine(SpeechLog &log) : log_(log) { ++log_.engines; }
    bool hasLanguage(const QString &l) const override { return log_.languages.contains(l); }
    bool selectLanguage(const QString &l) override
    {
        // The requested language is recorded even when it is unsupported; the return value reports
        // whether `languages` contains it.
        log_.selected = l;
        return hasLanguage(l);
    }
    void say(const QString &text) override
    {
        // The text is logged before any failure, so `said` also lists utterances that emitted
        // failed().
        log_.said << text;
        if (log_.failOnSay)
            emit failed(QStringLiteral("no audio device"));
    }

private:
    SpeechLog &log_;
};

struct LiveLog {
    QStringList shown;   // ids, one per show
    QStringList removed;
    std::vector<ValueMap> payloads;
};

class RecordingLivePresenter : public LiveActivityPresenter {
public:
    explicit RecordingLivePresenter(LiveLog &log) : log_(log) {}
    void show(const QString &id, const ValueMap &payload) override
    {
        log_.shown << id;
        log_.payloads.push_back(payload);
    }
    void remove(const QString &id) override { log_.removed << id; }

private:
    LiveLog &log_;
};

// Installs the recording devices for the life of the object.
class RecordingDevices {
public:
    RecordingDevices();
    ~RecordingDevices();
    AudioLog audio;
    SpeechLog speech;
    LiveLog live;
    // One raw pointer per player made by the installed factory, in creation order.
    std::vector<RecordingAudioPlayer *> players;
};

} // namespace dayloom::test
