/*
 * Backs the home screen: the selected weekday, the scheduled or flexible mode, the show-completed
 * and show-vacation toggles, seven weekday models and one flexible model. rebuild gathers one set
 * of page inputs, runs HomeRules for each page already asked for and for the flexible list, and
 * turns each HomeRow into a model row through describe. Routine and stats changes rebuild, while
 * account changes rebuild only when the tap guide flag differs from the last build. Routine
 * actions find the routine again by its row key, then call Database or RunStart, mostly in
 * coroutines that check alive_ when they must touch this object later.
 */
#include "HomeScreenState.h"

#include "AppState.h"

#include "core/Analytics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "data/Database.h"
#include "data/FeedbackService.h"
#include "model/DateHelper.h"
#include "model/RoutineUtils.h"
#include "platform/Haptics.h"
#include "runner/CompleteRoutineScreenState.h"
#include "runner/RunServices.h"
#include "runner/RunStart.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

#include <QSet>

namespace dayloom {

// The two accepted mode values; setMode ignores any other.
const QString HomeScreenState::kScheduled = QStringLiteral("Scheduled");
const QString HomeScreenState::kFlexible = QStringLiteral("Flexible");

namespace {

const QString kRoutineScreen = QStringLiteral("RoutineScreen");
const QString kSettingsScreen = QStringLiteral("SettingsScreen");
const QString kConsentScreen = QStringLiteral("ConsentScreen");

// The name the row exposes as its kind role.
QString kindName(HomeRow::Kind k)
{
    switch (k) {
    case HomeRow::Kind::Prio: return QStringLiteral("prio");
    case HomeRow::Kind::AllDone: return QStringLiteral("allDone");
    case HomeRow::Kind::Nothing: return QStringLiteral("nothing");
    case HomeRow::Kind::Header: return QStringLiteral("header");
    case HomeRow::Kind::Gap: return QStringLiteral("gap");
    case HomeRow::Kind::Routine: return QStringLiteral("routine");
    }
    return {};
}

bool push(const QString &route, const QString &screen, const QVariantMap &props = {})
{
    return Utils::openIfPresent(route, screen, props);
}

} // namespace

// Without an AppState argument the current one is used; app_ can still be null, which most
// accessors check.
HomeScreenState::HomeScreenState(AppState *app, QObject *parent)
    : QObject(parent), app_(app ? app : AppState::current()), mode_(kScheduled)
{
    // todayIndex_ is 1-based, hence the -1 below; it is read once and does not follow a change of
    // day while the object lives.
    todayIndex_ = DateHelper::toNormal(Clock::now()).weekday();
    selectedDay_ = weekdays()[todayIndex_ - 1];
    // The seven page models and the flexible model are children of this object.
    for (int d = 0; d < 7; ++d)
        pages_.push_back(new HomeRowModel(this));
    flexible_ = new HomeRowModel(this);
    if (app_) {
        connect(app_.data(), &AppState::routinesChanged, this, &HomeScreenState::rebuild);
        connect(app_.data(), &AppState::statsChanged, this, &HomeScreenState::rebuild);
        connect(app_.data(), &AppState::accountChanged, this, &HomeScreenState::accountChanged);
    }
    // The first rebuild fills only the flexible list, since no page has been asked for yet, and
    // does nothing before routines are loaded.
    rebuild();
}

// Callbacks and coroutines hold copies of alive_ and check it before touching this object.
HomeScreenState::~HomeScreenState() { *alive_ = false; }

void HomeScreenState::setMode(const QString &mode)
{
    // Unknown modes and the current mode are ignored, so modeChanged fires only on a real change.
    if (mode == mode_ || (mode != kScheduled && mode != kFlexible))
        return;
    mode_ = mode;
    emit modeChanged();
}

QString HomeScreenState::selectedDayName() const { return tr(Utils::shortWeekdayToWeekday(selectedDay_).toUtf8().constData()); }
// An unknown selected day gives page 0 instead of -1.
int HomeScreenState::pageIndex() const { return std::max<int>(0, int(weekdays().indexOf(selectedDay_))); }
QStringList HomeScreenState::weekdays() const { return Singleton::instance().weekdays; }

bool HomeScreenState::loaded() const { return app_ && app_->routinesLoaded(); }

bool HomeScreenState::hasRoutines() const { return app_ && !app_->routines()->empty(); }

bool HomeScreenState::showStreak() const
{
    return app_ && Singleton::instance().streakFeature && app_->account().showAccountabilityStreak;
}

int HomeScreenState::streak() const
{
    return app_ ? DateHelper::calculateCheckInStreak(app_->account().checkIns) : 0;
}

QUrl HomeScreenState::streakElement() const
{
    static const QString kStreakWidget = QStringLiteral("StreakWidget");
    // An empty QUrl when no streak widget screen is registered.
    return Navigator::hasScreen(kStreakWidget) ? Navigator::screenUrl(kStreakWidget) : QUrl();
}

bool HomeScreenState::showStudyBanner() const
{
    const Singleton &s = Singleton::instance();
    // Shown only while no study consent is recorded, the banner is enabled and it has not been
    // closed in this run.
    return app_ && !app_->account().studyConsentGivenAt && s.studyBanner && !s.studyBannerClosed;
}

// ---- drawing ---------------------------------------------------------------

QVariantMap HomeScreenState::describeRoutine(const Routine &r, int dayIndex, bool isPrio, bool tapGuide) const
{
    // now is read once, so the prio row's start and end texts use the same instant.
    const LocalDateTime now = Clock::now();
    const HourFormat &hours = Singleton::instance().hourFormat;
    const bool done = Utils::completedToday(r);
    const StepList &steps = *r.steps;
    // Steps done today are counted; every other step adds its minutes to the time left, which sets
    // the prio row's end. Steps of 5, 10 and 15 minutes with the first done give doneSteps 1 and
    // minutesLeft 25. markFinished is offered only when some but not all steps are done and the
    // routine is not completed.
    std::int64_t doneSteps = 0, minutesLeft = 0;
    for (const auto &s : steps) {
        if (DateHelper::isToday(s->completedAt))
            ++doneSteps;
        else
            minutesLeft += s->minutes;
    }
    const auto list = app_->routines();
    // A routine without id is keyed by its position in the app's list, taken from its address;
    // find reads back the same "#n" form.
    const QString key = r.id ? *r.id : QStringLiteral("#%1").arg(&r - list->data());
    const QString count = QString::number(steps.size());
    QVariantMap m {
        {QStringLiteral("routineKey"), key},
        {QStringLiteral("name"), r.name},
        {QStringLiteral("isPrio"), isPrio},
        {QStringLiteral("dayIndex"), dayIndex},
        {QStringLiteral("struck"), done && dayIndex + 1 == todayIndex_},
        {QStringLiteral("completedToday"), done},
        {QStringLiteral("isVacation"), r.isVacation},
        {QStringLiteral("timeText"), r.startTime ? hours.format(r.startTime->toLocal()) : QString()},
        {QStringLiteral("durationText"),
         r.minutes ? fillPlaceholders(DateHelper::formatMinutes(*r.minutes) + tr("h • {} steps"), {count})
                   : fillPlaceholders(tr("0 min. • {} steps"), {count})},
        {QStringLiteral("bars"), Utils::generateSubtaskBoxes(steps)},
        {QStringLiteral("hasFirstStep"), !steps.empty()},
        {QStringLiteral("firstEmoji"), steps.empty() ? QString() : steps.front()->emoji},
        {QStringLiteral("firstName"), steps.empty() ? QString() : steps.front()->name},
        {QStringLiteral("markFinished"), !done && doneSteps > 0 && doneSteps < std::int64_t(steps.size())},
        {QStringLiteral("tapGuide"), tapGuide},
        {QStringLiteral("trigger"), r.trigger && !r.trigger->isEmpty()
                                        ? tr("After ") + *r.trigger + tr(", start with your routine")
                                        : QString()},
    };
    // Only the prio row shows a span, from now to now plus the remaining minutes.
    if (isPrio) {
        m.insert(QStringLiteral("startText"), hours.format(now));
        m.insert(QStringLiteral("endText"), hours.format(now.addMinutes(minutesLeft)));
    }
    return m;
}

HomeRowModel::Row HomeScreenState::describe(const HomeRow &row, int dayIndex) const
{
    // Kind and key always come from the HomeRow; only data depends on the kind, and a gap has
    // none.
    HomeRowModel::Row out {kindName(row.kind), row.key, {}};
    switch (row.kind) {
    case HomeRow::Kind::Prio:
    case HomeRow::Kind::Routine:
        out.data = describeRoutine(*row.routine, dayIndex, row.kind == HomeRow::Kind::Prio, row.showTapGuide);
        break;
    case HomeRow::Kind::Header:
        out.data = {{QStringLiteral("text"), row.text}, {QStringLiteral("toggle"), row.toggle},
                    {QStringLiteral("shown"), row.shown}};
        break;
    case HomeRow::Kind::Gap: break;
    case HomeRow::Kind::AllDone:
    case HomeRow::Kind::Nothing: out.data = {{QStringLiteral("text"), row.text}}; break;
    }
    return out;
}

// builtWithTapGuide_ is recorded by rebuild, so the comparison is against the flag of the last
// build.
void HomeScreenState::accountChanged()
{
    // Of the account, only the tap guide changes rows (the launch's own writes
    // change the account twice); the header reads the rest when redrawn.
    if (loaded() && app_->account().showTapOnRoutineGuide != builtWithTapGuide_)
        rebuild();
    else
        emit redrawn();
}

// Keeps the routine list next to the buckets that point into it while the pages are built.
struct HomeScreenState::PageInputs {
    RoutineList list;
    HomeRules::Buckets buckets;
    LocalDateTime now;
    HomeRules::Options options;
};

HomeScreenState::PageInputs HomeScreenState::pageInputs() const
{
    PageInputs in;
    in.list = app_->routines();
    in.buckets = HomeRules::bucket(*in.list);
    in.now = Clock::now();
    in.options.showCompleted = showCompleted_;
    in.options.showVacation = showVacation_;
    // The tap guide applies only when the whole list has exactly one routine and the account still
    // asks for it.
    in.options.tapGuide = app_->account().showTapOnRoutineGuide && in.list->size() == 1;
    return in;
}

void HomeScreenState::fill(HomeRowModel *model, const std::vector<HomeRow> &rows, int dayIndex)
{
    std::vector<HomeRowModel::Row> described;
    QSet<QString> seen;
    for (const HomeRow &row : rows) {
        HomeRowModel::Row d = describe(row, dayIndex);
        // A routine listed twice on one page gets '+' appended until its key is unused, as "r:7",
        // "r:7+", so HomeRowModel's key matching sees distinct rows.
        while (seen.contains(d.key)) // a weekday listed twice
            d.key += QLatin1Char('+');
        seen.insert(d.key);
        described.push_back(std::move(d));
    }
    model->setRows(std::move(described));
}

void HomeScreenState::fillPage(int day, const PageInputs &inputs)
{
    HomeRules::Options options = inputs.options;
    // day is 0-based while todayIndex_ is 1-based, hence the +1.
    options.isToday = day + 1 == todayIndex_;
    const auto &bucket = inputs.buckets.days[std::size_t(day)];
    // Each page picks its prio against the same now, taken once per set of inputs.
    const auto prio = OrderService::prioritizeRoutine(bucket, app_->stats(), inputs.now);
    fill(pages_[std::size_t(day)], HomeRules::dayPage(bucket, prio, options), day);
}

HomeRowModel *HomeScreenState::page(int index)
{
    // Indexes are clamped to 0..6. A page is filled the first time it is asked for and later only
    // by rebuild; before routines load, asked_ is still set so rebuild fills it then.
    const auto day = std::size_t(std::clamp(index, 0, 6));
    if (!asked_[day]) {
        asked_[day] = true;
        if (loaded())
            fillPage(int(day), pageInputs());
    }
    return pages_[day];
}

void HomeScreenState::rebuild()
{
    if (!loaded())
        return;
    // Recorded before building, so accountChanged can tell whether a later account change affects
    // rows.
    builtWithTapGuide_ = app_->account().showTapOnRoutineGuide;
    const PageInputs inputs = pageInputs();
    for (int d = 0; d < 7; ++d)
        if (asked_[std::size_t(d)])
            fillPage(d, inputs);
    // The flexible list is always built as today's page, with today's dayIndex and no tap guide.
    HomeRules::Options options = inputs.options;
    options.isToday = true;
    options.tapGuide = false;
    fill(flexible_, HomeRules::flexiblePage(inputs.buckets.flexible, options), todayIndex_ - 1);
    emit redrawn();
}

// ---- header, mode and pages ------------------------------------------------

void HomeScreenState::openSettings()
{
    // When the settings screen is not registered nothing happens, not even the analytics event.
    if (!Navigator::hasScreen(kSettingsScreen))
        return;
    Analytics::capture(QStringLiteral("home_settings_tapped"));
    push(QStringLiteral("Settings"), kSettingsScreen);
}

void HomeScreenState::openWeekdaySheet()
{
    // Passes this object to the sheet as its "home" property.
    if (Navigator *nav = Navigator::current())
        nav->openSheet(QStringLiteral("Select weekday"), QStringLiteral("WeekdaySheet"),
                       {{QStringLiteral("home"), QVariant::fromValue<QObject *>(this)}});
}

void HomeScreenState::chooseDay(const QString &shortName)
{
    if (!weekdays().contains(shortName))
        return;
    Log::print(QStringLiteral("change to ") + shortName);
    Navigator *nav = Navigator::current();
    // The weekday sheet is popped only when it is on top.
    if (nav && nav->topName() == QLatin1String("Select weekday"))
        nav->pop();
    selectedDay_ = shortName;
    // A choice from the sheet animates the page move with kPageMoveMs; a swipe uses 0.
    pageMoveMs_ = kPageMoveMs;
    emit selectedDayChanged();
}

void HomeScreenState::pageSwiped(int index)
{
    // A swipe outside 0..6, or to the day already selected, changes nothing and emits no signal.
    if (index < 0 || index >= 7 || weekdays()[index] == selectedDay_)
        return;
    selectedDay_ = weekdays()[index];
    pageMoveMs_ = 0;
    emit selectedDayChanged();
}

void HomeScreenState::toggleCompleted()
{
    // Rebuilding turns folded routines into gaps or back into routine rows.
    showCompleted_ = !showCompleted_;
    rebuild();
}

void HomeScreenState::toggleVacation()
{
    showVacation_ = !showVacation_;
    rebuild();
}

void HomeScreenState::joinStudy()
{
    push(QStringLiteral("Consent"), kConsentScreen);
}

void HomeScreenState::closeStudyBanner()
{
    Database::writeUserData({{QStringLiteral("showStudyBanner"), false}});
    // Gone at once, and for the rest of this run of the app.
    Singleton::instance().studyBannerClosed = true;
    emit redrawn();
}

// ---- routine actions -------------------------------------------------------

std::optional<Routine> HomeScreenState::find(const QString &key) const
{
    if (!app_)
        return std::nullopt;
    const auto list = app_->routines();
    // Keys starting with '#' are list indexes as made by describeRoutine; any other key is matched
    // against ids. The routine is returned as a copy, so changes to it leave the app's list as it
    // is.
    if (key.startsWith(QLatin1Char('#'))) {
        const int i = key.mid(1).toInt();
        if (i >= 0 && i < int(list->size()))
            return (*list)[std::size_t(i)];
        return std::nullopt;
    }
    for (const Routine &r : *list)
        if (r.id && *r.id == key)
            return r;
    return std::nullopt;
}

// The tap guide flag is cleared in user data only when the tapped row showed the guide.
void HomeScreenState::tapRoutine(const QString &key, bool showTapGuide)
{
    const auto routine = find(key);
    if (!routine || !Navigator::hasScreen(kRoutineScreen))
        return;
    if (showTapGuide)
        Database::writeUserData({{QStringLiteral("showTapOnRoutineGuide"), false}});
    Analytics::capture(QStringLiteral("home_routine_tapped"));
    app_->selectRoutine().setRoutine(std::make_shared<Routine>(*routine));
    // A routine without id is pushed with routineId "-1".
    push(QStringLiteral("Routine"), kRoutineScreen,
         {{QStringLiteral("routineId"), routine->id.value_or(QStringLiteral("-1"))}});
}

void HomeScreenState::askVacation(const QString &key)
{
    const auto routine = find(key);
    if (!routine)
        return;
    const QString button = routine->isVacation ? tr("Continue tracking routine") : tr("Enable vacation mode");
    // alive_ is captured by value: if this object is gone when the user confirms, the change is
    // skipped, but the sheet is still popped.
    Utils::showConfirmSheet([this, key, alive = alive_] {
        if (*alive)
            setVacation(key);
        Navigator::current()->pop();
    }, button);
}

void HomeScreenState::askDuplicate(const QString &key)
{
    if (!find(key))
        return;
    Utils::showConfirmSheet([this, key, alive = alive_] {
        if (*alive)
            duplicate(key);
        Navigator::current()->pop();
    }, tr("Duplicate routine"));
}

// These start the coroutines below without waiting for them.
void HomeScreenState::undo(const QString &key) { undoTask(key); }
void HomeScreenState::complete(const QString &key) { completeTask(key); }
void HomeScreenState::markFinished(const QString &key) { markFinishedTask(key); }
void HomeScreenState::quickStart(const QString &key) { quickStartTask(key); }

QCoro::Task<void> HomeScreenState::setVacation(QString key)
{
    auto routine = find(key);
    if (!routine)
        co_return;
    // The flag is flipped on the copy from find, which is then written with the account's routine
    // alarm.
    routine->isVacation = !routine->isVacation;
    co_await Database::editRoutine(*routine, app_->account().routineAlarm);
}

QCoro::Task<void> HomeScreenState::duplicate(QString key)
{
    const auto routine = find(key);
    if (!routine)
        co_return;
    co_await Database::duplicateRoutine(*routine, *app_->routines(), app_->account().routineAlarm);
}

QCoro::Task<void> HomeScreenState::undoTask(QString key)
{
    const auto routine = find(key);
    // Undo applies only to a routine completed today; complete and mark-finished below apply only
    // to one that is not.
    if (!routine || !Utils::completedToday(*routine))
        co_return;
    Analytics::capture(QStringLiteral("home_undo_routine"));
    co_await Database::undoRoutine(*routine);
}

QCoro::Task<void> HomeScreenState::completeTask(QString key)
{
    const auto routine = find(key);
    if (!routine || Utils::completedToday(*routine))
        co_return;
    // A swipe completion plays a heavy haptic, while mark-finished records a study event instead.
    Haptics::instance().play(Haptics::Effect::HeavyImpact);
    Analytics::capture(QStringLiteral("home_swipe_complete"));
    co_await Database::routineCompleted(*routine, Clock::now());
}

QCoro::Task<void> HomeScreenState::markFinishedTask(QString key)
{
    const auto routine = find(key);
    if (!routine || Utils::completedToday(*routine))
        co_return;
    Analytics::capture(QStringLiteral("home_mark_finished"));
    RunServices::instance().studyEvent(QStringLiteral("quick_complete_routine"), routine->id, routine->name);
    co_await Database::routineCompleted(*routine, Clock::now());
}

QCoro::Task<void> HomeScreenState::quickStartTask(QString key)
{
    auto found = find(key);
    if (!found || !app_)
        co_return;
    // Copied before the await, because this object may be destroyed while RunStart::prepare runs.
    const std::shared_ptr<bool> alive = alive_;
    RunStart::Options options;
    options.analyticsEvent = QStringLiteral("home_quick_start");
    std::unique_ptr<CompleteRoutineScreenState> run =
        co_await RunStart::prepare(*found, Utils::stepsNotDoneToday(*found), app_->account(), std::move(options));
    Navigator *nav = Navigator::current();
    // The prepared run is dropped when this object is gone or there is no navigator.
    if (!*alive || !nav)
        co_return;
    RunStart::open(*nav, std::move(run)); // the run screen stays; the quick start is over
}

} // namespace dayloom
