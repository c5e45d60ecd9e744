/*
 * Keeps one routine's screen in step with stored data. The account and routine streams feed
 * setAccount and setRoutines. Every routine or id change goes through rebuild, which picks the
 * routine by id (else a blank placeholder), recreates the step cards and signals the view.
 * Remaining steps and minutes, the time range and the last seven days are computed on each read.
 * startRun and shareRoutine check a shared alive flag after awaiting, because the screen may be
 * destroyed meanwhile.
 */
#include "RoutineScreenState.h"

#include "CreateStepScreenState.h"
#include "StepCardState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "data/Database.h"
#include "data/FeedbackService.h"
#include "data/LinkService.h"
#include "data/StudyService.h"
#include "model/DateHelper.h"
#include "model/Providers.h"
#include "model/RoutineUtils.h"
#include "platform/ShareSheet.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/RunServices.h"
#include "runner/RunStart.h"
#include "stats/EditCompletionsState.h"
#include "ui/Navigator.h"

#include <numeric>

namespace dayloom {

const QString RoutineScreenState::kEditorRoute = QStringLiteral("Create routine");
const QString RoutineScreenState::kEditorScreen = QStringLiteral("CreateRoutineScreen");
const QString RoutineScreenState::kHalf = QStringLiteral("half");
const QString RoutineScreenState::kEnd = QStringLiteral("end");

RoutineScreenState::RoutineScreenState(QObject *parent) : QObject(parent)
{
    // Until each stream has delivered once, ready() is false, and so is canStart().
    accountFeed_ = Database::accountStream([this](const Account &a) { setAccount(a); },
                                           [](const QString &error) { Log::print(error); });
    routineFeed_ = Database::routineStream([this](const std::vector<Routine> &r) { setRoutines(r); });
}

// Pending coroutines hold a copy of this flag; clearing it tells them not to touch the screen
// after their await.
RoutineScreenState::~RoutineScreenState() { *alive_ = false; }

void RoutineScreenState::setRoutineId(const QString &id)
{
    // Setting the same id again neither rebuilds nor recreates the cards.
    if (routineId_ == id)
        return;
    routineId_ = id;
    rebuild();
}

void RoutineScreenState::setAccount(const Account &account)
{
    account_ = account;
    hasAccount_ = true;
    emit changed();
}

void RoutineScreenState::setRoutines(const std::vector<Routine> &routines)
{
    routines_ = routines;
    hasRoutines_ = true;
    rebuild();
}

void RoutineScreenState::rebuild()
{
    found_ = false;
    // The reset comes first, so an id with no match, or routines not yet delivered, shows the
    // blank placeholder. With found_ false, edit, share, the seven-day sheet and reminder writes
    // all do nothing.
    routine_ = Routine::blank();
    for (const Routine &r : routines_) {
        if (r.id && *r.id == routineId_) {
            routine_ = r;
            found_ = true;
            break;
        }
    }
    // The switches start from the routine found when the screen opens, once.
    if (hasRoutines_ && !flagsTaken_) {
        // Later rebuilds leave the switches alone, so the user's toggles survive stream updates
        // until they are written.
        flagsTaken_ = true;
        halftime_ = routine_.voiceReminders.contains(kHalf);
        end_ = routine_.voiceReminders.contains(kEnd);
        emit remindersChanged();
    }
    // Old cards are deleted later rather than at once, and the whole card list is recreated on
    // every rebuild.
    for (StepCardState *card : cards_)
        card->deleteLater();
    cards_.clear();
    const StepList &steps = *routine_.steps;
    for (int i = 0; i < int(steps.size()); ++i) {
        StepCardState::Inputs in;
        in.step = steps[i];
        // A step counts as done only if it was completed today; a completion from yesterday shows
        // unticked.
        in.done = DateHelper::isToday(steps[i]->completedAt);
        in.holdToComplete = true;
        // The callbacks capture the step's index, not the step, so they act on whatever routine_
        // holds when they fire.
        in.onCheck = [this, i](bool done) { checkStep(i, done); };
        in.onTap = [this, i] { quickEdit(i); };
        cards_.push_back(new StepCardState(std::move(in), this));
    }
    emit changed();
}

StepList RoutineScreenState::remainingSteps() const { return Utils::stepsNotDoneToday(routine_); }

std::int64_t RoutineScreenState::remainingMinutes() const
{
    const StepList rest = remainingSteps();
    // Example: remaining steps of 5, 10 and 15 minutes give 30; the 64-bit start value keeps the
    // whole sum in 64 bits.
    return std::accumulate(rest.begin(), rest.end(), std::int64_t {0},
                           [](std::int64_t sum, const RoutineStepPtr &s) { return sum + s->minutes; });
}

QString RoutineScreenState::timeRange() const
{
    const LocalDateTime now = Clock::now();
    const HourFormat &format = Singleton::instance().hourFormat;
    return format.format(now) + tr(" to ") + format.format(now.addMinutes(remainingMinutes()));
}

std::vector<bool> RoutineScreenState::lastSevenDays() const
{
    // Each day is stepped back from today's normalized date by whole days in microseconds. n runs
    // from 6 down to 0, so index 0 is six days ago and index 6 is today.
    const LocalDateTime today = DateHelper::toNormal(Clock::now());
    std::vector<bool> flags;
    for (int n = 6; n >= 0; --n)
        flags.push_back(Utils::completedOn(today.addMicros(-n * kMicrosPerDay), routine_));
    return flags;
}

QVariantList RoutineScreenState::lastSevenDaysList() const
{
    QVariantList out;
    for (bool b : lastSevenDays())
        out << b;
    return out;
}

void RoutineScreenState::setHalftimeReminder(bool on)
{
    if (halftime_ == on)
        return;
    halftime_ = on;
    emit remindersChanged();
}

void RoutineScreenState::setEndReminder(bool on)
{
    if (end_ == on)
        return;
    end_ = on;
    emit remindersChanged();
}

QStringList RoutineScreenState::reminderList() const
{
    QStringList list;
    // The order is fixed, half before end, whichever switch was turned on first.
    if (halftime_)
        list << kHalf;
    if (end_)
        list << kEnd;
    return list;
}

QString RoutineScreenState::stepsTitle() const
{
    return fillPlaceholders(tr("{} Steps"), {QString::number(routine_.steps->size())});
}

QList<QObject *> RoutineScreenState::cardObjects() const
{
    QList<QObject *> out;
    for (StepCardState *c : cards_)
        out << c;
    return out;
}

StepCardState *RoutineScreenState::card(int index) const
{
    return index >= 0 && index < int(cards_.size()) ? cards_[index] : nullptr;
}

void RoutineScreenState::setLoading(bool on)
{
    if (loading_ == on)
        return;
    loading_ = on;
    emit loadingChanged();
}

void RoutineScreenState::setNotice(const QString &text)
{
    notice_ = text;
    emit noticeChanged();
}

void RoutineScreenState::clearNotice() { setNotice({}); }

void RoutineScreenState::writeVoiceReminders()
{
    // The placeholder stands for no stored routine: there is nothing to write to.
    if (!found_)
        return;
    ValueList list;
    for (const QString &r : reminderList())
        list.push_back(r);
    // The stored voiceReminders field is replaced by the whole current list, which is empty when
    // both switches are off.
    Database::editRoutineWithMap({{QStringLiteral("voiceReminders"), list}}, routine_); // not awaited
}

void RoutineScreenState::leave()
{
    // Only the first call writes; later calls do nothing.
    if (left_)
        return;
    left_ = true;
    writeVoiceReminders();
}

void RoutineScreenState::edit()
{
    Navigator *nav = Navigator::current();
    // Nothing opens for the placeholder routine or when the editor screen is not registered.
    if (!nav || !found_ || !Navigator::hasScreen(kEditorScreen))
        return;
    nav->push(kEditorRoute, kEditorScreen,
              {{QStringLiteral("editing"), true},
               {QStringLiteral("routine"), QVariant::fromValue(routine_)},
               {QStringLiteral("onboarding"), false}});
}

void RoutineScreenState::editLastSevenDays()
{
    Navigator *nav = Navigator::current();
    if (!nav || !found_)
        return;
    // The sheet saves through the routine stream, which rebuilds this screen.
    EditCompletionsState::open(*nav, routine_, lastSevenDays(), &SelectRoutineProvider::current());
}

QCoro::Task<void> RoutineScreenState::checkStep(int index, bool done)
{
    // The index comes from a card callback, while routine_ may have changed since; an out-of-range
    // index does nothing.
    if (index < 0 || index >= int(routine_.steps->size()))
        co_return;
    Routine routine = routine_;
    RoutineStepPtr step = (*routine.steps)[index];
    if (done) {
        step->completedAt = Clock::now();
        RunServices::instance().studyEvent(QStringLiteral("step_checked_off"), routine.id, routine.name);
    } else {
        step->completedAt.reset();
        RunServices::instance().studyEvent(QStringLiteral("step_unchecked"), routine.id, routine.name);
    }
    // The analytics event is sent once per screen, for the first check or uncheck.
    if (!checkRecorded_) {
        checkRecorded_ = true;
        Analytics::capture(QStringLiteral("routine_screen_step_checked"));
    }
    rebuild();
    co_await RunServices::instance().editStep(routine, account_.routineAlarm, step);
}

QCoro::Task<void> RoutineScreenState::quickEdit(int index)
{
    Navigator *nav = Navigator::current();
    if (!nav || index < 0 || index >= int(routine_.steps->size()))
        co_return;
    const Routine routine = routine_;
    SelectRoutineProvider &holder = SelectRoutineProvider::current();
    StepList copies;
    for (const RoutineStepPtr &s : *routine.steps)
        copies.push_back(makeStep(s->copy()));
    holder.setSteps(makeSteps(std::move(copies)));
    const RoutineStep &step = *(*routine.steps)[index];
    // index + 1 is 1-based: tapping the first card passes 1.
    CreateStepScreenState::Inputs in {true, step.name, step.minutes, step.emoji, index + 1, step.subtasks, false};
    auto *editor = new CreateStepScreenState(std::move(in), &holder); // the route owns it
    QVariantMap props;
    props.insert(QStringLiteral("state"), QVariant::fromValue<QObject *>(editor));
    co_await nav->showSheet(CreateStepScreenState::kRouteName, QStringLiteral("CreateStepScreen"), props);
    // However the editor closed, the holder's steps are written back.
    ValueList maps;
    for (const RoutineStepPtr &s : *holder.steps)
        maps.push_back(s->toMap());
    ValueMap fields;
    fields.insert(QStringLiteral("steps"), std::move(maps));
    // The save targets the routine captured before the sheet opened, not routine_, which the
    // stream may have replaced meanwhile.
    Database::editRoutineWithMap(std::move(fields), routine); // not awaited
    // The shared holder is reset only after its steps have been read out.
    holder.reset();
}

void RoutineScreenState::start() { startRun(); }

QCoro::Task<void> RoutineScreenState::startRun()
{
    // Returns at once when the account or routines have not arrived, when every step is done
    // today, or while a share is loading.
    if (!canStart() || loading_)
        co_return;
    // The flag is copied before the first await; if the screen is destroyed while the run is
    // prepared, it then reads false.
    const std::shared_ptr<bool> alive = alive_;
    const QStringList reminders = reminderList();
    // The switches are stored before the run, and also passed to it as its voice reminders.
    writeVoiceReminders();
    RunStart::Options options;
    options.analyticsEvent = QStringLiteral("routine_screen_start");
    options.analyticsProperties.insert(QStringLiteral("voiceReminders"), ValueList(reminders.begin(), reminders.end()));
    options.studyData.insert(QStringLiteral("voiceReminders"), !reminders.isEmpty());
    options.voiceReminders = reminders;
    std::unique_ptr<CompleteRoutineScreenState> run =
        co_await RunStart::prepare(routine_, remainingSteps(), account_, std::move(options));
    Navigator *nav = Navigator::current();
    if (!*alive || !nav)
        co_return;
    co_await RunStart::open(*nav, std::move(run));
    // After the run screen closes, rebuild refreshes the cards and times, provided the screen
    // still exists.
    if (*alive)
        rebuild();
}

QString RoutineScreenState::shareText(const Routine &routine, const QString &link)
{
    return tr("Here's the link to '") + routine.name + tr("', a routine I made on the Dayloom app: ") + link;
}

void RoutineScreenState::share() { shareRoutine(); }

QCoro::Task<void> RoutineScreenState::shareRoutine()
{
    if (!found_ || loading_)
        co_return;
    Analytics::capture(QStringLiteral("routine_screen_share"));
    const std::shared_ptr<bool> alive = alive_;
    // A routine that already has a link is shared at once, with no loading state.
    if (routine_.shareLink) {
        Database::shareRoutine(routine_); // not awaited: refreshes the shared copy
        ShareSheet::instance().shareText(shareText(routine_, *routine_.shareLink));
        setNotice(tr("Link copied to the clipboard"));
        co_return;
    }
    setLoading(true);
    // The copy ties the link and the share text to the routine the request was made for, even if
    // routine_ is replaced during the await.
    Routine routine = routine_;
    std::optional<QString> link;
    try {
        link = co_await LinkService::createRoutineLink(routine);
    } catch (const std::exception &e) {
        // A failure is only logged; link stays empty, and the user sees the retry notice below.
        Log::print(QStringLiteral("error while creating routine link: ") + QString::fromUtf8(e.what()));
    }
    if (!*alive)
        co_return;
    setLoading(false);
    if (!link) {
        setNotice(tr("The link could not be made. Please try again."));
        co_return;
    }
    // The link is kept on routine_ only if it still has the same id; otherwise the link is only
    // shared.
    if (routine_.id == routine.id)
        routine_.shareLink = link;
    ShareSheet::instance().shareText(shareText(routine, *link));
    setNotice(tr("Link copied to the clipboard"));
}

} // namespace dayloom
