#pragma once

#include "model/Providers.h"
#include "model/Routine.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace dayloom {

// What the two trigger screens share: a text field of at most 50 characters,
// the chosen text (none until typed or picked) and the ready-made choices.
class TriggerFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the trigger screens")
    Q_PROPERTY(QString fieldText READ fieldText WRITE setFieldText NOTIFY changed)
    Q_PROPERTY(QStringList cards READ cards CONSTANT)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr int kMaxLength = 50;

    TriggerFieldState(QStringList cards, QString fieldText, QObject *parent);

    const QString &fieldText() const { return fieldText_; }
    // Every change of the field sets the chosen text.
    void setFieldText(const QString &text);
    const std::optional<QString> &chosen() const { return chosen_; }
    const QStringList &cards() const { return cards_; }
    int maxLength() const { return kMaxLength; }

    // A tapped card: its text becomes the chosen text and goes into the field.
    Q_INVOKABLE void pick(const QString &text);

signals:
    void changed();

protected:
    // Puts a text into the field without choosing it.
    void prefill(const QString &text);

private:
    QStringList cards_;
    QString fieldText_;
    std::optional<QString> chosen_;
};

// The trigger prompt shown once after a routine is created: it writes the
// trigger to the stored routine itself and closes its sheet.
class TriggerPromptState : public TriggerFieldState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant routine READ routineValue WRITE setRoutineValue NOTIFY routineChanged)
    Q_PROPERTY(bool canSet READ canSet NOTIFY changed)
public:
    static const QString kRouteName; // "Trigger"
    static constexpr int kSheetHeight = 820;
    static const QStringList &commonTriggers();

    // Without a routine, the routine of the selected-routine holder is used.
    explicit TriggerPromptState(QObject *parent = nullptr);
    explicit TriggerPromptState(Routine routine, QObject *parent = nullptr);

    QVariant routineValue() const;
    void setRoutineValue(const QVariant &routine);
    const std::optional<Routine> &routine() const { return routine_; }
    bool canSet() const { return chosen() && !chosen()->isEmpty(); }

    // "SET TRIGGER": only with a non-empty trigger text.
    Q_INVOKABLE void setTrigger();
    // "Don't set trigger".
    Q_INVOKABLE void skip();

signals:
    void routineChanged();

private:
    std::optional<Routine> routine_;
};

// The trigger editor of the routine editor: reports the chosen trigger (or
// none for "Delete context") to its callback and leaves closing to the caller.
class AddContextScreenState : public TriggerFieldState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(QObject *receiver READ receiver WRITE setReceiver NOTIFY triggerChanged)
public:
    static const QString kRouteName; // "Add Trigger"
    static const QStringList &commonTriggers();
    using Callback = std::function<void(std::optional<QString>)>;

    // For QML: the current trigger and a receiver whose triggerChosen(value)
    // gets the text or null.
    explicit AddContextScreenState(QObject *parent = nullptr);
    AddContextScreenState(std::optional<QString> current, Callback callback, QObject *parent = nullptr);
    // Shows the editor in a modal sheet.
    static void open(std::optional<QString> current, Callback callback);

    QVariant trigger() const { return current_ ? QVariant(*current_) : QVariant(); }
    // The current trigger also prefills the field (before any edit).
    void setTrigger(const QVariant &trigger);
    QObject *receiver() const { return receiver_; }
    void setReceiver(QObject *receiver);

    // "SAVE": the chosen text, when there is one; otherwise nothing.
    Q_INVOKABLE void save();
    // "Delete context": none.
    Q_INVOKABLE void deleteContext();

signals:
    void triggerChanged();

private:
    void report(const std::optional<QString> &value);

    std::optional<QString> current_;
    Callback callback_;
    QPointer<QObject> receiver_;
};

} // namespace dayloom
