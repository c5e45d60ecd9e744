/*
 * Maps a completed-of-scheduled pair onto the five-step colour scale. One shared threshold walk
 * picks the index, separate tables for fill and text move where each step begins, and the palette
 * builders supply the five colours those indices select.
 */
#include "CompletionColors.h"

namespace dayloom::Utils {

namespace {

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

// The first threshold (from index 4 down) that the ratio reaches. Without
// scheduled routines the ratio is infinite when something was completed and
// undefined (never reaching a threshold) when nothing was.
int intensityIndex(int completed, int scheduled, const double (&thresholds)[3], double lowest)
{
    const bool any = completed > 0;
    if (scheduled == 0)
        return any ? 4 : 0;
    const double x = static_cast<double>(completed) / scheduled;
    // The walk tries the highest threshold first, so with the fill table 2 of 3 (0.667) misses
    // 0.9, passes 0.66 at i = 1 and gives 3.
    for (int i = 0; i < 3; ++i)
        if (x >= thresholds[i])
            return 4 - i;
    // Below every threshold, any completion still gives step 1, so work done never looks empty;
    // e.g. 1 of 20 is 0.05, under the fill table's 0.1, yet gives 1.
    return x >= lowest || any ? 1 : 0;
}

} // namespace

int completionsToColorIndex(int completed, int scheduled)
{
    static const double thresholds[3] = {0.9, 0.66, 0.33};
    return intensityIndex(completed, scheduled, thresholds, 0.1);
}

int completionsToTextColorIndex(int completed, int scheduled)
{
    static const double thresholds[3] = {1.0, 0.8, 0.5};
    return intensityIndex(completed, scheduled, thresholds, 0.25);
}

QList<QColor> completionIntensityColors(const QColor &primary, const QColor &secondary, const QColor &tertiary)
{
    return {withAlpha(primary, 0.1), withAlpha(primary, 0.5), withAlpha(primary, 0.8), primary,
            tertiary.isValid() ? tertiary : secondary};
}

const QList<QColor> &textColorIntensities()
{
    static const QList<QColor> colors {withAlpha(Qt::black, 0.2), withAlpha(Qt::black, 0.4),
                                       withAlpha(Qt::black, 0.6), withAlpha(Qt::white, 0.5), QColor(Qt::white)};
    return colors;
}

QColor completionsToColor(const QList<QColor> &intensities, int completed, int scheduled)
{
    // QList::value returns a default-constructed, invalid QColor when the given list is shorter
    // than the chosen index.
    return intensities.value(completionsToColorIndex(completed, scheduled));
}

QColor completionsToTextColor(int completed, int scheduled)
{
    return textColorIntensities().at(completionsToTextColorIndex(completed, scheduled));
}

} // namespace dayloom::Utils
