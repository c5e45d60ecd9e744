/*
 * Builds Theme values for the app. baseTheme fills every colour role and text style for light or
 * dark, and only three colours can be overridden per theme. A static table lists fourteen entries
 * whose ids 0–5 are light, 6–11 are the dark versions of the same colours, and 12 and 13 are
 * marked not offered. themeFor, collection, the illustration paths and the picker order all read
 * that table. Theme::lerp blends two themes' colours for animated switches.
 */
#include "Theme.h"

namespace dayloom {

namespace {

// The alpha is replaced outright. For example, an opacity of 0.4 gives an alpha of 0.4 whatever
// the string held.
QColor rgb(const char *hex, double opacity = 1.0)
{
    QColor c(QString::fromLatin1(hex));
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The colour is taken by value, so the caller's colour keeps its alpha.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

TextStyle style(const QString &family, int size, int weight, QColor color)
{
    TextStyle s;
    s.family = family;
    s.size = size;
    s.weight = weight;
    s.color = color;
    return s;
}

// The platform's red accent.
const QColor kRedAccent = rgb("#FF5252");

// Each of the three colours falls back to defaults when invalid, so an empty ThemeColors gives the
// plain base. The id set here (0 or 6) is overwritten by themeFor.
Theme baseTheme(bool dark, const ThemeColors &colors, const ThemeColors &defaults)
{
    Theme t;
    t.dark = dark;
    t.id = dark ? 6 : 0;
    t.primary = colors.primary.isValid() ? colors.primary : defaults.primary;
    t.secondary = colors.secondary.isValid() ? colors.secondary : defaults.secondary;
    t.tertiary = colors.tertiary.isValid() ? colors.tertiary : defaults.tertiary;
    t.onPrimary = Qt::white;
    t.onSecondary = Qt::black;
    t.error = kRedAccent;
    // Ink is the text colour of the mode: white on dark, black on light. The on-surface,
    // on-background and most text styles derive from it.
    const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    t.onError = dark ? rgb("#171717", 0.4) : rgb("#000000", 0.4);
    t.surface = dark ? rgb("#2D2D2D") : QColor(Qt::white);
    t.onSurface = ink;
    t.background = dark ? rgb("#323232") : rgb("#F7F7F7");
    t.onBackground = ink;
    t.shadow = Qt::black;
    t.hover = dark ? rgb("#FFFFFF", 0.08) : rgb("#000000", 0.04);
    // The family comes from the Theme's member default, so the text styles follow fontFamily while
    // labelMedium uses monoFamily.
    const QString f = t.fontFamily;
    t.headlineLarge = style(f, 42, 900, ink);
    t.headlineMedium = style(f, 24, 800, ink);
    t.titleMedium = style(f, 20, 800, withOpacity(ink, 0.6));
    t.bodyLarge = style(f, 18, 700, dark ? rgb("#E8E8E8") : rgb("#6D6D6D"));
    t.labelLarge = style(f, 17, 900, Qt::white);
    t.labelMedium = style(t.monoFamily, 17, 900, withOpacity(ink, 0.4));
    return t;
}

// Linear blend per channel, alpha included. t = 0 gives a and t = 1 gives b; for example, black to
// white at t = 0.5 gives 0.5 in each colour channel.
QColor blend(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

Theme Constants::lightTheme(const ThemeColors &colors)
{
    // These defaults apply wherever the given colours are invalid, including when no colours are
    // passed.
    return baseTheme(false, colors, {rgb("#2E76FF"), rgb("#72B3FF", 0.4), rgb("#0732C1")});
}

Theme Constants::darkTheme(const ThemeColors &colors)
{
    return baseTheme(true, colors, {rgb("#2E76FF"), rgb("#AFD4FF"), rgb("#000060")});
}

// t >= 1 returns b unchanged, so an animation's last frame compares equal to its target.
Theme Theme::lerp(const Theme &a, const Theme &b, double t)
{
    if (t >= 1.0)
        return b;
    // Starting from b means id, dark, fonts, sizes, weights, letter spacing and shadow are already
    // b's from the first frame; only the colours below move.
    Theme out = b;
    out.primary = blend(a.primary, b.primary, t);
    out.secondary = blend(a.secondary, b.secondary, t);
    out.tertiary = blend(a.tertiary, b.tertiary, t);
    out.onPrimary = blend(a.onPrimary, b.onPrimary, t);
    out.onSecondary = blend(a.onSecondary, b.onSecondary, t);
    out.error = blend(a.error, b.error, t);
    out.onError = blend(a.onError, b.onError, t);
    out.surface = blend(a.surface, b.surface, t);
    out.onSurface = blend(a.onSurface, b.onSurface, t);
    out.background = blend(a.background, b.background, t);
    out.onBackground = blend(a.onBackground, b.onBackground, t);
    out.hover = blend(a.hover, b.hover, t);
    // Each triple points at one text style in a, b and out; only its colour is blended.
    for (auto [sa, sb, so] : {std::tuple {&a.headlineLarge, &b.headlineLarge, &out.headlineLarge},
                              std::tuple {&a.headlineMedium, &b.headlineMedium, &out.headlineMedium},
                              std::tuple {&a.titleMedium, &b.titleMedium, &out.titleMedium},
                              std::tuple {&a.bodyLarge, &b.bodyLarge, &out.bodyLarge},
                              std::tuple {&a.labelLarge, &b.labelLarge, &out.labelLarge},
                              std::tuple {&a.labelMedium, &b.labelMedium, &out.labelMedium}})
        so->color = blend(sa->color, sb->color, t);
    return out;
}

const QList<ThemeEntry> &AppThemes::entries()
{
    // A function-local static is built once on first use. Entry 12 uses the "blue" folder and
    // entry 13 has none.
    static const QList<ThemeEntry> table = {
        {0, QStringLiteral("Blue"), false, {rgb("#2E76FF"), rgb("#72B3FF", 0.4), rgb("#0732C1")}, QStringLiteral("blue"), true},
        {1, QStringLiteral("Green"), false, {rgb("#519872"), rgb("#C3CBBB"), rgb("#3B5249")}, QStringLiteral("green"), true},
        {2, QStringLiteral("Turquoise"), false, {rgb("#26D8C1"), rgb("#AADDD7"), rgb("#136C60")}, QStringLiteral("turquoise"), true},
        {3, QStringLiteral("Pink"), false, {rgb("#F988AA"), rgb("#F3DEE5"), rgb("#83203D")}, QStringLiteral("pink"), true},
        {4, QStringLiteral("Indigo"), false, {rgb("#3F51B5"), rgb("#BEC3DF"), rgb("#1A237E")}, QStringLiteral("indigo"), true},
        {5, QStringLiteral("Purple"), false, {rgb("#9984D4"), rgb("#CAC2DC"), rgb("#372551")}, QStringLiteral("purple"), true},
        {6, QStringLiteral("Blue"), true, {rgb("#2E76FF"), rgb("#AFD4FF"), rgb("#000060")}, QStringLiteral("blue"), true},
        {7, QStringLiteral("Green"), true, {rgb("#519872"), rgb("#C3CBBB"), rgb("#2C533E")}, QStringLiteral("green"), true},
        {8, QStringLiteral("Turquoise"), true, {rgb("#1FBAA5"), rgb("#BED5D3"), rgb("#136C60")}, QStringLiteral("turquoise"), true},
        {9, QStringLiteral("Pink"), true, {rgb("#F988AA"), rgb("#F3DEE5"), rgb("#83203D")}, QStringLiteral("pink"), true},
        {10, QStringLiteral("Indigo"), true, {rgb("#3F51B5"), rgb("#BEC3DF"), rgb("#1A237E")}, QStringLiteral("indigo"), true},
        {11, QStringLiteral("Purple"), true, {rgb("#9984D4"), rgb("#C3B5E0"), rgb("#573D7F")}, QStringLiteral("purple"), true},
        {12, QStringLiteral("Orange"), false, {rgb("#FF9B00"), rgb("#FFCD7F", 0.4), rgb("#7F4D00")}, QStringLiteral("blue"), false},
        {13, QStringLiteral("Grey"), true, {rgb("#73798B"), rgb("#B9BCC5"), rgb("#393C45")}, QString(), false},
    };
    return table;
}

QList<Theme> AppThemes::collection()
{
    QList<Theme> out;
    // Goes through themeFor so every theme carries its own table id, in table order.
    for (const auto &e : entries())
        out << themeFor(e.id);
    return out;
}

Theme AppThemes::themeFor(int id)
{
    // Linear scan over the fourteen entries: the first match is built on the dark or light base
    // according to its flag.
    for (const auto &e : entries()) {
        if (e.id != id)
            continue;
        Theme t = e.dark ? Constants::darkTheme(e.colors) : Constants::lightTheme(e.colors);
        t.id = id;
        return t;
    }
    // An unknown id gives the light base with id 0, the same as an empty ThemeColors.
    return Constants::lightTheme();
}

QString AppThemes::getThemePath(int themeId)
{
    // An id with no matching entry or an empty folder (entry 13) falls through to "blue/".
    for (const auto &e : entries())
        if (e.id == themeId && !e.folder.isEmpty())
            return e.folder + QLatin1Char('/');
    return QStringLiteral("blue/");
}

QString AppThemes::illustration(int themeId, const QString &file)
{
    // For example, theme 1 with "a.svg" gives "qrc:/assets/illustrations/green/a.svg".
    return QStringLiteral("qrc:/assets/illustrations/") + getThemePath(themeId) + file;
}

const QList<QPair<QString, int>> &AppThemes::pickerColours()
{
    // Picker order differs from id order. Each number is a light id, so the dark twin is that id +
    // 6.
    static const QList<QPair<QString, int>> order = {
        {QStringLiteral("Blue"), 0},  {QStringLiteral("Green"), 1}, {QStringLiteral("Purple"), 5},
        {QStringLiteral("Pink"), 3},  {QStringLiteral("Indigo"), 4}, {QStringLiteral("Turquoise"), 2},
    };
    return order;
}

} // namespace dayloom
