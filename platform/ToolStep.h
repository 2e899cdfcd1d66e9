#pragma once

#include "platform/ToolCommand.h"

#include <QString>

// A command with the files a runner connects to its standard input and output: a tool that
// works as a filter (spumux reads an MPEG and writes it with subpictures) names no files of
// its own. Empty: no input, and the output is read as the tool's messages.
struct ToolStep {
    ToolCommand command;
    QString standardInput;
    QString standardOutput;
};
