#pragma once

#include "background/BackgroundProgram.h"
#include "platform/Autostart.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace dayloom {

// The preference "Reminders when Dayloom is closed" (on by default). While it
// is on, an XDG autostart entry starts `dayloom --background` at login and
// closing the window leaves Dayloom running without one, so reminders arrive
// with the window closed; off, the entry is removed and closing the window
// ends Dayloom. The settings tile binds `enabled`.
class BackgroundReminders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    static constexpr const char *kPreferenceKey = BackgroundProgram::kPreferenceKey;
    static constexpr const char *kArgument = BackgroundProgram::kArgument;
    static constexpr const char *kEntryFileName = BackgroundProgram::kEntryFileName;

    // Without an entry the preference changes no file (Dayloom running on a data
    // folder other than the default one leaves the login start alone).
    explicit BackgroundReminders(std::optional<AutostartEntry> entry, QObject *parent = nullptr);
    // The entry in the user's autostart folder that starts `program` in the background.
    static AutostartEntry userEntry(const QString &program);

    // The process-wide preference; QML gets this one (one without an entry
    // when none was set).
    static BackgroundReminders *current();
    static void setCurrent(BackgroundReminders *reminders);
    static BackgroundReminders *create(QQmlEngine *, QJSEngine *);

    bool enabled() const;
    // Stores the choice and writes or removes the entry.
    void setEnabled(bool on);
    // Writes or removes the entry to match the stored choice; answers whether
    // the file is as it should be.
    bool apply() const;
    const std::optional<AutostartEntry> &entry() const { return entry_; }

signals:
    void enabledChanged();

private:
    std::optional<AutostartEntry> entry_;
};

} // namespace dayloom
