#pragma once

#include <QStringList>

namespace dayloom {

// The command line of automation:
//   dayloom list [--json]
//   dayloom start ROUTINE [--json]
//   dayloom complete ROUTINE [--json]
// ROUTINE is a routine's name or id. With Dayloom running on the data folder
// the command is performed by it (over the session bus, else its socket);
// otherwise list and complete work on the data folder themselves, holding its
// lock meanwhile. The answer is printed as text, or as one JSON object with
// --json; the exit status says what happened (ExitCode).
struct AutomationCommands {
    enum ExitCode {
        Ok = 0,
        Usage = 2,        // unknown command, missing or extra arguments
        NotFound = 3,     // no routine has that name or id
        Ambiguous = 4,    // several routines have that name
        NotAllowed = 5,   // not now: a run is open, already done today, nothing left to run
        Unreachable = 6,  // Dayloom could not be reached, or the data not read or written
    };

    // Whether the arguments (the program's name first) ask for a command.
    static bool matches(int argc, char **argv);
    static bool matches(const QStringList &arguments);
    // Performs it; answers the exit status. Creates its own QCoreApplication.
    static int run(int &argc, char **argv);
};

} // namespace dayloom
