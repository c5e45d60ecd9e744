/*
 * Screenshot scenes for the signup screen: plain sign-up, a login form whose invalid input has
 * already been submitted so its errors show, and the re-authentication variant. Each lambda builds
 * its scene on the navigator it is given.
 */
#include "data/SignupScreenState.h"
#include "support/Shots.h"

namespace dayloom::test {
namespace {

const ShotList shots {
    {"signup", {}, [](Navigator &nav) { SignupScreenState::open(false, false, {}, &nav); }},
    {"signup-login-errors", {}, [](Navigator &nav) {
         // Built by hand instead of through open, so that submit runs before the push and the
         // screen opens already showing its validation errors.
         auto *state = new SignupScreenState(true, false);
         state->setEmail(QStringLiteral("ada@example"));
         state->setPassword(QStringLiteral("short"));
         state->submit();
         nav.push("Signup", "SignupScreen", {{"state", QVariant::fromValue<QObject *>(state)}}, Transition::None);
     }},
    {"signup-reauthenticate", {}, [](Navigator &nav) { SignupScreenState::open(true, true, {}, &nav); }},
};

} // namespace
} // namespace dayloom::test
