/*
 * Paints a row of chart slices. Setting slices, setting colours or resizing schedules a repaint,
 * and paint clips everything to one rounded outline from the first slice's left gap to the last
 * slice's right gap. Slices at least two pixels wide are drawn as separate rounded bars placed by
 * sliceRect; narrower ones are drawn as a one-pixel-high image scaled over that outline.
 */
#include "SliceRow.h"

#include "CompletionColors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace dayloom {

namespace {

// A rectangle with its own radius on the left and on the right side.
QPainterPath roundedBar(const QRectF &r, double left, double right)
{
    // Each radius is clamped to half the shorter side so opposite arcs cannot overlap; e.g. a 3 by
    // 20 bar keeps a radius of at most 1.5.
    left = std::clamp(left, 0.0, std::min(r.width(), r.height()) / 2);
    right = std::clamp(right, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath p;
    // Traced clockwise from the top edge, each corner a quarter arc sized by its own side's
    // radius.
    p.moveTo(r.left() + left, r.top());
    p.lineTo(r.right() - right, r.top());
    p.arcTo(QRectF(r.right() - 2 * right, r.top(), 2 * right, 2 * right), 90, -90);
    p.lineTo(r.right(), r.bottom() - right);
    p.arcTo(QRectF(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right), 0, -90);
    p.lineTo(r.left() + left, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left), 270, -90);
    p.lineTo(r.left(), r.top() + left);
    p.arcTo(QRectF(r.left(), r.top(), 2 * left, 2 * left), 180, -90);
    p.closeSubpath();
    return p;
}

} // namespace

SliceRow::SliceRow(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void SliceRow::setSlices(const QVariantList &slices)
{
    slices_ = slices;
    emit slicesChanged();
    update();
}

void SliceRow::setColors(const QVariantList &colors)
{
    colors_ = colors;
    // The colours are converted once here, so paint reads QColor values directly.
    palette_.clear();
    for (const QVariant &c : colors)
        palette_.push_back(c.value<QColor>());
    emit colorsChanged();
    update();
}

QRectF SliceRow::sliceRect(int index) const
{
    const int n = static_cast<int>(slices_.size());
    if (index < 0 || index >= n)
        return {};
    // Each slice gets an equal slot and loses its gap on both sides; e.g. width 280 with 7 slices
    // gives 40-wide slots, and gap 2 leaves a 36-wide fill at x = 2 + 40 * index.
    const double slot = width() / n;
    const double gap = slices_[index].toMap().value(QStringLiteral("gap")).toDouble();
    return QRectF(index * slot + gap, 0, std::max(slot - 2 * gap, 0.0), height());
}

void SliceRow::paint(QPainter *painter)
{
    const int n = static_cast<int>(slices_.size());
    // With fewer than five colours a scale index could fall outside the palette, so nothing is
    // drawn.
    if (n == 0 || palette_.size() < 5 || width() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QVariantMap first = slices_.front().toMap();
    const QVariantMap last = slices_.back().toMap();
    const QRectF outline(first.value("gap").toDouble(), 0,
                         width() - first.value("gap").toDouble() - last.value("gap").toDouble(), height());
    painter->setClipPath(roundedBar(outline, first.value("leftRadius").toDouble(), last.value("rightRadius").toDouble()));
    const auto colorOf = [this](const QVariantMap &s) {
        return Utils::completionsToColor(palette_, s.value("completed").toInt(), s.value("scheduled").toInt());
    };
    if (sliceRect(0).width() < 2) {
        // Hairline slices: one pixel per day, stretched smoothly over the row, so
        // neighbouring translucent days neither overlap nor leave seams.
        QImage strip(n, 1, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < n; ++i)
            strip.setPixelColor(i, 0, colorOf(slices_[i].toMap()));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(outline, strip);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const QVariantMap s = slices_[i].toMap();
        painter->setBrush(colorOf(s));
        painter->drawPath(roundedBar(sliceRect(i), s.value("leftRadius").toDouble(), s.value("rightRadius").toDouble()));
    }
}

} // namespace dayloom
