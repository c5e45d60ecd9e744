#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dayloom {

// One text style of a theme.
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QString family MEMBER family)
    Q_PROPERTY(int size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
public:
    QString family;
    int size = 14;
    int weight = 400;
    QColor color;
    double letterSpacing = 0;
    bool operator==(const TextStyle &) const = default;
};

// A complete theme: colour roles and text styles.
class Theme {
    Q_GADGET
    QML_VALUE_TYPE(theme)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor onBackground MEMBER onBackground)
    Q_PROPERTY(QColor shadow MEMBER shadow)
    Q_PROPERTY(QColor hover MEMBER hover)
    Q_PROPERTY(QString fontFamily MEMBER fontFamily)
    Q_PROPERTY(QString monoFamily MEMBER monoFamily)
    Q_PROPERTY(dayloom::TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(dayloom::TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(dayloom::TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(dayloom::TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(dayloom::TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(dayloom::TextStyle labelMedium MEMBER labelMedium)
public:
    int id = 0;
    bool dark = false;
    QColor primary, secondary, tertiary, onPrimary, onSecondary, error, onError, surface, onSurface,
        background, onBackground, shadow, hover;
    QString fontFamily = QStringLiteral("Nunito");
    QString monoFamily = QStringLiteral("PT Mono");
    TextStyle headlineLarge, headlineMedium, titleMedium, bodyLarge, labelLarge, labelMedium;

    bool operator==(const Theme &) const = default;
    // The theme part-way (t in [0, 1]) from a to b: colours blend, the rest is b's.
    static Theme lerp(const Theme &a, const Theme &b, double t);
};

struct ThemeColors {
    QColor primary, secondary, tertiary;
};

// The shared base themes and input style.
struct Constants {
    static Theme lightTheme(const ThemeColors &colors = {});
    static Theme darkTheme(const ThemeColors &colors = {});
    // Text inputs: filled, no outline, corner radius 10, padding 20 on each side.
    static constexpr int textFieldRadius = 10;
    static constexpr int textFieldPadding = 20;
};

struct ThemeEntry {
    int id;
    QString name;
    bool dark;
    ThemeColors colors;
    QString folder;
    bool offered;
};

struct AppThemes {
    static const QList<ThemeEntry> &entries();
    // Every theme of the table, keyed by id.
    static QList<Theme> collection();
    // The theme for an id; ids outside the table give the light base theme.
    static Theme themeFor(int id);
    // The illustration folder followed by "/", "blue/" when the id has none.
    static QString getThemePath(int themeId);
    static QString illustration(int themeId, const QString &file);
    // The six offered colours in picker order with their light ids.
    static const QList<QPair<QString, int>> &pickerColours();
};

} // namespace dayloom
