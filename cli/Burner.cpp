/*
 * Connects the command line to the burner settings: ReadBurner loads them and turns failures into
 * messages, and HandImageToBurner starts the burner detached on the finished image.
 */
#include "cli/Burner.h"

#include "authoring/AuthoringSteps.h"
#include "platform/AppError.h"
#include "platform/ProgramStarter.h"

#include <exception>

QString ReadBurner(const QString& programFolder, BurnSettings& burner)
{
    try {
        ReadBurnSettings(programFolder + kBurnSettingsFileName, ProgramFilesFolder(), burner);
    } catch (const AppError& error) {
        return error.message();
    }
    // Settings that read without error but name no program still count as no burner.
    if (burner.program.isEmpty())
        return QStringLiteral("no burner is set up: its program goes on the first line of %1")
            .arg(BurnSettingsFileToRead(programFolder + kBurnSettingsFileName));
    return QString();
}

QString HandImageToBurner(const BurnSettings& burner, const QString& image)
{
    try {
        DetachedProgramStarter starter;
        return StartBurner(starter, burner, image);
    } catch (const std::exception& error) {
        // The parameter template could not be filled.
        return QString::fromLocal8Bit(error.what());
    }
}
