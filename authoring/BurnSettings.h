#pragma once

#include <QByteArray>
#include <QString>

// The name of the burn settings file, in the user's configuration folder or the program's folder.
inline const QString kBurnSettingsFileName = QStringLiteral("burniso.txt");

// The burner named by the burn settings file: its program and its parameter template, in
// which "%s" stands for the ISO image's full name.
struct BurnSettings {
    QString program;
    QString params;
};

// The Program Files folder, with its final separator, that the placeholder stands for. This
// platform keeps no such value, so it is always missing: empty.
QString ProgramFilesFolder();

// Line 1 of the file as the burner's program: when it holds "%\" (or "%/"), the first
// "%ProgramFiles%\" (or "%ProgramFiles%/"), in any letter case, becomes programFilesFolder.
// Nothing else is expanded.
QString ExpandProgramFiles(const QString& line, const QString& programFilesFolder);

// The first two lines of the file's contents (a line ends at LF or CR LF; a missing line is
// empty), read as the system's 8-bit text.
BurnSettings ParseBurnSettings(const QByteArray& contents, const QString& programFilesFolder);

// The burn settings file to read: the one in the user's configuration folder (UserConfigFolder)
// when it exists, so that an installed program can be set up without writing beside it; else
// programFolderFile, the one in the program's folder.
QString BurnSettingsFileToRead(const QString& programFolderFile);

// Reads the burn settings file (BurnSettingsFileToRead) into settings. No file leaves settings
// as they are; a file that exists but cannot be read throws AppError.
void ReadBurnSettings(const QString& programFolderFile, const QString& programFilesFolder, BurnSettings& settings);
