#pragma once

#include <QStringList>

// Runs `tamsel convert`, `tamsel probe` or `tamsel disc` (NamesCommand) without a display, on a core
// application; returns the program's exit code.
int RunCommandLine(int argc, char* argv[]);
