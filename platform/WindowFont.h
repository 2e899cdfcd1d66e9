#pragma once

#include <QFont>

// The font of both windows, 11 pixels high. Liberation Sans keeps the narrow widths that the
// controls' sizes were made for.
QFont WindowFont();
