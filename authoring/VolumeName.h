#pragma once

#include <QString>

// The disc's name, as players and file managers show it (mkisofs' volume id), made from the
// title's file name without its folder and last extension: ISO 9660's characters only (A-Z,
// 0-9, "_"), lower-case letters made upper-case and any other character "_", at most 32;
// "DVD" when no letter or digit is left.
QString VolumeName(const QString& titleFile);
