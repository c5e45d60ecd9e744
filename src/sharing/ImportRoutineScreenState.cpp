/*
 * Shows a shared routine before import. Setting the routine rebuilds one StepCardState per step,
 * and the text getters derive the start time and length from it. importRoutine hands an id-less
 * copy to the routine editor, which replaces this sheet.
 */
#include "ImportRoutineScreenState.h"

#include "authoring/CreateRoutineScreenState.h"
#include "authoring/StepCardState.h"
#include "core/Analytics.h"
#include "core/Log.h"
#include "core/Singleton.h"
#include "core/Text.h"
#include "model/DateHelper.h"
#include "ui/Navigator.h"
#include "ui/ThemeSwitcher.h"

namespace dayloom {

const QString ImportRoutineScreenState::kRouteName = QStringLiteral("Import Routine");
const QString ImportRoutineScreenState::kScreen = QStringLiteral("ImportRoutineScreen");

ImportRoutineScreenState::ImportRoutineScreenState(QObject *parent) : QObject(parent) {}

void ImportRoutineScreenState::setRoutineValue(const QVariant &value)
{
    // Values that are not a Routine are ignored and leave the current routine in place.
    if (value.canConvert<Routine>())
        setRoutine(value.value<Routine>());
}

void ImportRoutineScreenState::setRoutine(Routine routine)
{
    routine_ = std::move(routine);
    // The old cards are deleted before the new ones are made, so QML has to re-read steps on
    // changed.
    qDeleteAll(cards_);
    cards_.clear();
    for (const RoutineStepPtr &step : *routine_.steps) {
        StepCardState::Inputs in;
        in.step = step;
        // The steps lie on the background colour inside the outlined card.
        if (ThemeSwitcher *themes = ThemeSwitcher::current())
            in.background = QVariant::fromValue(themes->targetTheme().background);
        cards_ << new StepCardState(std::move(in), this);
    }
    emit changed();
}

QString ImportRoutineScreenState::startTimeText() const
{
    if (!routine_.startTime)
        return {};
    return Singleton::instance().hourFormat.format(routine_.startTime->toLocal());
}

QString ImportRoutineScreenState::durationText() const
{
    const QString count = QString::number(routine_.steps->size());
    // Example: 5 steps without minutes read "0 min. • 5 steps". With minutes, the formatted
    // minutes are followed by "h • 5 steps".
    if (!routine_.minutes)
        return fillPlaceholders(tr("0 min. • {} steps"), {count});
    return DateHelper::formatMinutes(*routine_.minutes) + fillPlaceholders(tr("h • {} steps"), {count});
}

QList<QObject *> ImportRoutineScreenState::steps() const
{
    QList<QObject *> out;
    for (StepCardState *card : cards_)
        out << card;
    return out;
}

Routine ImportRoutineScreenState::routineForEditor() const
{
    Routine r = routine_.copy();
    r.id.reset(); // saved under a new id of the receiving user
    r.sharedBy.reset();
    r.shareLink.reset();
    return r;
}

void ImportRoutineScreenState::importRoutine()
{
    Analytics::capture(QStringLiteral("import_routine_tapped"), {{QStringLiteral("steps"), std::int64_t(routine_.steps->size())}});
    Navigator *nav = Navigator::current();
    if (!nav)
        return;
    // Without a registered editor screen, the import stops with a log line and the sheet stays
    // open.
    if (!Navigator::hasScreen(CreateRoutineScreenState::kScreen)) {
        Log::print(QStringLiteral("no routine editor to import into"));
        return;
    }
    const Routine routine = routineForEditor();
    // The import sheet is popped only when it is the top route, and then the editor is pushed.
    if (nav->topName() == kRouteName)
        nav->pop();
    nav->push(CreateRoutineScreenState::kRouteName, CreateRoutineScreenState::kScreen,
              CreateRoutineScreenState::routeProperties(false, routine, false));
}

} // namespace dayloom
