#pragma once

#include <QString>

// "File size: " and the whole megabytes of a file (the size divided by 1024 twice, each
// remainder dropped) in the pattern "#.## MB": no leading zeros, so a file under one
// megabyte shows no digits at all. Kept as the dialog has always shown it: the label is a
// rough guide beside the VOB, and users compare it with what they saw before.
QString FileSizeLabel(qint64 bytes);
