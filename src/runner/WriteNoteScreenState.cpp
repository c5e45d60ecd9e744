/*
 * Edits one step's notes in a sheet. open() creates the state and shows it, and text is capped at
 * kMaxLength. saveNotes stores the trimmed text on the shared step, awaits the step write, then
 * closes the sheet if it is still on top.
 */
#include "WriteNoteScreenState.h"

#include "RunHelpers.h"
#include "RunServices.h"

#include "core/Log.h"
#include "ui/Navigator.h"

#include <QPointer>

namespace dayloom {

using namespace run_detail;

const QString WriteNoteScreenState::kRouteName = QStringLiteral("Notes");
const QString WriteNoteScreenState::kScreen = QStringLiteral("WriteNoteScreen");

WriteNoteScreenState::WriteNoteScreenState(Routine &routine, RoutineStepPtr step, bool routineAlarm, QObject *parent)
    : QObject(parent), routine_(routine), step_(std::move(step)), routineAlarm_(routineAlarm)
{
    setText(step_->notes);
}

void WriteNoteScreenState::setText(const QString &text)
{
    // Text beyond 2500 characters is cut off, and an unchanged result emits nothing.
    const QString kept = text.left(kMaxLength);
    if (kept == text_)
        return;
    text_ = kept;
    emit textChanged();
}

QString WriteNoteScreenState::counterText() const
{
    return QString::number(text_.size()) + QLatin1Char('/') + QString::number(kMaxLength);
}

void WriteNoteScreenState::save() { saveNotes(); }

QCoro::Task<void> WriteNoteScreenState::saveNotes()
{
    // A further press while a save is in progress is ignored.
    if (saving_)
        co_return;
    saving_ = true;
    emit savingChanged();
    // The guard shows whether the state was destroyed while the write was pending.
    QPointer<WriteNoteScreenState> self(this);
    step_->notes = text_.trimmed();
    auto write = logged(RunServices::instance().editStep(routine_, routineAlarm_, step_));
    co_await write;
    if (!self)
        co_return;
    // Pops only when the top route is this notes sheet, so a screen pushed in the meantime is not
    // closed.
    if (Navigator *nav = Navigator::current(); nav && nav->topIsSheet() && nav->topName() == kRouteName)
        nav->pop(true);
}

QCoro::Task<void> WriteNoteScreenState::open(Routine &routine, RoutineStepPtr step, bool routineAlarm)
{
    Navigator *nav = Navigator::current();
    if (!nav)
        co_return;
    auto *state = new WriteNoteScreenState(routine, std::move(step), routineAlarm); // the route owns it
    QVariantMap props;
    props.insert(QStringLiteral("state"), QVariant::fromValue<QObject *>(state));
    SheetOptions options;
    options.dismissible = true;
    options.draggable = true;
    auto sheet = nav->showSheet(kRouteName, kScreen, props, options);
    co_await sheet;
}

} // namespace dayloom
