#pragma once

#include <QString>

// What stands at a path, for a message refusing it, told by the file system without opening it
// (FactsOfPath): "a folder", "a named pipe (FIFO)", "a device", "a socket", "a file"; "nothing that
// can be read" when it cannot be looked at.
QString SpecialFileKind(const QString& path);
