#include "TintedImageProvider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <optional>

namespace dayloom {

QImage TintedImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype q = id.lastIndexOf(QLatin1Char('?'));
    const QString path = QStringLiteral(":/") + (q < 0 ? id : id.left(q));
    const std::optional<QColor> colour =
        q < 0 ? std::nullopt : std::optional(QColor(QStringLiteral("#") + id.mid(q + 1)));
    const QSize target = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(48, 48);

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
    if (size)
        *size = target;
    return image;
}

} // namespace dayloom
