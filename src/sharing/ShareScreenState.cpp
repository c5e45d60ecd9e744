/*
 * Turns the achievement card into a shared picture. share() requests a 400 × 400 capture, and the
 * capture's ready signal encodes it as PNG. finish writes the file and opens the share sheet, or
 * emits notShared. busy_ blocks new presses while a capture is pending.
 */
#include "ShareScreenState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/ShareSheet.h"

#include <QBuffer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSaveFile>
#include <algorithm>

namespace dayloom {

const QString ShareScreenState::kRouteName = QStringLiteral("Share");
const QString ShareScreenState::kFileName = QStringLiteral("accomplishment.png");

ShareScreenState::ShareScreenState(QObject *parent) : QObject(parent) {}

void ShareScreenState::setRoutineValue(const QVariant &value)
{
    if (!value.canConvert<Routine>())
        return;
    routine_ = value.value<Routine>();
    emit changed();
}

void ShareScreenState::setStreak(int streak)
{
    // Negative streaks are stored as 0.
    streak_ = std::max(0, streak);
    emit changed();
}

QString ShareScreenState::picturePath() { return Paths::documentsDir() + QLatin1Char('/') + kFileName; }

bool ShareScreenState::writePicture(const QByteArray &png)
{
    // QSaveFile writes to a temporary file and replaces the picture only on commit, so a failed
    // write leaves the earlier picture intact.
    QSaveFile file(picturePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        Log::print(QStringLiteral("could not write the picture: ") + file.errorString());
        return false;
    }
    return true;
}

void ShareScreenState::share(QQuickItem *card)
{
    if (busy_)
        return;
    // The capture is kept until the next one: it must outlive its own signal.
    grab_ = card ? card->grabToImage(QSize(kCardSize, kCardSize)) : QSharedPointer<QQuickItemGrabResult>();
    // No card, or a capture that could not start, ends at once with no bytes and so with
    // notShared.
    if (!grab_) {
        finish({});
        return;
    }
    busy_ = true;
    emit busyChanged();
    QQuickItemGrabResult *grab = grab_.data();
    // A null image leaves the bytes empty, which finish turns into notShared. busy_ is cleared
    // before finish, so the button is free again whatever the outcome.
    connect(grab, &QQuickItemGrabResult::ready, this, [this, grab] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!grab->image().isNull())
            grab->image().save(&buffer, "PNG");
        busy_ = false;
        emit busyChanged();
        finish(png);
    });
}

void ShareScreenState::finish(const QByteArray &png)
{
    if (png.isEmpty() || !writePicture(png)) {
        emit notShared();
        return;
    }
    const QString path = picturePath();
    ShareSheet::shareFiles({path});
    Analytics::capture(QStringLiteral("accomplishment_shared"), {{QStringLiteral("streak"), std::int64_t(streak_)}});
    emit shared(path);
}

} // namespace dayloom
