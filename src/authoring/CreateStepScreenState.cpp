/*
 * Backs the step editor. The constructor fills a working RoutineStep from the Inputs, and the
 * setters bound each edit and emit stepChanged. save and deleteStep then write into the
 * SelectRoutineProvider's list and pop the editor route. Subtasks are copied one by one, so
 * changes made here touch the listed step only when save stores the new record. A newly added step
 * also starts an emoji request that republishes the list when it answers. The AI breakdown waits
 * on the account and the breakdown call, and checks a QPointer after each wait.
 */
#include "CreateStepScreenState.h"

#include "FunctionService.h"

#include "core/Uuid.h"
#include "data/Database.h"
#include "runner/AISupport.h"
#include "ui/Navigator.h"
#include "ui/QmlPromise.h"

#include <QCoreApplication>

namespace dayloom {

const QString CreateStepScreenState::kRouteName = QStringLiteral("Create Step");
const QString CreateStepScreenState::kCustomRouteName = QStringLiteral("Custom Step");
const QString CreateStepScreenState::kPickerRouteName = QStringLiteral("Emoji");

namespace {

// The editor works on its own subtask objects: nothing it (or the breakdown
// opened from it) changes reaches the step in the list before "SAVE STEP".
Subtasks copyOf(const Subtasks &subtasks)
{
    // A null input still yields a container, built by makeSubtasks from an empty item list.
    SubtaskList items;
    if (subtasks)
        for (const SubtaskPtr &s : *subtasks)
            items.push_back(std::make_shared<Subtask>(*s));
    return makeSubtasks(std::move(items));
}

// Asks for an emoji for a newly added step; the answer becomes its emoji and
// the list is published again while the step is still in it.
QCoro::Task<void> fetchEmoji(RoutineStepPtr step, QPointer<SelectRoutineProvider> holder)
{
    // On a failed request getEmoji yields an empty text, and that text replaces the step's emoji
    // all the same.
    const QString emoji = co_await FunctionService::getEmoji(step->name);
    step->emoji = emoji;
    // The list is republished only while the holder exists and still contains this exact pointer.
    // A step that was deleted, or replaced by a later edit, gets the emoji on its own object only.
    if (holder && holder->steps && std::find(holder->steps->begin(), holder->steps->end(), step) != holder->steps->end())
        holder->setSteps(holder->steps);
}

} // namespace

// Null providers fall back to the current ones, so the editor always starts with a provider to
// write to.
CreateStepScreenState::CreateStepScreenState(Inputs inputs, SelectRoutineProvider *steps, SubtaskProvider *subtasks,
                                             QObject *parent)
    : QObject(parent), inputs_(std::move(inputs)), steps_(steps ? steps : &SelectRoutineProvider::current()),
      subtasks_(subtasks ? subtasks : &SubtaskProvider::current())
{
    step_.name = inputs_.name.value_or(QString());
    // With no minutes given the step starts at kDefaultMinutes, 15.
    step_.minutes = inputs_.minutes.value_or(kDefaultMinutes);
    step_.emoji = inputs_.emoji.value_or(QString());
    step_.subtasks = copyOf(inputs_.subtasks);
    // Every editor session gets a fresh id, also when editing, so a saved edit replaces the old
    // record with a new id.
    step_.id = Uuid::v4();
    // Only minutes given as exactly 0 mean "no explicit time". Absent minutes become 15 with
    // explicit time on.
    explicitTime_ = !(inputs_.minutes && *inputs_.minutes == 0);
}

QString CreateStepScreenState::title() const
{
    // The "{}" placeholder in the translated text is replaced by the number, e.g. stepNumber 3
    // gives "Step 3".
    return QCoreApplication::translate("CreateStepScreen", "Step {}").replace(QStringLiteral("{}"), QString::number(inputs_.stepNumber));
}

QString CreateStepScreenState::nameHint() const
{
    return QCoreApplication::translate("CreateStepScreen", "Step ") + QString::number(inputs_.stepNumber);
}

void CreateStepScreenState::setName(const QString &name)
{
    // Names are cut to 50 characters; an input that leaves the name unchanged emits nothing.
    const QString limited = name.left(kNameLimit);
    if (limited == step_.name)
        return;
    step_.name = limited;
    emit stepChanged();
}

void CreateStepScreenState::setMinutes(int minutes)
{
    // Out-of-range values are clamped, e.g. 150 becomes 120 and -5 becomes 0.
    const int bounded = std::clamp(minutes, 0, kMaxMinutes);
    if (bounded == step_.minutes)
        return;
    step_.minutes = bounded;
    emit stepChanged();
}

void CreateStepScreenState::setNoExplicitTime(bool on)
{
    // on is the inverse of explicitTime_. The minutes stay as they are while it is on and are
    // zeroed only at save.
    if (explicitTime_ == !on)
        return;
    explicitTime_ = !on;
    emit stepChanged();
}

void CreateStepScreenState::setEmoji(const QString &emoji)
{
    // Emits even when the same emoji is picked again.
    step_.emoji = emoji;
    emit stepChanged();
}

void CreateStepScreenState::openEmojiPicker()
{
    Navigator *nav = Navigator::current();
    if (!nav)
        return;
    // Passing this object as receiver lets the picker call setEmoji back on it by name.
    nav->showSheet(kPickerRouteName, QStringLiteral("EmojiPicker"),
                   {{QStringLiteral("receiver"), QVariant::fromValue<QObject *>(this)}},
                   SheetOptions {true, false, kPickerHeight});
}

void CreateStepScreenState::save()
{
    // Zeroing here rather than in setNoExplicitTime lets the user switch the time back on without
    // losing the minutes.
    if (!explicitTime_)
        step_.minutes = 0;
    if (steps_) {
        // A holder without a list gets a new one, so the first step can be added.
        Steps list = steps_->steps ? steps_->steps : makeSteps();
        const RoutineStepPtr saved = makeStep(step_);
        if (!inputs_.editing) {
            list->push_back(saved);
            steps_->setSteps(list);
            // The request is started but not awaited. When the answer arrives it overwrites the
            // emoji that was saved with the step.
            fetchEmoji(saved, steps_);
        } else if (const int at = inputs_.stepNumber - 1; at >= 0 && std::size_t(at) < list->size()) {
            (*list)[at] = saved;
            steps_->setSteps(list);
        }
    }
    close(inputs_.closePicker);
}

void CreateStepScreenState::deleteStep()
{
    if (steps_ && steps_->steps) {
        // The erase happens in the provider's own list, and setSteps is then called with the same
        // pointer to publish it.
        StepList &list = *steps_->steps;
        if (const int at = inputs_.stepNumber - 1; at >= 0 && std::size_t(at) < list.size()) {
            list.erase(list.begin() + at);
            steps_->setSteps(steps_->steps);
        }
    }
    // Deleting never pops the step picker beneath.
    close(false);
}

// Pops the editor (this object goes with its route) and, when asked, the
// step picker underneath.
void CreateStepScreenState::close(bool alsoPicker)
{
    Navigator *nav = Navigator::current();
    // Pops only while one of the editor's routes is on top, so a repeated call, or one made while
    // another sheet is on top, does nothing.
    if (!nav || (nav->topName() != kRouteName && nav->topName() != kCustomRouteName))
        return;
    nav->pop();
    if (alsoPicker)
        nav->pop();
}

// Wraps the coroutine in a promise that QML can wait on.
QmlPromise *CreateStepScreenState::aiSupport() { return QmlPromise::from(runAISupport()); }

QCoro::Task<void> CreateStepScreenState::runAISupport()
{
    // The editor can be destroyed while suspended, so self is checked after every co_await before
    // members are touched.
    const QPointer<CreateStepScreenState> self(this);
    const std::optional<Account> account = co_await Database::getAccount();
    if (!self)
        co_return;
    // A missing account counts as not accepted.
    const bool accepted = account && account->acceptedDisclaimer;
    const std::optional<Subtasks> result =
        co_await AISupport::breakDown(accepted, step_.name, step_.subtasks, subtasks_);
    if (!self || !result)
        co_return;
    // A declined or empty breakdown (nullopt) returns early above and keeps the current subtasks.
    step_.subtasks = *result;
    emit stepChanged();
}

} // namespace dayloom
