#pragma once

#include <QString>

// Deletes the entries of folder (which ends with "/") whose names match mask ("*" and "?"
// wildcards, letter case counts as in the file system; "*.*" matches every name, dotted or not). Every kind of entry is tried, hidden
// ones included; what cannot be deleted (a folder, for one) stays, and subfolders are not
// entered.
void DeleteMatchingFiles(const QString& folder, const QString& mask);

// Removes an empty folder; throws AppError naming it and the reason when that fails.
void RemoveFolder(const QString& folder);
