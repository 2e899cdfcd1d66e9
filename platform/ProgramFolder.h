#pragma once

#include <QString>

// The folder of the running executable, with its final "/". Outside programs,
// "burniso.txt" and the project file are looked for there first.
QString ExecutableFolder();

// Whether an executable of that name sits in the folder.
bool IsProgramIn(const QString& folder, const QString& name);

// A program by bare name: the given folder first, then along PATH. Empty when neither has it.
QString FindProgram(const QString& folder, const QString& name);

// What to run for a program: the one FindProgram finds, else the bare name, so that starting
// it fails with the program's name.
QString ProgramToRun(const QString& folder, const QString& name);
