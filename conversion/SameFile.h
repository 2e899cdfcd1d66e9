#pragma once

#include <QString>

// Whether two names lead to one file, however each is spelt ("a//b", "./", "..", a symbolic
// or a hard link): the files are compared, not the texts. False when either is missing.
bool IsSameFile(const QString& first, const QString& second);
