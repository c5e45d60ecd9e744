/*
 * Backs the two pages shown after the quiz. The first picks its closing line from everythingGood_
 * and opens the encouragement page. The second lists fixed statements and hands over to the splash
 * screen.
 */
#include "OnboardingResultsState.h"

#include "core/Analytics.h"
#include "core/Log.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"

namespace dayloom {

QString OnboardingResultsState::closing() const
{
    // Chosen by the same everythingGood flag that picked the struggle sentences, so the closing
    // line matches them.
    return everythingGood_ ? tr("and with Dayloom, you can make your routines even easier")
                           : tr("but there is good news.");
}

void OnboardingResultsState::continueTapped()
{
    Analytics::capture(QStringLiteral("onboarding_results_continue"));
    // Opened through the current navigator; with none, the tap is still recorded but nothing
    // opens.
    if (Navigator *nav = Navigator::current())
        nav->open(QStringLiteral("Positive Results"), QStringLiteral("PositiveOnboardingResults"));
}

QStringList PositiveOnboardingResultsState::statements() const
{
    return {tr("You are not alone. Half a million people have been using Dayloom to gain control of their lives"),
            tr("Dayloom is not a quick fix. It's a toolkit to build routines that will actually stick"),
            tr("It also helps with time-blindness & avoiding distraction ")};
}

void PositiveOnboardingResultsState::continueTapped()
{
    Analytics::capture(QStringLiteral("onboarding_positive_results_continue"));
    Log::print(QStringLiteral("onboarding complete"));
    Utils::navigate(QStringLiteral("SplashScreen"), QStringLiteral("Splash"));
}

} // namespace dayloom
