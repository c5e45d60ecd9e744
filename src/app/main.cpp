#include "app/AppMain.h"
#include "app/AutomationCommands.h"
#include "app/DataCommands.h"

int main(int argc, char **argv)
{
    // `dayloom list|start|complete …`: answered by the running Dayloom, or on
    // the data folder itself when none runs.
    if (dayloom::AutomationCommands::matches(argc, argv))
        return dayloom::AutomationCommands::run(argc, argv);
    // dayloom export|import|restore: a command on the data, no app.
    if (dayloom::DataCommands::matches(argc, argv))
        return dayloom::DataCommands::run(argc, argv);
    return dayloom::AppMain::run(argc, argv);
}
