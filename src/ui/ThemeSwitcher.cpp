/*
 * Keeps the process-wide theme selection. apply() records the id, builds the target theme and then
 * either animates displayed_ from the frame last shown or jumps straight to it. setTheme() also
 * saves the id and the light/dark mode in Preferences. themeChanged marks a new id or target, and
 * displayedThemeChanged marks every shown frame. create() gives QML the installed instance, or
 * builds one from the saved mode.
 */
#include "ThemeSwitcher.h"

#include "core/Preferences.h"

#include <QPointer>
#include <QQmlEngine>

namespace dayloom {

const QString ThemeSwitcher::kPreferenceKey = QStringLiteral("selectedThemeId");

namespace {
QPointer<ThemeSwitcher> g_current;
}

ThemeSwitcher::ThemeSwitcher(int defaultId, QObject *parent) : QObject(parent)
{
    animation_.setDuration(kAnimationMs);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    // Each step blends from_ toward target_. With the default linear easing, halfway through the
    // 200 ms v is 0.5.
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        displayed_ = Theme::lerp(from_, target_, v.toDouble());
        emit displayedThemeChanged();
    });
    // The default is applied first so displayed_ is a full theme even when no stored id exists.
    // toInt reports failure for a missing or non-numeric value, and the stored id then also
    // applies without animation.
    apply(defaultId, false);
    bool ok = false;
    const int stored = Preferences::value(kPreferenceKey).toInt(&ok);
    if (ok)
        apply(stored, false);
}

const QString ThemeSwitcher::kModeKey = QStringLiteral("savedThemeMode");

bool ThemeSwitcher::savedModeIsDark()
{
    return Preferences::value(kModeKey).toString() == QLatin1String("dark");
}

void ThemeSwitcher::apply(int id, bool animate)
{
    animation_.stop();
    currentId_ = id;
    // From the frame now shown, not the old target, so a change during an animation carries on
    // from where it is.
    from_ = displayed_;
    target_ = AppThemes::themeFor(id);
    // An unchanged theme jumps without animating, but themeChanged is still emitted.
    if (animate && from_ != target_) {
        animation_.start();
    } else {
        displayed_ = target_;
        emit displayedThemeChanged();
    }
    emit themeChanged();
}

void ThemeSwitcher::setTheme(int id)
{
    Preferences::setValue(kPreferenceKey, id);
    // Must run before the mode is written, because isDark() reads the new target_.
    apply(id, true);
    // The mode is read before the stored id (it picks the first theme shown while
    // the preferences load), so it follows every choice.
    Preferences::setValue(kModeKey, isDark() ? QStringLiteral("dark") : QStringLiteral("light"));
}

void ThemeSwitcher::setDarkMode(bool on) { setTheme(currentId_ + (on ? 6 : -6)); }

int ThemeSwitcher::pickColour(int lightId)
{
    const int id = isDark() ? lightId + 6 : lightId;
    setTheme(id);
    return id;
}

QString ThemeSwitcher::colourName(int lightId) const
{
    for (const auto &[name, id] : AppThemes::pickerColours())
        if (id == lightId)
            return name;
    return {};
}

QVariantList ThemeSwitcher::pickerColours() const
{
    QVariantList out;
    for (const auto &[name, id] : AppThemes::pickerColours())
        out << QVariantMap {{QStringLiteral("name"), name}, {QStringLiteral("lightId"), id}};
    return out;
}

ThemeSwitcher *ThemeSwitcher::current() { return g_current; }
void ThemeSwitcher::setCurrent(ThemeSwitcher *s) { g_current = s; }

ThemeSwitcher *ThemeSwitcher::create(QQmlEngine *, QJSEngine *)
{
    // Reuses the switcher the app root installed. It is kept in C++ ownership so the QML engine
    // never deletes the shared object.
    if (!g_current)
        g_current = new ThemeSwitcher(defaultIdFor(savedModeIsDark()));
    QQmlEngine::setObjectOwnership(g_current, QQmlEngine::CppOwnership);
    return g_current;
}

} // namespace dayloom
