#include "TintedImageProvider.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <future>
#include <mutex>
#include <optional>

namespace dayloom {

namespace {
std::mutex g_preparedMutex;
QHash<QString, std::shared_future<QImage>> g_prepared;

QString preparedKey(const QString &id, const QSize &size)
{
    return id + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

QSize targetSize(const QSize &requestedSize)
{
    return requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);
}
} // namespace

void TintedImageProvider::prepare(const QString &id, const QSize &size)
{
    const QSize target = targetSize(size);
    std::lock_guard lock(g_preparedMutex);
    const QString key = preparedKey(id, target);
    if (!g_prepared.contains(key))
        g_prepared.insert(key, std::async(std::launch::async, [id, target] { return render(id, target); }).share());
}

QImage TintedImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize target = targetSize(requestedSize);
    if (size)
        *size = target;
    std::optional<std::shared_future<QImage>> prepared;
    {
        std::lock_guard lock(g_preparedMutex);
        if (!g_prepared.isEmpty())
            if (auto it = g_prepared.find(preparedKey(id, target)); it != g_prepared.end()) {
                prepared = *it;
                g_prepared.erase(it);
            }
    }
    return prepared ? prepared->get() : render(id, target);
}

QImage TintedImageProvider::render(const QString &id, const QSize &target)
{
    const qsizetype q = id.lastIndexOf(QLatin1Char('?'));
    const QString path = QStringLiteral(":/") + (q < 0 ? id : id.left(q));
    const std::optional<QColor> colour =
        q < 0 ? std::nullopt : std::optional(QColor(QStringLiteral("#") + id.mid(q + 1)));

    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(path);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(target)));
    } else {
        p.drawImage(QRect(QPoint(0, 0), target), QImage(path));
    }
    if (colour) {
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), *colour);
    }
    p.end();
    return image;
}

} // namespace dayloom
