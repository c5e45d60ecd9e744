#pragma once

#include "Theme.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace dayloom {

// Owns the current theme id for the process and remembers it in the device
// preferences under "selectedThemeId". Colour changes blend over 200 ms.
class ThemeSwitcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int currentId READ currentId NOTIFY themeChanged)
    // The picker colour (its light theme's id) of the current theme, light or dark.
    Q_PROPERTY(int markedColour READ markedColour NOTIFY themeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(dayloom::Theme theme READ theme NOTIFY displayedThemeChanged)
    Q_PROPERTY(QString themePath READ themePath NOTIFY themeChanged)
public:
    static constexpr int kAnimationMs = 200;
    static const QString kPreferenceKey;
    // The saved light/dark mode ("light" or "dark"), written with every choice.
    static const QString kModeKey;

    // Starts at defaultId, then switches to the stored id when one can be read.
    // (Not default-constructible, so that QML uses create() and shares this instance.)
    explicit ThemeSwitcher(int defaultId, QObject *parent = nullptr);
    // The default id the app root picks: 6 for a saved dark mode, else 0.
    static int defaultIdFor(bool savedModeDark) { return savedModeDark ? 6 : 0; }
    // The light/dark mode saved on this device.
    static bool savedModeIsDark();

    int currentId() const { return currentId_; }
    bool isDark() const { return target_.dark; }
    // The theme as displayed (part-way through a change while it animates).
    Theme theme() const { return displayed_; }
    // The theme being changed to.
    Theme targetTheme() const { return target_; }
    QString themePath() const { return AppThemes::getThemePath(currentId_); }

    Q_INVOKABLE void setTheme(int id);
    // Dark-mode switch: on -> current id + 6, off -> current id - 6.
    Q_INVOKABLE void setDarkMode(bool on);
    // A picker colour tapped: its light id, or the dark twin when a dark theme is shown.
    Q_INVOKABLE int pickColour(int lightId);
    int markedColour() const { return currentId_ >= 6 ? currentId_ - 6 : currentId_; }
    Q_INVOKABLE QString illustration(const QString &file) const { return AppThemes::illustration(currentId_, file); }
    Q_INVOKABLE dayloom::Theme themeOf(int id) const { return AppThemes::themeFor(id); }
    Q_INVOKABLE QString colourName(int lightId) const;
    Q_INVOKABLE QVariantList pickerColours() const;

    // The process-wide switcher that QML sees; the app root installs it.
    static ThemeSwitcher *current();
    static void setCurrent(ThemeSwitcher *s);
    static ThemeSwitcher *create(QQmlEngine *, QJSEngine *);

signals:
    void themeChanged();
    void displayedThemeChanged();

private:
    void apply(int id, bool animate);

    int currentId_ = 0;
    Theme from_, target_, displayed_;
    QVariantAnimation animation_;
};

} // namespace dayloom
