#pragma once

#include <QColor>
#include <QList>

// The five-step completion colour scale: index 0 (nothing done) to 4 (all done).
namespace dayloom::Utils {

// Index into the fill colours for completed of scheduled routines.
int completionsToColorIndex(int completed, int scheduled);
// Index into the text colours, drawn on a fill of the same ratio.
int completionsToTextColorIndex(int completed, int scheduled);

// Primary at 10 %, 50 %, 80 %, primary, then tertiary (secondary when the theme
// has no valid tertiary colour).
QList<QColor> completionIntensityColors(const QColor &primary, const QColor &secondary, const QColor &tertiary);
// Black at 20 %, 40 %, 60 %, white at 50 %, white.
const QList<QColor> &textColorIntensities();

QColor completionsToColor(const QList<QColor> &intensities, int completed, int scheduled);
QColor completionsToTextColor(int completed, int scheduled);

} // namespace dayloom::Utils
