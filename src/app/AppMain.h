#pragma once

#include <functional>

namespace dayloom {

class DesktopSession;

// The program from its first line: one Dayloom per data folder (a second start
// hands over and ends), the background or the window, and the start sequence
// run when the window is first asked for. main() runs it, and so does the
// start-up measurement, so both take the same path.
struct AppMain {
    // `prepared`: called with the session before it starts (the measurement
    // listens for the window there).
    static int run(int argc, char **argv, const std::function<void(DesktopSession &)> &prepared = {});
};

} // namespace dayloom
