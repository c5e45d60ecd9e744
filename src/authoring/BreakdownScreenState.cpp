/*
 * Backs the breakdown sheet of one step by reading and editing the subtask list held by a
 * SubtaskProvider, and shows it to QML as row maps plus one SubtaskButtonState per subtask.
 * Ticking, moving and adding by hand change the holder's list in place and then hand it back
 * through publish. Generating replaces the list through setSubtasks. The buttons are rebuilt only
 * when the holder emits changed. The name and difficulty fields stay local to this object and only
 * feed the generate request.
 */
#include "BreakdownScreenState.h"

#include "core/Clock.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"
#include "runner/SubtaskButtonState.h"
#include "ui/Navigator.h"
#include "ui/QmlPromise.h"

namespace dayloom {

const QString BreakdownScreenState::kSubtaskRoute = QStringLiteral("Subtask");
const QString BreakdownScreenState::kSubtaskScreen = QStringLiteral("CreateSubtask");

BreakdownScreenState::BreakdownScreenState(QObject *parent) : BreakdownScreenState(nullptr, parent) {}

// With no holder given, the shared current provider is used; holder_ is still a QPointer and can
// turn null later, which is why the other methods check it.
BreakdownScreenState::BreakdownScreenState(SubtaskProvider *holder, QObject *parent)
    : QObject(parent), holder_(holder ? holder : &SubtaskProvider::current()), banner_(this)
{
    // The connection follows later changes; the direct call gives the list that already exists its
    // buttons at once.
    connect(holder_, &SubtaskProvider::changed, this, &BreakdownScreenState::rebuildButtons);
    rebuildButtons();
}

void BreakdownScreenState::rebuildButtons()
{
    // A row may be the one whose tick or editor answer is still running.
    for (QObject *old : std::as_const(buttons_))
        old->deleteLater();
    buttons_.clear();
    const SubtaskList &items = list();
    // Each button captures its index i for setDone, so after a reorder the old buttons would tick
    // the wrong subtask; that is why every holder change rebuilds them all.
    for (std::size_t i = 0; i < items.size(); ++i)
        buttons_ << new SubtaskButtonState(int(i), items[i], DateHelper::isToday(items[i]->completedAt), holder_,
                                           [this, i](bool done) { setDone(int(i), done); }, this);
    emit subtasksChanged();
}

void BreakdownScreenState::setStepName(const QString &name) { setName(name); }

void BreakdownScreenState::setName(const QString &name)
{
    // Cut to kNameLimit (50) before comparing, so a 60-character paste stores its first 50
    // characters, and a change only past character 50 emits nothing.
    const QString limited = name.left(kNameLimit);
    if (limited == name_)
        return;
    name_ = limited;
    emit formChanged();
}

void BreakdownScreenState::setDifficulty(const QString &difficulty)
{
    // Only "Easy", "Medium" or "Hard" are accepted; any other string, empty included, is ignored
    // without a signal.
    if (!difficulties().contains(difficulty) || difficulty == difficulty_)
        return;
    difficulty_ = difficulty;
    emit formChanged();
}

QStringList BreakdownScreenState::difficulties()
{
    return {QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard")};
}

QStringList BreakdownScreenState::difficultyEmojis()
{
    QStringList out;
    // The emojis come in the same order as difficulties(), so index i of both lists names the same
    // level.
    for (const QString &d : difficulties())
        out << Singleton::instance().difficultyToEmoji.value(d);
    return out;
}

SubtaskList &BreakdownScreenState::list() const
{
    // With no holder, callers get a static list that is emptied on every call, so edits made
    // through the reference are lost at the next call.
    static SubtaskList none;
    if (!holder_)
        return none = {};
    // The holder's list is created on first access, so the rest of the class never dereferences a
    // null list.
    if (!holder_->subtasks)
        holder_->subtasks = makeSubtasks();
    return *holder_->subtasks;
}

// keepList_ keeps the list view after "Delete all" empties the holder, instead of showing the
// generate form again.
bool BreakdownScreenState::listView() const { return !list().empty() || keepList_; }

QVariantList BreakdownScreenState::rows() const
{
    QVariantList out;
    const SubtaskList &items = list();
    for (std::size_t i = 0; i < items.size(); ++i)
        out << QVariantMap {{QStringLiteral("label"), QString::number(i + 1) + QStringLiteral(". ") + items[i]->name},
                            {QStringLiteral("name"), items[i]->name},
                            {QStringLiteral("done"), DateHelper::isToday(items[i]->completedAt)}};
    return out;
}

void BreakdownScreenState::publish()
{
    // The list was edited in place through list(); passing it back is what tells the holder about
    // the edit.
    if (holder_)
        holder_->setSubtasks(holder_->subtasks);
}

QmlPromise *BreakdownScreenState::generate() { return QmlPromise::from(runGenerate()); }

QCoro::Task<void> BreakdownScreenState::runGenerate()
{
    if (generating_)
        co_return;
    // The request may finish after this object is gone, so self is checked before any member is
    // touched again.
    const QPointer<BreakdownScreenState> self(this);
    generating_ = true;
    emit generatingChanged();
    const std::optional<SubtaskList> result = co_await FunctionService::execute(&banner_, name_, difficulty_);
    if (!self)
        co_return;
    generating_ = false;
    emit generatingChanged();
    // An empty result (a failed request) leaves the list as it was, but generating_ is reset
    // either way.
    if (result && holder_)
        holder_->setSubtasks(makeSubtasks(*result));
}

void BreakdownScreenState::deleteAll()
{
    keepList_ = true;
    if (holder_)
        holder_->reset();
}

void BreakdownScreenState::setDone(int index, bool done)
{
    SubtaskList &items = list();
    if (index < 0 || std::size_t(index) >= items.size())
        return;
    // A tick stores the current time, and rows and buttons count a subtask as done only if that
    // time is today, so a tick from yesterday shows as not done.
    if (done)
        items[index]->completedAt = Clock::now();
    else
        items[index]->completedAt.reset();
    publish();
}

void BreakdownScreenState::move(int from, int to)
{
    SubtaskList &items = list();
    const int n = int(items.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    SubtaskPtr moved = items[from];
    items.erase(items.begin() + from);
    // to is an index in the final list: in [A, B, C], move(0, 2) erases A and inserts it at 2,
    // giving [B, C, A].
    items.insert(items.begin() + to, std::move(moved));
    publish();
}

void BreakdownScreenState::addSubtask()
{
    // The new subtask's index is the current size, so with three subtasks the editor opens for
    // index 3; "receiver" lets the editor answer through editorReturned.
    if (Navigator *nav = Navigator::current())
        nav->showSheet(kSubtaskRoute, kSubtaskScreen,
                       {{QStringLiteral("index"), int(list().size())},
                        {QStringLiteral("name"), QString()},
                        {QStringLiteral("receiver"), QVariant::fromValue<QObject *>(this)}});
}

void BreakdownScreenState::editorReturned(const QVariant &name)
{
    const QString text = name.toString();
    // A null or empty name, or a missing holder, adds nothing, but the editor is still closed
    // below.
    if (!name.isNull() && !text.isEmpty() && holder_) {
        auto added = std::make_shared<Subtask>();
        added->name = text;
        list().push_back(std::move(added));
        publish();
    }
    Navigator *nav = Navigator::current();
    // Pops only when the subtask sheet is on top, so a sheet the user already closed does not
    // cause another route to be popped.
    if (nav && nav->topIsSheet() && nav->topName() == kSubtaskRoute)
        nav->pop();
}

} // namespace dayloom
