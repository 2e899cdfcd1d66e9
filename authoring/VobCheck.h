#pragma once

#include "authoring/VobFacts.h"
#include "conversion/DvdVideo.h"

#include <QStringList>

// DVD-Video's rules for the one title the dialog authors, held against what MediaInfo tells
// of the file. dvdauthor files most streams somewhere without a word, so a picture or sound
// that no player takes is found here or on the television.

// One line per broken rule, naming the value found and what a DVD takes; empty when the file
// keeps every rule. tvStandard is the dialog's: 0 PAL, 1 NTSC. A file that could not be read
// gives one line saying why. A maximum bitrate is judged only when MediaInfo tells it.
QStringList VobCheckFailures(const VobFacts& facts, TvStandard tvStandard);
