#pragma once

#include <QString>

class Dialogs;
class ProgramStarter;
class SystemShutdown;

// What the windows need of the desktop and the system. The program passes the real ones;
// tests pass fakes and a program folder of their own.
struct PlatformServices {
    Dialogs& dialogs;
    SystemShutdown& shutdown;
    ProgramStarter& starter;
    // The folder of the program's own file, with its final "/": outside programs,
    // "burniso.txt" and the project file are looked for there.
    QString programFolder;
};
