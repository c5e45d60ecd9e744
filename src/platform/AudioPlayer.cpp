/*
 * Supplies the default AudioPlayer, a QMediaPlayer wired to its own QAudioOutput, together with a
 * process-wide factory that can replace it. create asks the installed factory first. load turns a
 * bundled Qt resource into a local file through assetFile and only then gives its URL to the
 * player. The player's status and error signals are forwarded as completed and errorOccurred.
 */
#include "AudioPlayer.h"

#include "core/Paths.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace dayloom {

namespace {

// Qt Multimedia (GStreamer on the desktop): a QMediaPlayer with its own output.
class MediaAudioPlayer : public AudioPlayer {
public:
    MediaAudioPlayer()
    {
        player_.setAudioOutput(&output_);
        // Only the EndOfMedia status becomes completed(); every other status change is ignored.
        connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                emit completed();
        });
        connect(&player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString &text) { emit errorOccurred(text); });
    }

    QString load(const QString &asset) override
    {
        const QString file = assetFile(asset);
        if (file.isEmpty())
            return QStringLiteral("missing asset ") + asset;
        player_.setSource(QUrl::fromLocalFile(file));
        return {};
    }
    bool isReady() const override
    {
        // A source that is still loading already counts as ready. Only an empty source, NoMedia or
        // InvalidMedia answers false.
        const auto s = player_.mediaStatus();
        return !player_.source().isEmpty() && s != QMediaPlayer::InvalidMedia && s != QMediaPlayer::NoMedia;
    }
    void setVolume(double volume) override { output_.setVolume(float(volume)); }
    // setLoops takes a count: Infinite repeats the track, and 1 plays it once.
    void setLooping(bool looping) override { player_.setLoops(looping ? QMediaPlayer::Infinite : 1); }
    void seek(qint64 ms) override { player_.setPosition(ms); }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
};

// A function-local static, built on first use and shared by create and setFactory.
AudioPlayer::Factory &factory()
{
    static AudioPlayer::Factory f;
    return f;
}

} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create()
{
    // An empty std::function tests false, so after setFactory({}) every create builds a
    // MediaAudioPlayer again.
    if (factory())
        return factory()();
    return std::make_unique<MediaAudioPlayer>();
}

void AudioPlayer::setFactory(Factory f) { factory() = std::move(f); }

QString AudioPlayer::assetFile(const QString &asset)
{
    QFile source(QStringLiteral(":/") + asset);
    if (!source.exists())
        return {};
    const QString target = Paths::dataFile(QStringLiteral("cache/") + asset);
    const QFileInfo info(target);
    // The cached copy is reused only when its size equals the resource's size. Otherwise it is
    // removed first, because QFile::copy refuses to overwrite an existing file.
    if (info.exists() && info.size() == source.size())
        return target;
    QFile::remove(target);
    if (!source.copy(target))
        return {};
    // Leaves the copy readable and writable by its owner only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace dayloom
