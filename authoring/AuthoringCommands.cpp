/*
 * Builds the command lines for the two external authoring tools, each returned as a ToolCommand
 * with the program, its argument list and a one-line form for showing.
 */
#include "authoring/AuthoringCommands.h"

QString IsoImageName(const QString& target)
{
    return target + QStringLiteral("/tamsel.iso");
}

ToolCommand DvdauthorCommand(const QString& dvdauthorPath, const QString& projectFile)
{
    const QStringList arguments = {QStringLiteral("-x"), projectFile};
    return {dvdauthorPath, arguments, OneLineForm(dvdauthorPath, arguments, {1})};
}

ToolCommand MkisofsCommand(const QString& mkisofsProgram, const QString& target, const QString& volumeName)
{
    const QStringList arguments = {QStringLiteral("-dvd-video"), QStringLiteral("-udf"), QStringLiteral("-V"),
                                   volumeName, QStringLiteral("-o"), IsoImageName(target), target};
    // The one-line form names the program as plain mkisofs, whatever path mkisofsProgram holds,
    // and the indices 3, 5 and 6 point at the volume name, the image name and the target folder.
    return {mkisofsProgram, arguments, OneLineForm(QStringLiteral("mkisofs"), arguments, {3, 5, 6})};
}
