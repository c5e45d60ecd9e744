/*
 * Drives a routine being run. It keeps its own step copies, a vector of recorded seconds and one
 * TimerCardState per step; these three vectors stay index-aligned through moveToEnd and moveTo.
 * The constructor builds them, restores a resumed position and starts start(), which loads the
 * account, music and live activity. Card callbacks look up their card's current index and call
 * onComplete, onSkip, onDoLater, onPrevious, onReset, onAddTime, onPauseToggle or reorder. These
 * stop stopwatches, update stats, reschedule notifications and move currentIndex_ through
 * moveToPage, which recomputes scheduledEnd_, redraws every card and saves the run for resume.
 */
#include "CompleteRoutineScreenState.h"

#include "AISupport.h"
#include "AudioProvider.h"
#include "Feedback.h"
#include "LiveActivity.h"
#include "RunHelpers.h"
#include "RunServices.h"
#include "WriteNoteScreenState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "model/RoutineUtils.h"
#include "platform/Haptics.h"
#include "platform/KeepAwake.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QFile>
#include <QGuiApplication>
#include <QTimer>

namespace dayloom {

const QString CompleteRoutineScreenState::kRouteName = QStringLiteral("Complete Routine");
const QString CompleteRoutineScreenState::kFinishRouteName = QStringLiteral("Routine finished");
const QString CompleteRoutineScreenState::kFinishScreen = QStringLiteral("FinishedRoutine");

namespace run_detail {

// Rotates [i, end) left by one, so element i goes last and the ones after it move up. For example,
// {A,B,C,D} with i=1 becomes {A,C,D,B}. i must be below size.
template <typename T>
void moveToEnd(std::vector<T> &v, std::size_t i)
{
    std::rotate(v.begin() + i, v.begin() + i + 1, v.end());
}

// Moves one element and shifts the ones between. For example, {A,B,C,D} from 0 to 2 gives
// {B,C,A,D}, and from 3 to 1 gives {A,D,B,C}. Equal indices change nothing, and both indices must
// be below size.
template <typename T>
void moveTo(std::vector<T> &v, std::size_t from, std::size_t to)
{
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else if (to < from)
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

} // namespace run_detail

using namespace run_detail;

CompleteRoutineScreenState::CompleteRoutineScreenState(Inputs in, QObject *parent)
    : QObject(parent), routine_(std::move(in.routine)), showGuide_(in.showGuide)
{
    StepList copies;
    // in.steps is used when it is non-empty, otherwise the routine's steps. The run then works on
    // the objects built from copy(), not on the input pointers.
    for (const RoutineStepPtr &s : in.steps.empty() ? *routine_.steps : in.steps)
        copies.push_back(makeStep(s->copy()));
    steps_ = makeSteps(std::move(copies));
    // There is one zero per step; a resumed step gets its seconds below.
    elapsedSeconds_.assign(steps_->size(), 0);

    // Resume info with stats continues those stats; otherwise the stats start fresh with in.start.
    if (in.completionInfo && in.completionInfo->completionStats) {
        completionStats_ = *in.completionInfo->completionStats;
    } else {
        completionStats_.start = in.start;
    }
    // Initially only the first step's minutes are counted; moveToPage later sums every remaining
    // step.
    scheduledEnd_ = Clock::now().addMinutes(steps_->empty() ? 0 : steps_->front()->minutes);

    const bool resuming = in.completionInfo.has_value();
    if (resuming && !steps_->empty()) {
        const CompletionInfo &info = *in.completionInfo;
        // If the saved stepId matches no step, found stays 0 and the resumed run starts at the
        // first step.
        int found = 0;
        for (std::size_t i = 0; i < steps_->size(); ++i) {
            if ((*steps_)[i]->id == info.stepId) {
                found = int(i);
                break;
            }
        }
        currentIndex_ = std::min(found, stepCount() - 1);
        // The time away is added to the step's saved time, in whole seconds. For example, closing
        // 90 s ago with stepTime 40 gives 130.
        const std::int64_t away = Clock::now().microsSince(info.closedTime) / kMicrosPerSecond;
        elapsedSeconds_[currentIndex_] = away + info.stepTime;
    }

    // Cards are built after elapsedSeconds_ is filled, so a resumed card starts from its restored
    // seconds.
    for (int i = 0; i < stepCount(); ++i)
        cards_.push_back(makeCard((*steps_)[i], i));

    // The cast fails under a plain QCoreApplication, and then no foreground changes trigger
    // saveForResume.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &CompleteRoutineScreenState::onApplicationStateChanged);
    connect(&AudioProvider::instance(), &AudioProvider::isPlayingChanged, this,
            &CompleteRoutineScreenState::musicPlayingChanged);
    // Kept from its first step on, so that a run survives the process ending
    // at any moment (not only leaving the foreground).
    saveForResume();
    // start suspends on readAccount; everything it does afterwards checks alive_ first.
    start(resuming);
}

CompleteRoutineScreenState::~CompleteRoutineScreenState()
{
    *alive_ = false;
    alive_.reset();
    unawaited(RunServices::instance().pauseTimerNotifications());
}

// ---------------------------------------------------------------- start

QCoro::Task<void> CompleteRoutineScreenState::start(bool resuming)
{
    std::weak_ptr<bool> alive = alive_;
    auto read = readAccount();
    std::optional<Account> account = co_await read;
    if (alive.expired())
        co_return;
    // Without an account, account_ keeps its defaults, and those decide music and keep-awake.
    if (account)
        account_ = *account;
    AudioProvider &music = AudioProvider::instance();
    // The track is loaded before play, which only resumes the loaded player.
    music.initialize();
    if (account_.playBackgroundMusic)
        unawaited(music.play());
    keepAwakeRule();

    // Activities from before the resume are ended here; startLiveActivity also ends all activities
    // again before creating one.
    if (resuming && Singleton::instance().liveActivitiesSupported) {
        try {
            auto end = LiveActivity::endAll();
            co_await end;
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("error ending live activities"));
            Log::print(errorText(e));
        }
        if (alive.expired())
            co_return;
    }
    // A resumed run starts its live activity from the current step's restored seconds.
    const std::int64_t startedSeconds = steps_->empty() ? 0 : elapsedSeconds_[currentIndex_];
    auto live = startLiveActivity(startedSeconds);
    co_await live;
    if (alive.expired())
        co_return;
    // started_ is set only after the live activity attempt, and only while this object is alive.
    started_ = true;
    emit startedChanged();
}

// ---------------------------------------------------------------- cards and pages

TimerCardState *CompleteRoutineScreenState::makeCard(const RoutineStepPtr &step, int index)
{
    TimerCardState::Callbacks cb;
    // The callbacks hold a raw pointer, and every card has this object as its Qt parent, so the
    // cards do not outlive it.
    auto self = this;
    // Each callback finds its card's current position, which reordering changes.
    auto at = [self](TimerCardState *card) { return self->indexOf(card); };
    auto *card = new TimerCardState(step, elapsedSeconds_[index], inputsFor(index), {}, this);
    cb.onTick = [self, card, at](std::int64_t s) { self->onTick(at(card), s); };
    cb.onComplete = [self, card, at](Stopwatch &) { self->onComplete(at(card)); };
    cb.onSkip = [self, card, at](Stopwatch &) { self->onSkip(at(card)); };
    cb.onDoLater = [self, card, at](Stopwatch &) { self->onDoLater(at(card)); };
    cb.onPrevious = [self, card, at](Stopwatch &) { self->onPrevious(at(card)); };
    cb.onReset = [self, card, at](Stopwatch &) { self->onReset(at(card)); };
    // Rescheduling needs no index: it opens the sheet for the whole run.
    cb.onReschedule = [self](Stopwatch &) { self->openReorderSheet(); };
    cb.onAddTime = [self, card, at](std::int64_t planned) { self->onAddTime(at(card), planned); };
    cb.onPauseToggle = [self, card, at](bool paused, Stopwatch &) { self->onPauseToggle(at(card), paused); };
    cb.onAISupport = [self, card, at](const QString &) { self->onAISupport(at(card)); };
    // The card pointer is passed because openNotes looks up its index only after the notes sheet
    // closes.
    cb.onNotes = [self, card] { self->openNotes(card); };
    card->setCallbacks(std::move(cb));
    return card;
}

TimerCardState::Inputs CompleteRoutineScreenState::inputsFor(int index) const
{
    TimerCardState::Inputs in;
    in.index = index;
    in.steps = steps_;
    // Only the current card is active, and only while the run is not paused.
    in.active = index == currentIndex_ && !isPaused_;
    in.showGuide = showGuide_;
    in.minutesLeft = minutesLeft();
    return in;
}

QCoro::Task<void> CompleteRoutineScreenState::openNotes(TimerCardState *card)
{
    std::weak_ptr<bool> alive = alive_;
    // The routineAlarm setting comes from the account read in start(), or from the defaults if it
    // is still loading.
    auto sheet = WriteNoteScreenState::open(routine_, card->step(), account_.routineAlarm);
    co_await sheet;
    // The card shows the saved notes.
    if (!alive.expired() && indexOf(card) >= 0)
        card->setInputs(inputsFor(indexOf(card)));
}

int CompleteRoutineScreenState::indexOf(const TimerCardState *card) const
{
    const auto it = std::find(cards_.begin(), cards_.end(), card);
    return it == cards_.end() ? -1 : int(it - cards_.begin());
}

TimerCardState *CompleteRoutineScreenState::card(int index) const
{
    // Returns nullptr outside [0, size), so callers may pass any index.
    return index >= 0 && std::size_t(index) < cards_.size() ? cards_[index] : nullptr;
}

QList<QObject *> CompleteRoutineScreenState::cardObjects() const
{
    QList<QObject *> list;
    for (TimerCardState *c : cards_)
        list << c;
    return list;
}

// Sums the minutes from the current step to the end and subtracts the whole minutes elapsed on the
// current step. For example, steps of 5, 10 and 15 minutes at index 1 with 130 s gives 25 - 2 =
// 23. It falls below zero when the current step runs well past the total.
std::int64_t CompleteRoutineScreenState::minutesLeft() const
{
    if (steps_->empty())
        return 0;
    std::int64_t sum = 0;
    for (std::size_t i = std::size_t(currentIndex_); i < steps_->size(); ++i)
        sum += (*steps_)[i]->minutes;
    return sum - elapsedSeconds_[currentIndex_] / 60;
}

void CompleteRoutineScreenState::redraw()
{
    for (int i = 0; i < int(cards_.size()); ++i)
        cards_[i]->setInputs(inputsFor(i));
    // Brought up to date here, so onTick only pushes later changes.
    lastMinutesLeft_ = minutesLeft();
    keepAwakeRule();
}

void CompleteRoutineScreenState::keepAwakeRule()
{
    // Only ever turns keep-awake on; the ending paths turn it off with enable(false).
    if (!finished_ && !stopped_ && account_.keepAwakeDuringRoutine)
        KeepAwake::enable(true);
}

void CompleteRoutineScreenState::moveToPage(int index, int moveMs)
{
    // Callers pass a valid index: moveToPage does not check it.
    currentIndex_ = index;
    pageMoveMs_ = moveMs;
    std::int64_t sum = 0;
    for (std::size_t i = std::size_t(index); i < steps_->size(); ++i)
        sum += (*steps_)[i]->minutes;
    // For example, remaining steps of 10 and 15 minutes give now + 25 min. Seconds already spent
    // on the current step are not subtracted.
    scheduledEnd_ = Clock::now().addMinutes(sum);
    redraw();
    emit currentIndexChanged();
    saveForResume();
}

void CompleteRoutineScreenState::setPaused(bool paused)
{
    // No signal is emitted when the value is unchanged.
    if (isPaused_ == paused)
        return;
    isPaused_ = paused;
    emit pausedChanged();
}

QString CompleteRoutineScreenState::stepsLeftText() const
{
    // On the last step this reads "1 step left"; otherwise it counts the current step too. For
    // example, 5 steps at index 1 gives "4 steps left".
    if (currentIndex_ >= stepCount() - 1)
        return tr("1 step left");
    return QString::number(stepCount() - currentIndex_) + tr(" steps left");
}

QString CompleteRoutineScreenState::stepCounterText() const
{
    return tr("Step ") + QString::number(currentIndex_ + 1) + tr(" out of ") + QString::number(stepCount());
}

bool CompleteRoutineScreenState::musicPlaying() const { return AudioProvider::instance().isPlaying(); }

// ---------------------------------------------------------------- ticks and speech

void CompleteRoutineScreenState::onTick(int i, std::int64_t seconds)
{
    // The text and last seconds are updated even when the tick is then ignored below.
    elapsedText_ = Utils::formatCountUp(seconds) + QStringLiteral(" min.");
    lastTickSeconds_ = seconds;
    // After a cancel, or for a card no longer in cards_, ticks record nothing.
    if (stopped_ || i < 0 || i >= stepCount())
        return;
    elapsedSeconds_[i] = seconds;
    // The reminder phrase depends on the step, its seconds and the routine's voice-reminder
    // setting; none means silence.
    if (auto phrase = TimerCardState::spokenReminder(*(*steps_)[i], seconds, routine_.voiceReminders))
        SpeechService::speak(*phrase);
    // The estimated finish moves only with whole minutes; tell the current card alone.
    if (i == currentIndex_) {
        const std::int64_t left = minutesLeft();
        // Only a change of whole minutes reaches the card, not every tick.
        if (left != lastMinutesLeft_) {
            lastMinutesLeft_ = left;
            cards_[i]->setMinutesLeft(left);
        }
    }
}

// ---------------------------------------------------------------- step moves

QCoro::Task<void> CompleteRoutineScreenState::notify(int index, std::int64_t seconds)
{
    // The notification uses the current pause flag and the task alarm setting, with seconds
    // already spent on the step at index.
    auto task = RunServices::instance().createNextStepNotification(
        index, isPaused_, routine_.name, *steps_, account_.taskAlarm, seconds);
    co_await task;
}

void CompleteRoutineScreenState::recordStudyEvent(const QString &event)
{
    studyEvent(event, routine_.id, routine_.name);
}

void CompleteRoutineScreenState::writeStep(int i)
{
    // The edit is stored without waiting for it to finish.
    unawaited(RunServices::instance().editStep(routine_, account_.routineAlarm, (*steps_)[i]));
}

QCoro::Task<void> CompleteRoutineScreenState::onAISupport(int i)
{
    Analytics::capture(QStringLiteral("ai_support_tapped"));
    if (i < 0 || i >= stepCount())
        co_return;
    std::weak_ptr<bool> alive = alive_;
    // The step object stays the same while the sheets are open, wherever a
    // reorder moves it.
    const RoutineStepPtr step = (*steps_)[i];
    const std::optional<Subtasks> subtasks = co_await AISupport::breakDown(
        account_.acceptedDisclaimer, step->name, step->subtasks, &SubtaskProvider::current());
    // nullopt means the disclaimer was declined, the sheet could not open, or the holder went
    // away.
    if (alive.expired() || !subtasks)
        co_return;
    // Accepting the disclaimer just recorded it on the account.
    account_.acceptedDisclaimer = true;
    // The edited subtasks go to the same step object even if a reorder moved it meanwhile.
    step->subtasks = *subtasks;
    unawaited(RunServices::instance().editStep(routine_, account_.routineAlarm, step));
}

QCoro::Task<void> CompleteRoutineScreenState::onComplete(int i)
{
    std::weak_ptr<bool> alive = alive_;
    try {
        if (i < 0 || i >= stepCount() || ending_ || stopped_)
            co_return;
        Stopwatch &sw = cards_[i]->stopwatch();
        sw.stop();
        // True only for the final index. For example, with 3 steps, i=2 gives 3 > 2.
        const bool last = i + 1 > stepCount() - 1;
        // The live activity moves to the next step before the awaits below.
        if (!last)
            updateLiveActivity(i + 1, isPaused_);
        else
            endLiveActivities();
        showGuide_ = false;
        // The guide is switched off for good after the first completed step.
        ValueMap guide {{QStringLiteral("showCompleteRoutineGuide"), false}};
        unawaited(RunServices::instance().writeUserData(std::move(guide)));
        const RoutineStepPtr step = (*steps_)[i];
        if (step->id) {
            // Completing clears any earlier skip of this step and records its stopwatch seconds.
            completionStats_.skippedSteps.remove(*step->id);
            completionStats_.stepTimes[*step->id] = sw.seconds();
        }
        Analytics::capture(QStringLiteral("step_completed"));
        step->completedAt = Clock::now();
        writeStep(i);
        if (!last) {
            Haptics::instance().play(Haptics::Effect::HeavyImpact);
            SoundService::playKaching();
            // The next step is notified with its own recorded seconds, which are nonzero if it was
            // visited before.
            auto next = notify(i + 1, elapsedSeconds_[i + 1]);
            co_await next;
            if (alive.expired())
                co_return;
            // The page moves only after the notification call returns, and only while this object
            // is alive.
            moveToPage(i + 1, kPageMoveMs);
        } else {
            endLiveActivities();
            Haptics::instance().play(Haptics::Effect::Vibrate);
            SoundService::playKaching();
            // Gets this card's stopwatch, which completeRoutine stops.
            auto done = completeRoutine(&sw);
            co_await done;
        }
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onSkip(int i)
{
    std::weak_ptr<bool> alive = alive_;
    try {
        if (i < 0 || i >= stepCount() || ending_ || stopped_)
            co_return;
        recordStudyEvent(QStringLiteral("skip_step"));
        Stopwatch &sw = cards_[i]->stopwatch();
        sw.stop();
        const RoutineStepPtr step = (*steps_)[i];
        if (step->id) {
            // The opposite of onComplete: the step time is removed and the skip is stored in
            // minutes.
            completionStats_.stepTimes.remove(*step->id);
            completionStats_.skippedSteps[*step->id] = sw.minutes();
        }
        // A skipped step loses any completion time set earlier.
        step->completedAt.reset();
        const bool last = i == stepCount() - 1;
        if (!last)
            updateLiveActivity(i + 1, isPaused_);
        else
            endLiveActivities();
        writeStep(i);
        Analytics::capture(QStringLiteral("step_skipped"));
        if (last) {
            endLiveActivities();
            auto done = completeRoutine(&sw);
            co_await done;
        } else {
            auto next = notify(i + 1, elapsedSeconds_[i + 1]);
            co_await next;
            if (alive.expired())
                co_return;
            moveToPage(i + 1, kPageMoveMs);
        }
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onDoLater(int i)
{
    try {
        // The last step cannot be put later, so i must be below stepCount - 1.
        if (i < 0 || i >= stepCount() - 1)
            co_return;
        cards_[i]->stopwatch().stop();
        // All three vectors rotate together so that index i keeps pairing a step with its seconds
        // and card. currentIndex_ is left as is, so when i is current, the following step now
        // takes its place.
        moveToEnd(elapsedSeconds_, i);
        moveToEnd(*steps_, i);
        moveToEnd(cards_, i);
        emit cardsChanged();
        redraw();
        emit currentIndexChanged();
        saveForResume();
        updateLiveActivity(i, isPaused_);
        // Notified with the seconds of the step now at i, not the step that was moved away.
        auto next = notify(i, elapsedSeconds_[i]);
        co_await next;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onPrevious(int i)
{
    try {
        // The first step has no previous step.
        if (i < 1 || i >= stepCount())
            co_return;
        cards_[i]->stopwatch().stop();
        updateLiveActivity(i - 1, isPaused_);
        // The page moves before the notification is awaited, unlike onComplete and onSkip.
        moveToPage(i - 1, kPageMoveMs);
        auto back = notify(i - 1, elapsedSeconds_[i - 1]);
        co_await back;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onAddTime(int i, std::int64_t plannedSeconds)
{
    try {
        // Planned seconds become whole minutes below, truncated. For example, 450 s gives 7
        // minutes.
        if (i < 0 || i >= stepCount())
            co_return;
        (*steps_)[i]->minutes = plannedSeconds / 60;
        redraw();
        updateLiveActivity(i, isPaused_);
        auto again = notify(i, elapsedSeconds_[i]);
        co_await again;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onReset(int i)
{
    std::weak_ptr<bool> alive = alive_;
    try {
        if (i < 0 || i >= stepCount())
            co_return;
        // The notification is rescheduled from 0 before the stopwatch is cleared, and the
        // stopwatch is left alone if this object went away during the await.
        auto again = notify(i, 0);
        co_await again;
        if (alive.expired())
            co_return;
        Stopwatch &sw = cards_[i]->stopwatch();
        sw.stop();
        sw.setPresetTime(0);
        sw.reset(); // reports 0 through onTick
        // A reset always unpauses the run.
        setPaused(false);
        redraw();
        // 200 microseconds: the next turn of the event loop.
        QTimer::singleShot(0, this, [this, i] { updateLiveActivity(i, isPaused_); });
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

QCoro::Task<void> CompleteRoutineScreenState::onPauseToggle(int i, bool paused)
{
    try {
        if (i < 0 || i >= stepCount())
            co_return;
        setPaused(paused);
        redraw();
        updateLiveActivity(i, paused);
        // Pausing cancels the timer notifications; resuming schedules them again from the card's
        // stopwatch seconds.
        if (paused) {
            auto pause = RunServices::instance().pauseTimerNotifications();
            co_await pause;
        } else {
            auto again = notify(i, cards_[i]->stopwatch().seconds());
            co_await again;
        }
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

void CompleteRoutineScreenState::moveStep(int from, int to) { reorder(from, to); }

QCoro::Task<void> CompleteRoutineScreenState::reorder(int f, int t)
{
    try {
        const int n = stepCount();
        if (f < 0 || f >= n || t < 0 || t >= n || f == t)
            co_return;
        // The current card's seconds are read before the vectors move, and are used for the
        // notification afterwards.
        const Stopwatch &current = cards_[currentIndex_]->stopwatch();
        const std::int64_t seconds = current.seconds();
        moveTo(elapsedSeconds_, f, t);
        moveTo(*steps_, f, t);
        moveTo(cards_, f, t);
        emit cardsChanged();
        const int c = currentIndex_;
        // If the current step itself moved, the page follows it to t with 0 ms. Otherwise the
        // current index shifts by one when a step crosses it. For example, with current 2, moving
        // 0 to 3 leaves the current step at 1, and with current 1, moving 3 to 0 puts it at 2.
        if (c == f)
            moveToPage(t, 0);
        else if (f < c && t >= c)
            moveToPage(c - 1, 1);
        else if (c < f && c >= t)
            moveToPage(c + 1, 1);
        else
            redraw();
        // By now currentIndex_ points at the same current step in its new position.
        auto again = notify(currentIndex_, seconds);
        co_await again;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

void CompleteRoutineScreenState::openReorderSheet()
{
    SheetOptions options;
    options.dismissible = true;
    options.draggable = false;
    QVariantMap props {{QStringLiteral("run"), QVariant::fromValue<QObject *>(this)}};
    // The sheet's result is ignored: the sheet acts on this object through the "run" property.
    Navigator::current()->showSheet(QStringLiteral("Reorder"), QStringLiteral("ReorderSheet"), props, options);
}

void CompleteRoutineScreenState::closeReorderSheet()
{
    // Pops only when the top entry is a sheet, so the run screen itself is never popped here.
    if (Navigator::current() && Navigator::current()->topIsSheet())
        Navigator::current()->pop();
}

QVariantList CompleteRoutineScreenState::reorderRows() const
{
    QVariantList rows;
    for (int i = 0; i < stepCount(); ++i) {
        const RoutineStep &s = *(*steps_)[i];
        // The "current" flag marks the row of currentIndex_, so the sheet can highlight it.
        rows << QVariantMap {{QStringLiteral("name"), s.name},
                             {QStringLiteral("emoji"), s.emoji},
                             {QStringLiteral("minutes"), qint64(s.minutes)},
                             {QStringLiteral("current"), i == currentIndex_}};
    }
    return rows;
}

} // namespace dayloom
