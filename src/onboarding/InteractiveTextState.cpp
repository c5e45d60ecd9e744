/*
 * Holds the reveal state of one lesson page and computes a font size shared by its sentences.
 * setup() hides every slot and arms a one-shot timer that shows slot 0. Each tap() dims the shown
 * slot and shows the next one; once all slots are shown, a tap signals the page's end.
 */
#include "InteractiveTextState.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace dayloom {

InteractiveTextState::InteractiveTextState(QObject *parent) : QObject(parent)
{
    firstReveal_.setSingleShot(true);
    firstReveal_.setInterval(kFirstRevealMs);
    // A tap before the timer fires has already shown a slot, so the timer then does nothing.
    connect(&firstReveal_, &QTimer::timeout, this, [this] {
        if (current_ < 0 && slotCount() > 0)
            show(0);
    });
}

void InteractiveTextState::setup(int count)
{
    // A negative count gives no slots.
    opacities_ = QVariantList(std::max(0, count), 0.0);
    current_ = -1;
    emit changed();
    firstReveal_.start();
}

QVariantList InteractiveTextState::slotHeights(const QVariantList &given, int slotCount)
{
    if (given.size() == slotCount)
        return given;
    return QVariantList(slotCount, 1.0);
}

void InteractiveTextState::show(int slot)
{
    if (current_ >= 0)
        opacities_[current_] = kReadOpacity;
    opacities_[slot] = 1.0;
    current_ = slot;
    emit changed();
}

void InteractiveTextState::tap()
{
    if (current_ + 1 < slotCount()) {
        firstReveal_.stop();
        // Slot 0 appears with no revealed signal, since no slot was shown before it.
        if (current_ >= 0)
            emit revealed(current_);
        show(current_ + 1);
        return;
    }
    // Once every slot is shown, each further tap signals finished again.
    if (slotCount() > 0 || current_ >= 0)
        emit finished();
}

int InteractiveTextState::fitSentences(const QStringList &sentences, const QString &family, double slotWidth,
                                  const QVariantList &slotHeights, int maximum)
{
    // Widths are measured once at the maximum size; sharedFontSize scales them linearly for
    // smaller sizes.
    QFont font(family);
    font.setPixelSize(maximum);
    font.setWeight(QFont::Black);
    const QFontMetricsF metrics(font);
    QVariantList widths;
    for (const QString &s : sentences)
        widths << metrics.horizontalAdvance(s);
    return sharedFontSize(widths, slotWidth, slotHeights, maximum);
}

int InteractiveTextState::sharedFontSize(const QVariantList &widthsAtMaximum, double slotWidth,
                                    const QVariantList &slotHeights, int maximum)
{
    constexpr double kLineHeight = 1.25;
    constexpr int kMaxLines = 4;
    constexpr int kMinimum = 10;
    if (slotWidth <= 0)
        return kMinimum;
    for (int size = maximum; size > kMinimum; --size) {
        bool fits = true;
        for (qsizetype i = 0; i < widthsAtMaximum.size() && fits; ++i) {
            const double width = widthsAtMaximum[i].toDouble() * size / maximum;
            // Words do not break, so allow a little slack per line.
            const int lines = std::max(1, int(std::ceil(width / (slotWidth * 0.9))));
            const double height = i < slotHeights.size() ? slotHeights[i].toDouble() : 0;
            // Example: a width of 800 at maximum 50 in a 300-wide slot needs ceil(800 / 270) = 3
            // lines, and 3 × 50 × 1.25 = 187.5, so a slot height of 200 fits at size 50. A slot
            // with no height entry counts as 0 and never fits.
            fits = lines <= kMaxLines && lines * size * kLineHeight <= height;
        }
        if (fits)
            return size;
    }
    return kMinimum;
}

} // namespace dayloom
