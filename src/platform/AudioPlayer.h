#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace dayloom {

// One asset player of the device: load a bundled asset, volume, looping, seek,
// play and pause. Completion and errors arrive as signals. The app uses the
// Qt Multimedia implementation; tests install a factory that records requests.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    // Loads an asset by its path in the bundle ("assets/sounds/kaching.mp3").
    // Answers an error text, empty on success.
    virtual QString load(const QString &asset) = 0;
    // An asset is loaded and can be played.
    virtual bool isReady() const = 0;
    virtual void setVolume(double volume) = 0;   // 0 … 1
    virtual void setLooping(bool looping) = 0;   // the whole track, endlessly
    virtual void seek(qint64 milliseconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;

    using Factory = std::function<std::unique_ptr<AudioPlayer>()>;
    // A new player from the installed factory (Qt Multimedia by default).
    static std::unique_ptr<AudioPlayer> create();
    // Installs a factory; an empty one restores the default.
    static void setFactory(Factory factory);

    // A bundled asset as a file on disk (media backends stream from files):
    // copied once into the data folder's cache. Empty when the bundle lacks it.
    static QString assetFile(const QString &asset);

signals:
    // The track played to its end (not emitted while looping).
    void completed();
    void errorOccurred(const QString &error);
};

} // namespace dayloom
