#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// Paints a completion chart's slices side by side in equal widths: each slice
// a rounded bar in its intensity colour, with its own left and right corner
// radius and side gap. Slices narrower than their corners (the 365-day chart)
// are clipped to the row's rounded outline instead.
class SliceRow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // {completed, scheduled, leftRadius, rightRadius, gap}, oldest first.
    Q_PROPERTY(QVariantList slices READ slices WRITE setSlices NOTIFY slicesChanged)
    // The five intensity colours.
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)
public:
    explicit SliceRow(QQuickItem *parent = nullptr);

    QVariantList slices() const { return slices_; }
    void setSlices(const QVariantList &slices);
    QVariantList colors() const { return colors_; }
    void setColors(const QVariantList &colors);

    // The fill rectangle of slice i in a row of this width.
    Q_INVOKABLE QRectF sliceRect(int index) const;
    void paint(QPainter *painter) override;

signals:
    void slicesChanged();
    void colorsChanged();

private:
    QVariantList slices_;
    QVariantList colors_;
    QList<QColor> palette_;
};

} // namespace dayloom
