#pragma once

#include <QString>

// A value as it may stand inside an XML attribute or element: "&", "<", ">" and both quotes
// escaped. The tools' projects (dvdauthor, spumux) are written with it.
QString XmlEscaped(const QString& value);
