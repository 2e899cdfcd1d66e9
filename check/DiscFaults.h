#pragma once

#include "check/DiscCheckPlan.h"
#include "check/DiscNavigation.h"

#include <QStringList>
#include <optional>

// The faults of a played disc, one sentence each naming the page, button and title concerned:
// what would strand a viewer (a title nothing reaches, a command to something the disc lacks, a
// loop, a menu that never waits or waits with nothing to choose, a first play that shows nothing,
// a highlight nobody can see) and, given the disc's plan, whatever differs from it. Empty when the
// disc behaves.
QStringList DiscFaults(const DiscNavigation& navigation, const std::optional<DiscCheckPlan>& plan = std::nullopt);

// Whether a button's lit or pressed look shows on the page: at least one of its pixel kinds is
// not fully transparent.
bool ColoursVisible(const QList<SubpictureColour>& colours);
