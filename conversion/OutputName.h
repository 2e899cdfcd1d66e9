#pragma once

#include <QString>
#include <functional>

// The target name proposed for a source: the source's name with ".mpg", never a file that
// is already there.

// The name with its extension (from the last "." of the file name) replaced by ".mpg", or
// ".mpg" appended when the file name has no ".".
QString WithMpgExtension(const QString& path);

// The name with its extension replaced by "_" + suffix + ".mpg".
QString WithSuffixedMpgExtension(const QString& path, const QString& suffix);

// n random digits and letters (0-9, A-Z, a-z, each equally likely), drawn from a generator
// seeded afresh from the clock.
QString RandomAlnumString(int n);

// True when a file (not a folder) of that name exists.
bool IsExistingFile(const QString& path);

// The ".mpg" name of the source; when a file of that name exists (the source itself among
// them), the same with "_" and four random characters before ".mpg". The suffixed name is
// not tested again.
QString ProposeOutputName(const QString& source,
                          const std::function<bool(const QString&)>& fileExists = IsExistingFile);
