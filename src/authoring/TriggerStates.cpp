/*
 * Implements the two trigger screens over a shared field state. The field text is cut to 50
 * characters. setFieldText and pick also record the text as the chosen text, while prefill only
 * shows it. TriggerPromptState writes a non-empty choice to the stored routine and pops its route.
 * AddContextScreenState hands the choice, or none, to its callback or else to the receiver's
 * triggerChosen, and closes nothing.
 */
#include "TriggerStates.h"

#include "core/Analytics.h"
#include "data/Database.h"
#include "ui/Navigator.h"

namespace dayloom {

// The initial text is shortened like any other but is not chosen.
TriggerFieldState::TriggerFieldState(QStringList cards, QString fieldText, QObject *parent)
    : QObject(parent), cards_(std::move(cards)), fieldText_(fieldText.left(kMaxLength))
{
}

void TriggerFieldState::setFieldText(const QString &text)
{
    fieldText_ = text.left(kMaxLength);
    // Even an emptied field is chosen: the chosen text becomes "", not none. canSet is then false,
    // but AddContextScreenState::save reports the empty string.
    chosen_ = fieldText_;
    emit changed();
}

void TriggerFieldState::prefill(const QString &text)
{
    // chosen_ stays as it was, so saving right after a prefill with no edit reports nothing.
    fieldText_ = text.left(kMaxLength);
    emit changed();
}

void TriggerFieldState::pick(const QString &text) { setFieldText(text); }

// ---- TriggerPromptState ----

const QString TriggerPromptState::kRouteName = QStringLiteral("Trigger");

const QStringList &TriggerPromptState::commonTriggers()
{
    // Built once on first use; the same list backs every prompt.
    static const QStringList list {QStringLiteral("Waking up"), QStringLiteral("Coming home"),
                                   QStringLiteral("Eating lunch"), QStringLiteral("Brushing teeth"),
                                   QStringLiteral("Sitting at desk")};
    return list;
}

TriggerPromptState::TriggerPromptState(QObject *parent) : TriggerFieldState(commonTriggers(), {}, parent)
{
    // Copies the held routine when the prompt is made; later changes to the holder are not seen.
    if (const auto held = SelectRoutineProvider::current().routine)
        routine_ = *held;
}

TriggerPromptState::TriggerPromptState(Routine routine, QObject *parent)
    : TriggerFieldState(commonTriggers(), {}, parent), routine_(std::move(routine))
{
}

QVariant TriggerPromptState::routineValue() const
{
    return routine_ ? QVariant::fromValue(*routine_) : QVariant();
}

void TriggerPromptState::setRoutineValue(const QVariant &routine)
{
    if (!routine.canConvert<Routine>())
        return;
    routine_ = routine.value<Routine>();
    emit routineChanged();
}

void TriggerPromptState::setTrigger()
{
    if (!canSet())
        return;
    Analytics::capture(QStringLiteral("trigger_prompt_set"));
    if (routine_) {
        // The local copy is updated too, so routine() shows the new trigger. The database write is
        // not awaited, so the route pops whatever the write's outcome.
        routine_->trigger = fieldText();
        Database::editRoutineWithMap({{QStringLiteral("trigger"), fieldText()}}, *routine_); // not awaited
    }
    if (Navigator *nav = Navigator::current())
        nav->pop();
}

void TriggerPromptState::skip()
{
    Analytics::capture(QStringLiteral("trigger_prompt_skipped"));
    if (Navigator *nav = Navigator::current())
        nav->pop();
}

// ---- AddContextScreenState ----

const QString AddContextScreenState::kRouteName = QStringLiteral("Add Trigger");

const QStringList &AddContextScreenState::commonTriggers()
{
    // The prompt's five choices followed by one more, six in all.
    static const QStringList list = TriggerPromptState::commonTriggers() + QStringList {
        QStringLiteral("After checking Instagram")};
    return list;
}

AddContextScreenState::AddContextScreenState(QObject *parent) : TriggerFieldState(commonTriggers(), {}, parent) {}

AddContextScreenState::AddContextScreenState(std::optional<QString> current, Callback callback, QObject *parent)
    : TriggerFieldState(commonTriggers(), current.value_or(QString()), parent), current_(std::move(current)),
      callback_(std::move(callback))
{
}

void AddContextScreenState::open(std::optional<QString> current, Callback callback)
{
    Navigator *nav = Navigator::current();
    if (!nav)
        return;
    // Has no parent.
    auto *state = new AddContextScreenState(std::move(current), std::move(callback)); // the route owns it
    nav->showSheet(kRouteName, QStringLiteral("AddContextScreen"),
                   {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}});
}

void AddContextScreenState::setTrigger(const QVariant &trigger)
{
    // Both a null and an invalid variant mean no trigger.
    current_ = trigger.isNull() || !trigger.isValid() ? std::nullopt : std::optional<QString>(trigger.toString());
    prefill(current_.value_or(QString()));
    emit triggerChanged();
}

void AddContextScreenState::setReceiver(QObject *receiver)
{
    receiver_ = receiver;
    emit triggerChanged();
}

void AddContextScreenState::report(const std::optional<QString> &value)
{
    // A callback takes precedence. The receiver is used only without one, and nothing is sent once
    // the receiver has been destroyed and the QPointer is null.
    if (callback_)
        callback_(value);
    else if (receiver_)
        QMetaObject::invokeMethod(receiver_, "triggerChosen", Q_ARG(QVariant, value ? QVariant(*value) : QVariant()));
}

void AddContextScreenState::save()
{
    // Nothing is reported until the text has been typed or picked.
    if (chosen())
        report(chosen());
}

void AddContextScreenState::deleteContext() { report(std::nullopt); }

} // namespace dayloom
