/*
 * Keeps the process-wide instance of the preference, hands it to QML, and brings the autostart
 * entry in line with the stored value each time the value changes.
 */
#include "BackgroundReminders.h"

#include "core/Preferences.h"

#include <QQmlEngine>

namespace dayloom {

namespace {
BackgroundReminders *g_current = nullptr;
}

BackgroundReminders::BackgroundReminders(std::optional<AutostartEntry> entry, QObject *parent)
    : QObject(parent), entry_(std::move(entry))
{
}

AutostartEntry BackgroundReminders::userEntry(const QString &program) { return BackgroundProgram::loginEntry(program); }

BackgroundReminders *BackgroundReminders::current() { return g_current; }

void BackgroundReminders::setCurrent(BackgroundReminders *reminders) { g_current = reminders; }

BackgroundReminders *BackgroundReminders::create(QQmlEngine *, QJSEngine *)
{
    // An instance set earlier is kept; otherwise QML gets one without an entry. C++ ownership
    // keeps the QML engine from deleting it.
    if (!g_current)
        g_current = new BackgroundReminders(std::nullopt);
    QQmlEngine::setObjectOwnership(g_current, QQmlEngine::CppOwnership);
    return g_current;
}

bool BackgroundReminders::enabled() const { return BackgroundProgram::enabled(); }

void BackgroundReminders::setEnabled(bool on)
{
    // An unchanged value writes nothing and emits nothing.
    if (on == enabled())
        return;
    Preferences::setValue(QString::fromLatin1(kPreferenceKey), on);
    // The value is stored first because apply reads it back through enabled().
    apply();
    emit enabledChanged();
}

bool BackgroundReminders::apply() const
{
    // With no entry there is no file to write, which counts as success.
    if (!entry_)
        return true;
    return enabled() ? entry_->install() : entry_->remove();
}

} // namespace dayloom
