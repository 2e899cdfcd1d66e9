#pragma once

#include "check/DiscCheck.h"

#include <QString>

// `tamsel check`'s readable report: the first play, the menus as a tree (each page under the
// button that first leads to it, every button with where it goes), the titles and the faults.
QString CheckReportText(const DiscCheckReport& report);
