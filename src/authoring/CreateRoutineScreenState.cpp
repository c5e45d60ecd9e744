/*
 * Holds the routine editor's form. The name, trigger, start time, weekdays, flexible flag and task
 * alarm live in this object, while the steps live in a SelectRoutineProvider (the one passed in,
 * or the current one). fill loads the form from the input routine or from blank defaults. It runs
 * at once when Inputs are given, or from componentComplete when QML sets the inputs as properties.
 * Sheets for the trigger, the reminder time and the steps are opened through the Navigator and
 * answer through the "receiver" property, and step cards are rebuilt from the holder whenever it
 * changes or a step sheet closes.
 */
#include "CreateRoutineScreenState.h"

#include "CreateStepScreenState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "model/DateHelper.h"
#include "platform/NotificationCenter.h"
#include "ui/Navigator.h"

#include <QCoreApplication>
#include <QDateTime>

namespace dayloom {

const QString CreateRoutineScreenState::kRouteName = QStringLiteral("Create routine");
const QString CreateRoutineScreenState::kScreen = QStringLiteral("CreateRoutineScreen");

namespace {
const QString kTriggerRoute = QStringLiteral("Add Trigger");
const QString kTriggerScreen = QStringLiteral("AddContextScreen");
const QString kReminderRoute = QStringLiteral("Set Reminder");
const QString kReminderScreen = QStringLiteral("SetReminder");
const QString kPickerRoute = QStringLiteral("Pick Step");
constexpr int kReminderSheetHeight = 360;

QString trText(const char *text) { return QCoreApplication::translate("CreateRoutineScreen", text); }

// Pops the top route when it is the named one (a sheet the user may already
// have closed is left alone).
void popIf(const QString &routeName)
{
    if (Navigator *nav = Navigator::current(); nav && nav->topName() == routeName)
        nav->pop();
}
} // namespace

CreateRoutineScreenState::CreateRoutineScreenState(QObject *parent) : QObject(parent)
{
    // Here the inputs are not set yet, so fill waits for componentComplete.
    connect(&holder(), &SelectRoutineProvider::changed, this, &CreateRoutineScreenState::rebuildSteps);
}

CreateRoutineScreenState::CreateRoutineScreenState(Inputs inputs, SelectRoutineProvider *holder, QObject *parent)
    : QObject(parent), inputs_(std::move(inputs)), holder_(holder)
{
    // this-> is needed because the parameter holder hides the member function of the same name.
    connect(&this->holder(), &SelectRoutineProvider::changed, this, &CreateRoutineScreenState::rebuildSteps);
    fill();
}

CreateRoutineScreenState::~CreateRoutineScreenState() = default;

QVariantMap CreateRoutineScreenState::routeProperties(bool editing, const std::optional<Routine> &routine,
                                                      bool onboarding)
{
    QVariantMap props {{QStringLiteral("editing"), editing}, {QStringLiteral("onboarding"), onboarding}};
    // Without a routine the key is left out, which setRoutineValue treats as no routine.
    if (routine)
        props.insert(QStringLiteral("routine"), QVariant::fromValue(*routine));
    return props;
}

SelectRoutineProvider &CreateRoutineScreenState::holder() const
{
    // Falls back to the current provider when none was given or the given one was destroyed.
    return holder_ ? *holder_ : SelectRoutineProvider::current();
}

void CreateRoutineScreenState::componentComplete() { fill(); }

void CreateRoutineScreenState::setEditing(bool on)
{
    inputs_.editing = on;
    emit inputsChanged();
}

QVariant CreateRoutineScreenState::routineValue() const
{
    return inputs_.routine ? QVariant::fromValue(*inputs_.routine) : QVariant();
}

void CreateRoutineScreenState::setRoutineValue(const QVariant &value)
{
    // Only a variant holding exactly a Routine is kept; anything else, a null variant included,
    // clears it, which also makes canDelete false.
    if (value.canConvert<Routine>() && value.metaType() == QMetaType::fromType<Routine>())
        inputs_.routine = value.value<Routine>();
    else
        inputs_.routine.reset();
    emit inputsChanged();
}

void CreateRoutineScreenState::setOnboarding(bool on)
{
    inputs_.onboarding = on;
    emit inputsChanged();
}

// The form's initial values, from the given routine or the blank defaults.
void CreateRoutineScreenState::fill()
{
    filled_ = true;
    if (const std::optional<Routine> &r = inputs_.routine) {
        // A stored name longer than kNameLimit (35) is shortened to 35 characters when loaded.
        name_ = r->name.left(kNameLimit);
        trigger_ = r->trigger;
        startTime_ = r->startTime ? std::optional(r->startTime->toLocal()) : std::nullopt;
        weekdays_ = r->weekdays;
        taskAlarm_ = r->taskAlarm;
    } else {
        name_.clear();
        trigger_.reset();
        startTime_.reset();
        // A new routine starts with every day from englishDayNames selected.
        weekdays_ = DateHelper::englishDayNames();
        taskAlarm_ = false;
    }
    // flexible_ is false after every fill, even for a routine stored with no weekdays.
    flexible_ = false;
    emit formChanged();
    rebuildSteps();
}

void CreateRoutineScreenState::shown()
{
    if (inputs_.routine)
        holder().setRoutine(std::make_shared<Routine>(*inputs_.routine));
}

QString CreateRoutineScreenState::title() const { return inputs_.editing ? trText("Edit") : trText("Create"); }

QString CreateRoutineScreenState::saveText() const
{
    return inputs_.editing ? trText("SAVE CHANGES") : trText("CREATE ROUTINE");
}

void CreateRoutineScreenState::setName(const QString &name)
{
    const QString limited = name.left(kNameLimit);
    if (limited == name_)
        return;
    name_ = limited;
    emit formChanged();
}

QString CreateRoutineScreenState::triggerText() const
{
    return trigger_ ? *trigger_ : trText("Add trigger");
}

QStringList CreateRoutineScreenState::dayLabels() const
{
    QStringList labels;
    for (const QString &day : DateHelper::englishDayNames())
        labels << QCoreApplication::translate("Weekdays", day.toUtf8().constData());
    return labels;
}

QStringList CreateRoutineScreenState::dayValues() const { return DateHelper::englishDayNames(); }

void CreateRoutineScreenState::setWeekdays(const QVariantList &selection)
{
    weekdays_.clear();
    // The whole selection replaces the old one; an empty selection leaves no weekdays. The signal
    // is sent even when nothing changed.
    for (const QVariant &v : selection)
        weekdays_ << v.toString();
    emit formChanged();
}

void CreateRoutineScreenState::setFlexible(bool on)
{
    if (flexible_ == on)
        return;
    flexible_ = on;
    emit formChanged();
}

QString CreateRoutineScreenState::startTimeText() const
{
    return startTime_ ? Singleton::instance().hourFormat.format(*startTime_) : trText("Add time");
}

int CreateRoutineScreenState::stepCount() const
{
    const Steps &steps = holder().steps;
    return steps ? int(steps->size()) : 0;
}

std::int64_t CreateRoutineScreenState::totalMinutes() const
{
    std::int64_t total = 0;
    if (const Steps &steps = holder().steps)
        for (const RoutineStepPtr &s : *steps)
            total += s->minutes;
    return total;
}

QString CreateRoutineScreenState::durationText() const
{
    // The "{}" in the translated text becomes formatMinutes of the step total.
    return trText("{}h\noverall").replace(QStringLiteral("{}"), DateHelper::formatMinutes(totalMinutes()));
}

QString CreateRoutineScreenState::stepCountText() const
{
    return trText("{} steps").replace(QStringLiteral("{}"), QString::number(stepCount()));
}

void CreateRoutineScreenState::rebuildSteps()
{
    std::vector<StepCardModel::Row> rows;
    if (const Steps &steps = holder().steps) {
        for (std::size_t i = 0; i < steps->size(); ++i) {
            StepCardState::Inputs in;
            in.step = (*steps)[i];
            // Each card captures its index i for editStep, so the cards must be rebuilt whenever
            // the step order may have changed.
            in.onTap = [this, i] { editStep(int(i)); };
            rows.push_back({QString(), new StepCardState(std::move(in))});
        }
    }
    cards_.sync(std::move(rows));
    emit stepsChanged();
}

void CreateRoutineScreenState::setLoading(bool on)
{
    if (loading_ == on)
        return;
    loading_ = on;
    emit loadingChanged();
}

void CreateRoutineScreenState::openTrigger()
{
    Navigator *nav = Navigator::current();
    if (!nav || !Navigator::hasScreen(kTriggerScreen))
        return;
    nav->showSheet(kTriggerRoute, kTriggerScreen,
                   {{QStringLiteral("trigger"), trigger_ ? QVariant(*trigger_) : QVariant()},
                    {QStringLiteral("receiver"), QVariant::fromValue<QObject *>(this)}});
}

void CreateRoutineScreenState::triggerChosen(const QVariant &trigger)
{
    // A null or invalid answer clears the trigger; any other value is stored as its string form.
    if (trigger.isNull() || !trigger.isValid())
        trigger_.reset();
    else
        trigger_ = trigger.toString();
    emit formChanged();
    // Only the trigger sheet is popped, and only if it is still on top.
    popIf(kTriggerRoute);
}

void CreateRoutineScreenState::openReminder()
{
    if (!startTime_) {
        bool allowed = false;
        // A failed permission check is logged and recorded as not allowed, so the sheet still
        // opens.
        try {
            allowed = NotificationCenter::instance().isAllowed();
        } catch (const std::exception &e) {
            Log::print(QStringLiteral("error while checking notif permission ") + QString::fromUtf8(e.what()));
        }
        Analytics::capture(QStringLiteral("routine_editor_add_time_tapped"),
                           {{QStringLiteral("notificationsAllowed"), allowed}});
        // The first opening sets the time to now, so the sheet always gets a start time to show.
        startTime_ = Clock::now();
        emit formChanged();
    }
    Navigator *nav = Navigator::current();
    if (!nav || !Navigator::hasScreen(kReminderScreen))
        return;
    nav->showSheet(kReminderRoute, kReminderScreen,
                   {{QStringLiteral("initialTime"), startTime_->toQDateTime()},
                    {QStringLiteral("receiver"), QVariant::fromValue<QObject *>(this)}},
                   SheetOptions {true, true, kReminderSheetHeight});
}

void CreateRoutineScreenState::reminderChanged(const QVariant &time)
{
    // The sheet may send a LocalDateTime or a QDateTime. A valid time keeps the sheet open. Only
    // an answer that is neither clears the time and closes the sheet.
    if (time.metaType() == QMetaType::fromType<LocalDateTime>()) {
        startTime_ = time.value<LocalDateTime>();
    } else if (const QDateTime dt = time.toDateTime(); time.isValid() && !time.isNull() && dt.isValid()) {
        startTime_ = LocalDateTime::fromQDateTime(dt);
    } else {
        startTime_.reset();
        emit formChanged();
        popIf(kReminderRoute);
        return;
    }
    emit formChanged();
}

void CreateRoutineScreenState::addStep()
{
    // At kMaxSteps (52) steps the plus button does nothing.
    if (!canAddStep())
        return;
    const bool library = Singleton::instance().stepCreationLibrary;
    // nextStep is 1-based, so with 3 steps the picker opens for step 4; stepCreationLibrary
    // chooses which picker screen is shown.
    QVariantMap props {{QStringLiteral("nextStep"), stepCount() + 1}};
    if (library)
        props.insert(QStringLiteral("routineName"), name_);
    openStepSheet(kPickerRoute, library ? QStringLiteral("PickStepScreen") : QStringLiteral("OldPickStepScreen"),
                  props);
}

void CreateRoutineScreenState::editStep(int index)
{
    const Steps &steps = holder().steps;
    if (!steps || index < 0 || std::size_t(index) >= steps->size())
        return;
    const RoutineStep &step = *(*steps)[std::size_t(index)];
    CreateStepScreenState::Inputs in;
    in.editing = true;
    in.name = step.name;
    in.minutes = step.minutes;
    in.emoji = step.emoji;
    // stepNumber is 1-based: the card at index 0 opens as step 1.
    in.stepNumber = index + 1;
    in.subtasks = step.subtasks;
    auto *editor = new CreateStepScreenState(std::move(in), &holder()); // the route owns it
    openStepSheet(CreateStepScreenState::kRouteName, QStringLiteral("CreateStepScreen"),
                  {{QStringLiteral("state"), QVariant::fromValue<QObject *>(editor)}});
}

QCoro::Task<void> CreateRoutineScreenState::openStepSheet(QString routeName, QString screen, QVariantMap props)
{
    Navigator *nav = Navigator::current();
    if (!nav)
        co_return;
    const QPointer<CreateRoutineScreenState> self(this);
    // The await lasts until the sheet closes; the cards are then rebuilt if this object still
    // exists.
    co_await nav->showSheet(routeName, screen, props);
    if (self)
        self->rebuildSteps();
}

void CreateRoutineScreenState::moveStep(int from, int to)
{
    const Steps &steps = holder().steps;
    const int n = stepCount();
    // With no step list stepCount is 0, so every call returns here before the null list is
    // dereferenced.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // The list is copied and replaced through setSteps instead of being edited in the holder's
    // list in place.
    StepList list = *steps;
    RoutineStepPtr moved = list[std::size_t(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, moved);
    holder().setSteps(makeSteps(std::move(list)));
}

} // namespace dayloom
