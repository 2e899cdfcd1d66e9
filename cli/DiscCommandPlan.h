#pragma once

#include "cli/CommandLine.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"

#include <QString>
#include <QStringList>
#include <optional>

// What `tamsel disc` will do, decided before any encoder starts: the disc (a saved project's
// titles and settings, the sources after them, the options on top), its plan, where the DVD
// goes, and what stands in the way: a refusal ends the run, a question needs --yes.

// The disc the options describe. saved: the project of --project, when one was read. Sources
// are taken as given (the caller makes them absolute); the titles have no facts yet.
DiscProject DiscProjectFor(const DiscOptions& options, const std::optional<DiscProject>& saved);

struct DiscCommandPlan {
    DiscPlan plan;
    QString target;        // the DVD folder
    QString refusal;       // empty when the run may go on
    QStringList lines;     // what is shown before the run: the titles, their sets, the size
    QStringList questions; // the plan's warnings, each asked
    bool replacesImage = false; // one question asks to replace the target's image
};

// project's titles carry their facts.
DiscCommandPlan PlanDiscCommand(const DiscOptions& options, const DiscProject& project);

// Where the DVD goes: --dvd, or "DVD" beside the first title's source.
QString DvdFolderFor(const DiscOptions& options, const DiscProject& project);

// Where a failed step's output is kept: beside the DVD folder and its work folder.
QString DiscLogFile(const QString& target);
