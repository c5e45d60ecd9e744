/*
 * These are the ending paths of CompleteRoutineScreenState. completeRoutine finishes a run and
 * opens the finish screen, and confirmCancel abandons it and pops the screen. saveForResume stores
 * progress in ActiveRunStore, and the live-activity methods mirror the current step. Coroutines
 * copy alive_ into a weak_ptr before any await and return once it has expired, because the
 * destructor resets alive_. The flags ending_, finished_ and stopped_ gate later work:
 * completeCurrentStep and saveForResume do nothing once any is set, and confirmCancel writes no
 * stats once ending_ is set.
 */
#include "CompleteRoutineScreenState.h"

#include "AudioProvider.h"
#include "FinishedRoutineState.h"
#include "LiveActivity.h"
#include "RunHelpers.h"
#include "RunServices.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "platform/KeepAwake.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

// The run screen's endings (complete, cancel), music, saving for resume and the
// live activity.
namespace dayloom {

using namespace run_detail;

// ---------------------------------------------------------------- ending

QCoro::Task<void> CompleteRoutineScreenState::completeRoutine(Stopwatch *stopwatch)
{
    // Because the destructor resets alive_, expired() becoming true after any co_await means this
    // object is gone, and no member may be touched.
    std::weak_ptr<bool> alive = alive_;
    RunServices &services = RunServices::instance();
    // Set first so that, during the awaits below, onComplete, onSkip, completeCurrentStep and
    // saveForResume reject further moves, and a cancel does not write a second stats record.
    ending_ = true;
    try {
        setPaused(true);
        stopwatch->stop();
        AudioProvider::instance().stop();
        redraw();
        // Notification failures are caught in their own block, so the data writes below still run.
        try {
            auto cancelProgress = services.cancelProgressNotif();
            co_await cancelProgress;
            auto pause = services.pauseTimerNotifications();
            co_await pause;
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("Error handling notifications: ") + errorText(e));
        }
        if (alive.expired())
            co_return;
        try {
            auto stats = services.writeCompletionStats(routine_, completionStats_);
            co_await stats;
            if (alive.expired())
                co_return;
            // The stored run is cleared only after the stats write succeeded. If
            // writeCompletionStats throws, this line and writeEndTime are both skipped.
            ActiveRunStore::clearRun();
            auto endTime = services.writeEndTime(routine_);
            co_await endTime;
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("Error handling data operations: ") + errorText(e));
        }
        if (alive.expired())
            co_return;
        try {
            Analytics::capture(QStringLiteral("routine_completed"),
                               {{QStringLiteral("routineName"), routine_.name}});
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("Error handling analytics: ") + errorText(e));
        }
        // Appended before FinishedRoutineState copies routine_, so the finish screen sees this
        // completion.
        routine_.completions.push_back(Timestamp::fromLocal(Clock::now()));
        try {
            auto study = services.studyEvent(QStringLiteral("complete_routine"), routine_.id, routine_.name);
            co_await study;
            if (alive.expired())
                co_return;
            // finished_ is set only after the study event succeeds. If studyEvent throws,
            // finished_ stays false and no finish screen opens.
            finished_ = true;
            KeepAwake::enable(false);
            if (Navigator *nav = Navigator::current()) {
                // The finish screen's route owns its state.
                auto *finish = new FinishedRoutineState({routine_, completionStats_, account_});
                nav->open(kFinishRouteName, kFinishScreen, {{QStringLiteral("state"), QVariant::fromValue<QObject *>(finish)}});
            }
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("Error in regular routine completion: ") + errorText(e));
        }
    } catch (const std::exception &e) {
        // The outer catch only receives errors from the steps not wrapped in their own try blocks,
        // such as the pause, stopwatch, music and redraw calls.
        Log::print(QStringLiteral("Fatal error in routine completion: ") + errorText(e));
        Log::print(QStringLiteral("Stack trace: ") + stackTrace());
    }
}

void CompleteRoutineScreenState::cancel()
{
    std::weak_ptr<bool> alive = alive_;
    // The sheet may call back after this object is gone; the captured weak_ptr turns that late
    // call into a no-op.
    auto confirm = [this, alive] {
        if (!alive.expired())
            confirmCancel();
    };
    Utils::showConfirmSheet(confirm, tr("Cancel completing routine"));
}

QCoro::Task<void> CompleteRoutineScreenState::confirmCancel()
{
    RunServices &services = RunServices::instance();
    endLiveActivities();
    Analytics::capture(QStringLiteral("routine_cancelled"));
    recordStudyEvent(QStringLiteral("cancel_routine"));
    // A run that has ended has stored its record already: leaving it writes no other.
    if (!ending_) {
        try {
            // The quit step is whatever step is current when the cancel is confirmed.
            if (!steps_->empty())
                completionStats_.quitStep = (*steps_)[currentIndex_]->id;
            // Not awaited, so the cancel continues while the stats are being written.
            unawaited(services.writeCompletionStats(routine_, completionStats_));
        } catch (const std::exception &e) {
            Log::print(errorText(e));
        }
    }
    finished_ = false;
    KeepAwake::enable(false);
    // Set before the stopwatches are stopped, so any tick they still report returns early in
    // onTick without recording seconds.
    stopped_ = true;
    AudioProvider::instance().stop();
    for (TimerCardState *c : cards_)
        c->stopwatch().stop();
    try {
        ActiveRunStore::clearRun();
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
    unawaited(services.cancelProgressNotif());
    // Captured here because no await happens before this point, so the object is still alive.
    std::weak_ptr<bool> alive = alive_;
    try {
        auto pause = services.pauseTimerNotifications();
        co_await pause;
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
    // The confirmation sheet and the run screen; this object goes with the latter.
    if (Navigator *nav = Navigator::current()) {
        if (nav->topIsSheet())
            nav->pop();
        // The run screen is popped only while this object is alive; otherwise it is taken to be
        // gone already.
        if (!alive.expired())
            nav->pop();
    }
}

// ---------------------------------------------------------------- keys, music, saving

void CompleteRoutineScreenState::completeCurrentStep()
{
    // Only while the run goes on, not once it ends.
    if (finished_ || stopped_ || ending_)
        return;
    // card() returns nullptr for an out-of-range index, for example in a run without steps.
    if (TimerCardState *current = card(currentIndex_))
        current->complete();
}

void CompleteRoutineScreenState::toggleMusic()
{
    Analytics::capture(QStringLiteral("music_toggled"));
    AudioProvider &music = AudioProvider::instance();
    // The new state is the opposite of what the provider reports, not of
    // account_.playBackgroundMusic. Both are then set to that value.
    const bool play = !music.isPlaying();
    ValueMap change {{QStringLiteral("playBackgroundMusic"), play}};
    account_.playBackgroundMusic = play;
    // The account change is stored without waiting, before playback starts or stops.
    unawaited(RunServices::instance().writeUserData(std::move(change)));
    if (play)
        unawaited(music.play());
    else
        music.stop();
}

void CompleteRoutineScreenState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Any state other than active counts as leaving the foreground and saves the run.
    if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        saveForResume();
}

void CompleteRoutineScreenState::saveForResume()
{
    // Nothing is stored once the run has ended or been cancelled, which keeps a cleared run from
    // being written again.
    if (steps_->empty() || finished_ || stopped_ || ending_)
        return;
    try {
        // A missing routine or step id is stored as an empty string. The current time and the
        // current step's recorded seconds are saved along with the steps and stats.
        ActiveRunStore::save(routine_.id.value_or(QString()), (*steps_)[currentIndex_]->id.value_or(QString()),
                             *steps_, Clock::now(), elapsedSeconds_[currentIndex_], scheduledEnd_,
                             completionStats_);
    } catch (const std::exception &e) {
        Log::print(QStringLiteral("Error saving the run: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- live activity

QCoro::Task<void> CompleteRoutineScreenState::startLiveActivity(std::int64_t startedSeconds)
{
    if (!Singleton::instance().liveActivitiesSupported)
        co_return;
    std::weak_ptr<bool> alive = alive_;
    try {
        // Every existing activity is ended first, so only this run's activity remains.
        auto end = LiveActivity::endAll();
        co_await end;
        if (alive.expired())
            co_return;
        // The local id is the current time in whole milliseconds.
        const QString localId = QString::number(Clock::now().micros() / 1000);
        // This placeholder payload (index 0, not paused, planned 0, left 0) is replaced at once by
        // the updateLiveActivity call below.
        const ValueMap payload = routine_.copyWith(steps_).toLiveMap(0, false, 0, 0, startedSeconds, elapsedText_);
        const QString id = LiveActivity::create(localId, payload);
        Log::print(QStringLiteral("activity id == ") + id);
        liveActivityId_ = id;
        updateLiveActivity(0, false);
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

void CompleteRoutineScreenState::updateLiveActivity(int index, bool paused)
{
    if (!Singleton::instance().liveActivitiesSupported || !liveActivityId_ || steps_->empty())
        return;
    try {
        // The index is checked against stepCount before elapsedSeconds_ and steps_ are indexed.
        if (index < 0 || index >= stepCount())
            return;
        const std::int64_t planned = (*steps_)[index]->minutes * 60;
        const std::int64_t started = elapsedSeconds_[index];
        // Seconds left of the step shown, from that step's own recorded seconds.
        const std::int64_t left = std::max<std::int64_t>(0, planned - started);
        // For example, a 10-minute step with 130 s recorded gives planned 600 and left 470. A step
        // past its plan gives left 0.
        const ValueMap payload = routine_.copyWith(steps_).toLiveMap(index, paused, planned, left, started, elapsedText_);
        LiveActivity::update(*liveActivityId_, payload);
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

void CompleteRoutineScreenState::endLiveActivities()
{
    try {
        // endAllNow is called synchronously, unlike the awaited endAll in startLiveActivity.
        LiveActivity::endAllNow();
    } catch (const std::exception &e) {
        Log::print(errorText(e));
    }
}

} // namespace dayloom
