/*
 * A table of named UI screenshots. Each entry either names a component to show directly or gives a
 * callback that drives the Navigator to the wanted screen, such as pushing a page or opening a
 * sheet over one.
 */
#include "support/Shots.h"
#include "ui/SheetState.h"

namespace dayloom::test {
namespace {

const ShotList shots {
    {"splash", "SplashScreen", {}},
    {"theme-picker", {}, [](Navigator &nav) { nav.push("Settings", "ThemePickerPage", {}, Transition::None); }},
    {"onboarding-colour", "DecideThemeWidget", {}},
    {"controls", "ControlsGallery", {}},
    {"confirm-sheet", {}, [](Navigator &nav) {
         nav.push("Home", "ControlsGallery", {}, Transition::None);
         // The sheet gets its state as a QObject pointer in the property map. Its callback is
         // empty, so confirming in the shot does nothing.
         nav.openSheet("Confirm", "ConfirmSheet",
                       {{"state", QVariant::fromValue<QObject *>(
                                      new ConfirmSheetState([] {}, QObject::tr("DELETE ROUTINE"), false))}},
                       true, true, 220);
     }},
};

} // namespace
} // namespace dayloom::test
