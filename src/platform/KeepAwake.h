#pragma once

#include <QString>

namespace dayloom {

// Keeps the screen awake. On the desktop this asks the session's screen saver
// for an inhibition (org.freedesktop.ScreenSaver Inhibit / UnInhibit over D-Bus);
// without a session bus or that service the request is logged once and skipped.
// Turning it on or off again while already in that state does nothing.
class KeepAwake {
public:
    static void enable(bool on);
    // What was last asked (tests and the settings screen read it).
    static bool isEnabled();
    // Whether the screen saver currently holds our inhibition.
    static bool isInhibiting();
};

} // namespace dayloom
