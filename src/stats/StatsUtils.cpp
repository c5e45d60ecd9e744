/*
 * Exposes the completion colour scale to QML, building it on each call from the theme's primary,
 * secondary and tertiary colours and leaving the colour choice to the shared Utils helpers.
 */
#include "StatsUtils.h"

#include "CompletionColors.h"

namespace dayloom {

QList<QColor> StatsUtils::intensityColors(const Theme &theme)
{
    return Utils::completionIntensityColors(theme.primary, theme.secondary, theme.tertiary);
}

QVariantList StatsUtils::completionIntensityColors(const Theme &theme) const
{
    QVariantList out;
    // QML receives each colour as a variant.
    for (const QColor &c : intensityColors(theme))
        out.push_back(c);
    return out;
}

QColor StatsUtils::completionsToColor(const Theme &theme, int completed, int scheduled) const
{
    return Utils::completionsToColor(intensityColors(theme), completed, scheduled);
}

QColor StatsUtils::completionsToTextColor(int completed, int scheduled) const
{
    return Utils::completionsToTextColor(completed, scheduled);
}

} // namespace dayloom
