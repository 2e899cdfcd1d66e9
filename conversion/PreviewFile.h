#pragma once

#include <QString>

// Where a preview is written: one file per program run in the user's cache folder, so a
// preview never touches the conversion's target and both may run at the same time. The
// folder is created when missing; an AppError when that fails.
QString PreviewFilePath();
