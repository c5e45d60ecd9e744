/*
 * Implements the shared step picker and its two screens. componentComplete runs load, which awaits
 * the user's routines and passes them to the subclass's build. build turns them into (group, step)
 * entries for showSteps, which replaces every card and reapplies the highlight. A tapped card
 * calls select with its position. pick appends a fresh-id copy of the selected step to the
 * holder's steps.
 */
#include "StepPickerState.h"

#include "CreateStepScreenState.h"
#include "LibraryService.h"

#include "data/Database.h"
#include "ui/Navigator.h"

#include <algorithm>

namespace dayloom {

const QString StepPickerState::kRouteName = QStringLiteral("Pick Step");

StepPickerState::StepPickerState(SelectRoutineProvider *holder, QObject *parent) : QObject(parent), holder_(holder) {}

SelectRoutineProvider &StepPickerState::holder() const
{
    // A holder that was never given, or has been destroyed (the QPointer is then null), falls back
    // to the current provider.
    return holder_ ? *holder_ : SelectRoutineProvider::current();
}

QCoro::Task<void> StepPickerState::load()
{
    // The picker can be destroyed while the query is awaited, so it is checked again after
    // resuming.
    const QPointer<StepPickerState> self(this);
    const std::vector<Routine> routines = co_await Database::getRoutines();
    if (self)
        self->build(routines);
}

void StepPickerState::setNextStep(int n)
{
    nextStep_ = n;
    emit inputsChanged();
}

void StepPickerState::showSteps(const std::vector<std::pair<QString, RoutineStepPtr>> &entries)
{
    std::vector<StepCardModel::Row> rows;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        StepCardState::Inputs in;
        in.step = entries[i].second;
        // Each card selects by its own index in this list; the index is only valid until the next
        // showSteps.
        in.onTap = [this, i] { select(int(i)); };
        rows.push_back({entries[i].first, new StepCardState(std::move(in))});
    }
    // reset, not sync: the selection's position and step are kept, even though the card at that
    // position may now show another step.
    cards_.reset(std::move(rows));
    refreshHighlight();
}

void StepPickerState::refreshHighlight()
{
    for (int i = 0; i < cards_.count(); ++i) {
        StepCardState *card = cards_.card(i);
        // Both the position and the name must match. With step 2 selected under one template, a
        // switch to another template whose card 2 has a different name shows no highlight.
        card->setHighlight(selected_ && i == selectedPosition_ && card->name() == selected_->name);
    }
}

void StepPickerState::select(int position)
{
    StepCardState *card = cards_.card(position);
    if (!card)
        return;
    selectedPosition_ = position;
    selected_ = card->step();
    refreshHighlight();
    emit selectionChanged();
}

void StepPickerState::pick()
{
    if (!selected_)
        return;
    // selected_ becomes the copy, so picking again copies it once more under another new id.
    selected_ = makeStep(selected_->copyWithRandomId());
    // With no steps yet, a new list is made; setSteps is called either way, so the holder is given
    // the updated list.
    Steps steps = holder().steps ? holder().steps : makeSteps();
    steps->push_back(selected_);
    holder().setSteps(steps);
    // Pops only when the picker is the top route, so it never closes another screen.
    if (Navigator *nav = Navigator::current(); nav && nav->topName() == kRouteName)
        nav->pop();
}

void StepPickerState::customStep()
{
    Navigator *nav = Navigator::current();
    if (!nav)
        return;
    CreateStepScreenState::Inputs in;
    in.editing = false;
    // The new step is numbered with nextStep_, the number the picker was given.
    in.stepNumber = nextStep_;
    in.subtasks = makeSubtasks();
    in.closePicker = true;
    // Parented to the holder rather than to the picker.
    auto *editor = new CreateStepScreenState(std::move(in), &holder()); // the route owns it
    nav->showSheet(CreateStepScreenState::kCustomRouteName, QStringLiteral("CreateStepScreen"),
                   {{QStringLiteral("state"), QVariant::fromValue<QObject *>(editor)}});
}

PickStepScreenState::PickStepScreenState(int nextStep, QString routineName, SelectRoutineProvider *holder,
                                         QObject *parent)
    : StepPickerState(holder, parent), routineName_(std::move(routineName))
{
    setNextStep(nextStep);
}

void PickStepScreenState::setRoutineName(const QString &name)
{
    routineName_ = name;
    emit inputsChanged();
}

void PickStepScreenState::build(const std::vector<Routine> &userRoutines)
{
    // Reads the user's custom steps only to decide the initial chip.
    const bool hasCustom = !LibraryService::getCustomSteps(userRoutines).empty();
    templates_ = LibraryService::allRoutines(userRoutines);
    // The initial chip is "Custom" when the user has custom steps, otherwise "Morning Routine". A
    // template named like routineName_ overrides it, and the last such match wins.
    QString initial = hasCustom ? LibraryService::kCustomName : QStringLiteral("Morning Routine");
    for (const RoutineTemplate &t : templates_)
        if (t.name == routineName_)
            initial = t.name;
    selectTemplate(initial);
}

QStringList PickStepScreenState::chipNames() const
{
    QStringList names;
    for (const RoutineTemplate &t : templates_)
        names << t.name;
    return names;
}

QStringList PickStepScreenState::chipLabels() const
{
    QStringList labels;
    for (const RoutineTemplate &t : templates_)
        labels << t.emoji + QLatin1Char(' ') + t.name;
    return labels;
}

void PickStepScreenState::selectTemplate(const QString &name)
{
    const auto it = std::find_if(templates_.begin(), templates_.end(),
                                 [&](const RoutineTemplate &t) { return t.name == name; });
    // An unknown name changes nothing: the cards, the chips and the selected template all stay as
    // they were.
    if (it == templates_.end())
        return;
    selectedTemplate_ = name;
    std::vector<std::pair<QString, RoutineStepPtr>> entries;
    // Every card of one template gets the template's name as its group, so the list has a single
    // section.
    for (const RoutineStepPtr &s : *it->steps)
        entries.emplace_back(it->name, s);
    showSteps(entries);
    emit listsChanged();
}

OldPickStepScreenState::OldPickStepScreenState(int nextStep, SelectRoutineProvider *holder, QObject *parent)
    : StepPickerState(holder, parent)
{
    setNextStep(nextStep);
}

void OldPickStepScreenState::build(const std::vector<Routine> &userRoutines)
{
    std::vector<OldLibService::Entry> entries = OldLibService::allSteps(userRoutines);
    // stable_sort orders the groups by name and keeps the library's own order within each group.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OldLibService::Entry &a, const OldLibService::Entry &b) { return a.first < b.first; });
    showSteps(entries);
    emit listsChanged();
}

} // namespace dayloom
