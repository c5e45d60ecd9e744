/*
 * Backs the suggested-routines screen. The five popular templates are read once at construction
 * and offered as name, description and emoji cards. A tap either resets the routine holder and
 * opens a blank editor, or puts the chosen template's routine into the holder and opens the
 * step-picking screen.
 */
#include "OldRoutineLibState.h"

#include "CreateRoutineScreenState.h"
#include "LibraryService.h"

#include "core/Analytics.h"
#include "ui/Navigator.h"

namespace dayloom {

const QString OldRoutineLibState::kScreen = QStringLiteral("OldRoutineLib");
const QString OldRoutineLibState::kStepsRoute = QStringLiteral("Suggested steps");

OldRoutineLibState::OldRoutineLibState(QObject *parent) : OldRoutineLibState(false, nullptr, parent) {}

OldRoutineLibState::OldRoutineLibState(bool onboarding, SelectRoutineProvider *holder, QObject *parent)
    : QObject(parent), holder_(holder), onboarding_(onboarding), templates_(LibraryService::popularRoutines())
{
}

SelectRoutineProvider &OldRoutineLibState::holder() const
{
    // Without an injected holder, as for the QML-created default, the current provider is used, so
    // this screen and the steps screen share one routine.
    return holder_ ? *holder_ : SelectRoutineProvider::current();
}

void OldRoutineLibState::setOnboarding(bool on)
{
    onboarding_ = on;
    emit onboardingChanged();
}

QVariantList OldRoutineLibState::cards() const
{
    QVariantList out;
    for (const RoutineTemplate &t : templates_)
        out << QVariantMap {{QStringLiteral("name"), t.name},
                            {QStringLiteral("description"), t.description},
                            {QStringLiteral("emoji"), t.emoji}};
    return out;
}

void OldRoutineLibState::custom()
{
    Analytics::capture(QStringLiteral("library_custom_routine_tapped"));
    holder().reset();
    if (Navigator *nav = Navigator::current())
        nav->push(CreateRoutineScreenState::kRouteName, CreateRoutineScreenState::kScreen,
                  CreateRoutineScreenState::routeProperties(false, std::nullopt, onboarding_));
}

void OldRoutineLibState::pick(int index)
{
    // Out-of-range indexes from the view are ignored: nothing is recorded, stored or opened.
    if (index < 0 || std::size_t(index) >= templates_.size())
        return;
    const RoutineTemplate &t = templates_[std::size_t(index)];
    Analytics::capture(QStringLiteral("library_template_tapped"), {{QStringLiteral("template"), t.name}});
    // The steps screen reads this routine's name in its constructor, so the routine must be in the
    // holder before the push.
    holder().setRoutine(std::make_shared<Routine>(t.toRoutine()));
    if (Navigator *nav = Navigator::current())
        nav->push(kStepsRoute, QStringLiteral("OldSuggestedSteps"), {{QStringLiteral("onboarding"), onboarding_}});
}

} // namespace dayloom
