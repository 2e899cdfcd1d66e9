#pragma once

#include "disc/DiscProject.h"

#include <QString>
#include <optional>

// A source read as a title, the same for the command line and the window: its facts, or one
// message that names the file and what it is (missing, a folder, a FIFO, a device, unreadable,
// empty, no video in the prober's words, no play time). Special files are refused before any
// prober opens them.
struct TitleSourceRead {
    std::optional<TitleFacts> facts;
    QString problem;
};
TitleSourceRead ReadTitleSource(const QString& source);
