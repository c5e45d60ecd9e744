/*
 * Backs the step card on a run-screen page. A count-up Stopwatch feeds the shown seconds, the
 * overtime colour and the finish estimate. The run screen pushes new Inputs through setInputs or
 * setMinutesLeft and gets every button press through the Callbacks, most of which receive the
 * card's own stopwatch.
 */
#include "TimerCardState.h"

#include "RunHelpers.h"

#include "core/Clock.h"
#include "core/Singleton.h"
#include "model/RoutineUtils.h"
#include "platform/Haptics.h"
#include "reminders/NotificationService.h"
#include "ui/ThemeSwitcher.h"

namespace dayloom {

const QColor TimerCardState::kAmber = QColor(255, 183, 46);
const QColor TimerCardState::kLightRed = QColor(249, 100, 100);
const QColor TimerCardState::kDarkRed = QColor(118, 4, 4);

// A 0-minute step ignores elapsedSeconds and starts at zero. Overtime compares against minutes ×
// 60, so any counted second of such a step is already overtime.
TimerCardState::TimerCardState(RoutineStepPtr step, std::int64_t elapsedSeconds, const Inputs &inputs,
                               Callbacks callbacks, QObject *parent)
    : QObject(parent),
      step_(std::move(step)),
      inputs_(inputs),
      callbacks_(std::move(callbacks)),
      maxTime_(step_->minutes * 60),
      stopwatch_(step_->minutes > 0 ? elapsedSeconds * 1000 : 0)
{
    shownSeconds_ = stopwatch_.seconds();
    overtime_ = shownSeconds_ > step_->minutes * 60;
    // Each second the stopwatch reports refreshes the shown time and also the finish estimate,
    // which follows the clock between redraws.
    connect(&stopwatch_, &Stopwatch::secondsChanged, this, [this](std::int64_t s) {
        setShownSeconds(s);
        updateFinishText();
    });
    connect(&stopwatch_, &Stopwatch::runningChanged, this, &TimerCardState::runningChanged);
    if (step_->minutes > 0) {
        // onTick is looked up in callbacks_ on every second, so callbacks replaced through
        // setCallbacks take effect without reconnecting.
        stopwatch_.onSecond = [this](std::int64_t s) {
            if (callbacks_.onTick)
                callbacks_.onTick(s);
        };
    }
    // The overtime red depends on the theme, so a theme change re-notifies timeColor. Without a
    // theme switcher, light red is used.
    if (auto *themes = ThemeSwitcher::current())
        connect(themes, &ThemeSwitcher::themeChanged, this, &TimerCardState::timeColorChanged);
    updateFinishText();
    if (inputs_.active)
        stopwatch_.start();
}

// Example with 10 minutes and both reminders chosen: at e = 300 the phrase is "name is halfway
// done, 5 minutes left" ((600 − 300) / 60), and at e = 570 it is "almost done". Every other second
// gives nothing. A 0-minute step never gets a phrase.
std::optional<QString> TimerCardState::spokenReminder(const RoutineStep &step, std::int64_t e,
                                                                  const QStringList &r)
{
    const std::int64_t m = step.minutes;
    const bool half = r.contains(QStringLiteral("half"));
    const bool end = r.contains(QStringLiteral("end"));
    const QString halfway = QStringLiteral(" is halfway done, ");
    const QString left = QStringLiteral(" minutes left");
    if ((end || half) && m == 1) {
        if (e == 30)
            return step.name + halfway + QString::number((60 - e) / 60) + left;
        return std::nullopt;
    }
    if (half && m != 0 && e == m * 60 / 2)
        return step.name + halfway + QString::number((m * 60 - e) / 60) + left;
    if (end && m != 0 && m * 60 == e + 30)
        return step.name + QStringLiteral(" is almost done, 30 seconds left");
    return std::nullopt;
}

// The stopwatch is started or stopped on each redraw, so it runs exactly while the inputs mark the
// card active. inputsChanged then refreshes every property read from the inputs.
void TimerCardState::setInputs(const Inputs &inputs)
{
    inputs_ = inputs;
    if (inputs_.active)
        stopwatch_.start();
    else
        stopwatch_.stop();
    updateFinishText();
    emit inputsChanged();
}

// Emits no inputsChanged, only finishTextChanged, and that only when the text differs.
void TimerCardState::setMinutesLeft(std::int64_t minutesLeft)
{
    inputs_.minutesLeft = minutesLeft;
    updateFinishText();
}

void TimerCardState::setCallbacks(Callbacks callbacks)
{
    callbacks_ = std::move(callbacks);
    emit inputsChanged();
}

// Index 0 gives i = -1, and no step list gives a count of 0; both give an empty name.
QString TimerCardState::previousStepName() const
{
    const int i = inputs_.index - 1;
    return i >= 0 && i < stepCount() ? (*inputs_.steps)[i]->name : QString();
}

// Steps are numbered from 1: at index 2 the next step is i = 3, shown as "4. name". On the last
// step, or with no list, the closing message is shown instead.
QString TimerCardState::nextStepText() const
{
    const int i = inputs_.index + 1;
    if (i >= stepCount())
        return tr("You're done with everything! 🎉");
    return QString::number(inputs_.index + 2) + QStringLiteral(". ") + (*inputs_.steps)[i]->name;
}

QString TimerCardState::scheduledText() const
{
    return QString::number(maxTime_ / 60) + tr(" min. scheduled");
}

QString TimerCardState::timeText() const { return Utils::formatCountUp(shownSeconds_) + tr(" min."); }

// Example: 300 of 600 seconds gives 0.5, and past the planned time it stays at 1.0. A 0-minute
// step gives 0 and avoids the division.
double TimerCardState::progress() const
{
    if (maxTime_ < 1)
        return 0;
    return std::min(1.0, double(shownSeconds_) / double(maxTime_));
}

QColor TimerCardState::timeColor() const
{
    if (!overtime_)
        return kAmber;
    const ThemeSwitcher *themes = ThemeSwitcher::current();
    const bool pink = themes && themes->themePath().startsWith(QLatin1String("pink"));
    return pink ? kDarkRed : kLightRed;
}

void TimerCardState::setShownSeconds(std::int64_t s)
{
    // Repeated values are dropped, so QML and the overtime check react only to real changes.
    if (s == shownSeconds_)
        return;
    shownSeconds_ = s;
    emit shownSecondsChanged();
    updateOvertime();
}

void TimerCardState::updateOvertime()
{
    // Overtime compares with the step's minutes, not maxTime_. The colour is re-notified only when
    // the side changes.
    const bool over = shownSeconds_ > step_->minutes * 60;
    if (over != overtime_) {
        overtime_ = over;
        emit timeColorChanged();
    }
}

void TimerCardState::updateFinishText()
{
    // The estimate is the current time plus the minutes left, in the user's hour format. It is
    // emitted only when the formatted text changes.
    const LocalDateTime end = Clock::now().addMinutes(inputs_.minutesLeft);
    const QString text = tr("Routine finished approx. ") + Singleton::instance().hourFormat.format(end);
    if (text != finishText_) {
        finishText_ = text;
        emit finishTextChanged();
    }
}

void TimerCardState::previous()
{
    if (callbacks_.onPrevious)
        callbacks_.onPrevious(stopwatch_);
}

void TimerCardState::reschedule()
{
    if (callbacks_.onReschedule)
        callbacks_.onReschedule(stopwatch_);
}

void TimerCardState::resetTimer()
{
    // The callback gets the stopwatch first. Zeroing the shown time afterwards also re-evaluates
    // the overtime colour.
    if (callbacks_.onReset)
        callbacks_.onReset(stopwatch_);
    setShownSeconds(0);
}

void TimerCardState::addMinute()
{
    // Example: a 10-minute step goes from 600 to 660 planned seconds. At 600 shown seconds the
    // progress drops from 1.0 to about 0.91, hence the emit below although the seconds are
    // unchanged.
    maxTime_ += 60;
    emit maxTimeChanged();
    emit shownSecondsChanged(); // the progress moves back
    // The callback runs before updateOvertime, so the raised minutes are seen there.
    if (callbacks_.onAddTime)
        callbacks_.onAddTime(maxTime_);
    updateOvertime(); // the run screen has raised the step's minutes
}

void TimerCardState::doLater()
{
    if (callbacks_.onDoLater)
        callbacks_.onDoLater(stopwatch_);
}

void TimerCardState::aiSupport()
{
    if (callbacks_.onAISupport)
        callbacks_.onAISupport(step_->name);
}

void TimerCardState::openNotes()
{
    if (!inputs_.showGuide && callbacks_.onNotes)
        callbacks_.onNotes();
}

void TimerCardState::startPause()
{
    // The paused flag is true when this press stopped the stopwatch and false when it started it.
    if (!stopwatch_.isRunning()) {
        stopwatch_.start();
        if (callbacks_.onPauseToggle)
            callbacks_.onPauseToggle(false, stopwatch_);
    } else {
        stopwatch_.stop();
        if (callbacks_.onPauseToggle)
            callbacks_.onPauseToggle(true, stopwatch_);
    }
}

void TimerCardState::complete()
{
    // With the guide shown, completion plays a heavy haptic and leaves the stopwatch to the
    // callback. Otherwise the callback gets it still running and it is stopped afterwards.
    if (inputs_.showGuide) {
        Haptics::instance().play(Haptics::Effect::HeavyImpact);
        if (callbacks_.onComplete)
            callbacks_.onComplete(stopwatch_);
    } else {
        if (callbacks_.onComplete)
            callbacks_.onComplete(stopwatch_);
        stopwatch_.stop();
    }
}

void TimerCardState::skip()
{
    // The callback sees the stopwatch before it is stopped.
    if (callbacks_.onSkip)
        callbacks_.onSkip(stopwatch_);
    stopwatch_.stop();
}

// The log task is started but not awaited, so the tap returns at once.
void TimerCardState::logNotifications() { run_detail::unawaited(Utils::logNotifs()); }

} // namespace dayloom
