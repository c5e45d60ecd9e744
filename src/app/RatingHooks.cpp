#include "RatingHooks.h"

#include "AppState.h"

#include "authoring/RatingPromptHook.h"
#include "onboarding/LessonViewState.h"
#include "outreach/RatingService.h"

namespace dayloom {

void RatingHooks::install()
{
    RatingPromptHook::install([](const QString &location) { RatingService::showNativeRatingPrompt(location); });
    LessonHooks &lesson = LessonHooks::instance();
    // The shared account (the placeholder until the first snapshot, which asks nothing).
    lesson.canPromptRating = [] {
        const AppState *state = AppState::current();
        return state && RatingService::canPromptRating(state->account());
    };
    lesson.showNativeRatingPrompt = [](const QString &location) { RatingService::showNativeRatingPrompt(location); };
}

} // namespace dayloom
