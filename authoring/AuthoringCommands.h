#pragma once

#include "platform/ToolCommand.h"

#include <QString>

// The ISO image's full name: the target folder's text followed by "/tamsel.iso", joined as
// they are (a target with a final "/" gives two).
QString IsoImageName(const QString& target);

// dvdauthor building the DVD folder from the project file.
ToolCommand DvdauthorCommand(const QString& dvdauthorPath, const QString& projectFile);

// mkisofs packing the target folder into the ISO image with a DVD-Video layout and UDF, the
// disc named volumeName (VolumeName).
ToolCommand MkisofsCommand(const QString& mkisofsProgram, const QString& target, const QString& volumeName);
