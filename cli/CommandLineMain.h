#pragma once

#include <QStringList>

// Runs `tamsel convert` or `tamsel probe` (NamesCommand) without a display, on a core
// application; returns the program's exit code.
int RunCommandLine(int argc, char* argv[]);
