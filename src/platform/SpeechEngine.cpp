/*
 * Creates speech engines: one built on Qt TextToSpeech by default, otherwise whatever an installed
 * factory makes. The default engine turns Qt's state changes into finished() and failed().
 */
#include "SpeechEngine.h"

#include <QLocale>
#include <QTextToSpeech>

namespace dayloom {

namespace {

bool sameLanguage(const QLocale &locale, const QString &language)
{
    // Matches a locale named exactly as the language or starting with it and '_', e.g. "en"
    // matches "en" and "en_GB" but not "eng".
    return locale.name() == language || locale.name().startsWith(language + QLatin1Char('_'));
}

class QtSpeechEngine : public SpeechEngine {
public:
    QtSpeechEngine()
    {
        // Ready can arrive before anything is spoken, so finished() waits until a Speaking state
        // has been seen; spoke_ stays set afterwards.
        connect(&tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Speaking)
                spoke_ = true;
            else if (s == QTextToSpeech::Ready && spoke_)
                emit finished();
            else if (s == QTextToSpeech::Error)
                emit failed(tts_.errorString());
        });
    }
    bool hasLanguage(const QString &language) const override
    {
        const auto locales = tts_.availableLocales();
        return std::any_of(locales.begin(), locales.end(),
                           [&](const QLocale &l) { return sameLanguage(l, language); });
    }
    bool selectLanguage(const QString &language) override
    {
        // The first matching locale, in the order the engine lists them, is the one chosen.
        for (const QLocale &l : tts_.availableLocales()) {
            if (sameLanguage(l, language)) {
                tts_.setLocale(l);
                return true;
            }
        }
        return false;
    }
    void say(const QString &text) override { tts_.say(text); }

private:
    QTextToSpeech tts_;
    bool spoke_ = false;
};

SpeechEngine::Factory &factory()
{
    static SpeechEngine::Factory f;
    return f;
}

} // namespace

std::unique_ptr<SpeechEngine> SpeechEngine::create()
{
    // An empty factory means none is installed, so setFactory with an empty function brings back
    // the Qt engine.
    if (factory())
        return factory()();
    return std::make_unique<QtSpeechEngine>();
}

void SpeechEngine::setFactory(Factory f) { factory() = std::move(f); }

} // namespace dayloom
