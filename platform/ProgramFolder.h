#pragma once

#include <QString>

// The folder of the running executable, with its final "/". Outside programs,
// "burniso.txt" and the project file are looked for there first.
QString ExecutableFolder();

// A program by bare name: the given folder first, then along PATH. Empty when neither has it.
QString FindProgram(const QString& folder, const QString& name);
