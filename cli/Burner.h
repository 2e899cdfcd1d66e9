#pragma once

#include "authoring/BurnSettings.h"

#include <QString>

// The burner of burniso.txt as the command line uses it: read before anything is made, so that
// a run asked to burn fails at once when no burner is set up, and started once the image is made.

// Reads the burner into burner. Empty when one is set up; otherwise why there is none.
QString ReadBurner(const QString& programFolder, BurnSettings& burner);

// Hands the image to the burner, started on its own. Empty when it started; otherwise why not.
QString HandImageToBurner(const BurnSettings& burner, const QString& image);
