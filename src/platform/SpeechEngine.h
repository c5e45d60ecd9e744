#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace dayloom {

// A text-to-speech engine of the device. The app uses Qt TextToSpeech (flite
// or speech-dispatcher); tests install a factory that records what was said.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override = default;

    // Whether a voice for the language ("en") is available.
    virtual bool hasLanguage(const QString &language) const = 0;
    // Selects a voice of the language; false when none.
    virtual bool selectLanguage(const QString &language) = 0;
    virtual void say(const QString &text) = 0;

    using Factory = std::function<std::unique_ptr<SpeechEngine>()>;
    static std::unique_ptr<SpeechEngine> create();
    static void setFactory(Factory factory); // an empty one restores the default

signals:
    // Speaking ended, normally or in the engine's error state (the text).
    void finished();
    void failed(const QString &error);
};

} // namespace dayloom
