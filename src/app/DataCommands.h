#pragma once

namespace dayloom {

// The data commands of the command line, run instead of the app:
//
//   dayloom export FILE          the signed-in user's data into FILE
//   dayloom import FILE [--yes]  FILE's data merged into the data folder
//   dayloom restore DAY [--yes]  a daily backup (backups/YYYY-MM-DD, or its
//                                day) in place of the data folder's stores
//
// Replacing anything is asked on the terminal; --yes answers for scripts
// (without a terminal and without --yes nothing is replaced). Import and
// restore refuse while Dayloom runs on the data folder, since it keeps data
// in memory and would overwrite or lose what they wrote; export only reads
// and works alongside it.
//
// Exit status: 0 done; 1 nothing to export (nobody signed in); 2 wrong usage;
// 3 the file or backup cannot be read, is damaged or is not Dayloom's;
// 4 replacing was refused; 5 Dayloom is running on the data folder;
// 6 the file or the data folder could not be written.
struct DataCommands {
    enum Status { Done = 0, NothingToExport = 1, Usage = 2, BadInput = 3, Refused = 4, Busy = 5, WriteFailed = 6 };

    // Whether the arguments ask for a data command (the first is one of them).
    static bool matches(int argc, char **argv);
    // Runs it with its own QCoreApplication; answers the exit status.
    static int run(int argc, char **argv);
};

} // namespace dayloom
