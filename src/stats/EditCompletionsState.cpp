/*
 * Backs the sheet that edits a routine's recent completion ticks. open creates the state and shows
 * it as a sheet, toggle flips a tick in place, and save starts the coroutine that writes the ticks
 * into the routine, hands it to the provider, records an event, updates the database and then
 * closes the sheet.
 */
#include "EditCompletionsState.h"

#include "StatsDisplay.h"

#include "core/Log.h"
#include "data/Database.h"
#include "data/StudyService.h"
#include "ui/Navigator.h"

#include <memory>

namespace dayloom {

namespace {

// Kept out of the coroutine below: GCC 12 cannot compile QStringLiteral inside one.
ValueMap completionsUpdate(const std::vector<Timestamp> &completions)
{
    ValueList list;
    for (const Timestamp &t : completions)
        list.push_back(t);
    return ValueMap {{QStringLiteral("completions"), list}};
}

void printFailure(const std::exception &e)
{
    Log::print(QStringLiteral("error while editing completions ") + QString::fromUtf8(e.what()));
}

const QString kEditEvent = QStringLiteral("edit_past_days");

} // namespace

const QString EditCompletionsState::kRouteName = QStringLiteral("Edit Completions");

EditCompletionsState::EditCompletionsState(Routine routine, std::vector<bool> values,
                                           SelectRoutineProvider *provider, QObject *parent)
    : QObject(parent), routine_(std::move(routine)), values_(std::move(values)), provider_(provider)
{
}

void EditCompletionsState::open(Navigator &navigator, Routine routine, std::vector<bool> values,
                                SelectRoutineProvider *provider)
{
    // No parent is passed; the sheet reaches the state only through the "state" entry of the
    // route's property map.
    auto *state = new EditCompletionsState(std::move(routine), std::move(values), provider);
    SheetOptions options;
    options.height = kSheetHeight;
    navigator.showSheet(kRouteName, QStringLiteral("EditCompletions"),
                        {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}, options);
}

QVariantList EditCompletionsState::valueList() const
{
    QVariantList out;
    for (bool v : values_)
        out.push_back(v);
    return out;
}

void EditCompletionsState::toggle(int index)
{
    if (index < 0 || index >= static_cast<int>(values_.size()))
        return;
    values_[static_cast<size_t>(index)] = !values_[static_cast<size_t>(index)];
    emit valuesChanged();
}

void EditCompletionsState::save() { saveChanges(); }

QCoro::Task<void> EditCompletionsState::saveChanges()
{
    // A second save while the first is still waiting on the database returns at once; saving_ is
    // never cleared, so one sheet saves at most once.
    if (saving_)
        co_return;
    saving_ = true;
    // The guard lets the code after the await tell whether this object was destroyed while the
    // update ran.
    QPointer<EditCompletionsState> self(this);
    routine_.completions = applyCompletionEdits(routine_, values_);
    if (provider_)
        provider_->setRoutine(std::make_shared<Routine>(routine_));
    StudyService::event(kEditEvent, routine_.id, routine_.name);
    // A local copy, so the awaited update does not depend on members of an object that may be gone
    // when the coroutine resumes.
    const Routine routine = routine_;
    try {
        co_await Database::editRoutineWithMap(completionsUpdate(routine.completions), routine);
    } catch (const std::exception &e) {
        printFailure(e);
    }
    // The sheet may have been dismissed while the update ran.
    if (self && Navigator::current() && Navigator::current()->topName() == kRouteName)
        Navigator::current()->pop();
}

} // namespace dayloom
