/*
 * Builds named screenshot scenes for the outreach screens. Each entry pairs a name and an empty
 * second field with a lambda that sets up the Navigator's route stack. Every push uses no
 * transition, so the capture shows the settled screen.
 */
#include "outreach/NewsletterScreenState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

// Creates a fresh NewsletterScreenState and hands it to the newsletter screen as its "state"
// property. An empty email leaves the state's own default untouched.
void pushNewsletter(Navigator &nav, const QString &email, bool popup)
{
    auto *state = new NewsletterScreenState;
    state->setPopup(popup);
    if (!email.isEmpty())
        state->setEmail(email);
    nav.push("Community", "NewsletterScreen", {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
}

const ShotList shots {
    {"newsletter-popup", {}, [](Navigator &nav) { pushNewsletter(nav, {}, true); }},
    {"newsletter-filled", {}, [](Navigator &nav) { pushNewsletter(nav, "ada@example.com", false); }},
    {"double-optin", {}, [](Navigator &nav) {
         pushNewsletter(nav, "ada@example.com", false);
         // The double opt-in screen sits on top of a filled newsletter screen, under the route
         // name that the state class defines.
         nav.push(NewsletterScreenState::kDoubleOptinRoute, "DoubleOptinScreen", {}, Transition::None);
     }},
    {"consent", {}, [](Navigator &nav) { nav.push("Consent", "ConsentScreen", {}, Transition::None); }},
    {"rating-prompt", {}, [](Navigator &nav) {
         nav.push("Consent", "ConsentScreen", {}, Transition::None);
         nav.showSheet("Rating", "RatingPrompt");
     }},
};

} // namespace
} // namespace dayloom::test
