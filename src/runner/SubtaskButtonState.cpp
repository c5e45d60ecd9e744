/*
 * Backs one subtask row: its label, a toggle that reports the opposite done state to the owner's
 * callback, and an edit sheet. The sheet's result renames or removes the subtask in the provider's
 * list and then notifies the provider.
 */
#include "SubtaskButtonState.h"

#include "ui/Navigator.h"

namespace dayloom {

const QString SubtaskButtonState::kEditorRoute = QStringLiteral("Subtask");
const QString SubtaskButtonState::kEditorScreen = QStringLiteral("CreateSubtask");

SubtaskButtonState::SubtaskButtonState(int index, SubtaskPtr subtask, bool done, SubtaskProvider *provider,
                                       std::function<void(bool)> onToggle, QObject *parent)
    : QObject(parent), index_(index), subtask_(std::move(subtask)), done_(done), provider_(provider),
      onToggle_(std::move(onToggle))
{
}

QString SubtaskButtonState::label() const
{
    // The index is zero-based, so index 0 with the name "Wash" reads "1. Wash".
    return QString::number(index_ + 1) + QStringLiteral(". ") + (subtask_ ? subtask_->name : QString());
}

bool SubtaskButtonState::editable() const { return Navigator::hasScreen(kEditorScreen); }

void SubtaskButtonState::toggle()
{
    // done_ itself is not changed here; the callback decides.
    if (onToggle_)
        onToggle_(!done_);
}

void SubtaskButtonState::edit()
{
    Navigator *nav = Navigator::current();
    if (!nav || !editable())
        return;
    SheetOptions options;
    options.dismissible = true;
    // The sheet gets this object as its receiver, so the editor can hand back its result through
    // editorReturned.
    nav->showSheet(kEditorRoute, kEditorScreen,
                   {{QStringLiteral("index"), index_},
                    {QStringLiteral("name"), subtask_ ? subtask_->name : QString()},
                    {QStringLiteral("receiver"), QVariant::fromValue<QObject *>(this)}},
                   options);
}

void SubtaskButtonState::editorReturned(const QVariant &name)
{
    const QString text = name.toString();
    // A null or empty name means the subtask is removed.
    applyEditorResult(name.isNull() || text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    Navigator *nav = Navigator::current();
    // Pops only when the editor sheet is on top, so a sheet that is already closed does not cause
    // another route to be popped.
    if (nav && nav->topIsSheet() && nav->topName() == kEditorRoute)
        nav->pop();
}

void SubtaskButtonState::applyEditorResult(const std::optional<QString> &name)
{
    if (!provider_)
        return;
    SubtaskList &list = *provider_->subtasks;
    if (index_ >= 0 && std::size_t(index_) < list.size()) {
        if (name) {
            // A fresh Subtask holding just the name replaces the entry.
            auto renamed = std::make_shared<Subtask>();
            renamed->name = *name;
            list[index_] = std::move(renamed);
        } else {
            list.erase(list.begin() + index_);
        }
    }
    // Listeners redraw on every call, with the same list.
    provider_->setSubtasks(provider_->subtasks);
}

} // namespace dayloom
