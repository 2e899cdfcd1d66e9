#include "authoring/AuthoringCommands.h"

#include "platform/TextFormat.h"

QString IsoImageName(const QString& target)
{
    return target + QStringLiteral("/tamsel.iso");
}

ToolCommand DvdauthorCommand(const QString& dvdauthorPath, const QString& projectFile)
{
    return {dvdauthorPath,
            {QStringLiteral("-x"), projectFile},
            dvdauthorPath + QLatin1Char(' ') + FormatText(QStringLiteral("-x \"%s\" "), {projectFile})};
}

ToolCommand MkisofsCommand(const QString& mkisofsProgram, const QString& target, const QString& volumeName)
{
    return {mkisofsProgram,
            {QStringLiteral("-dvd-video"), QStringLiteral("-udf"), QStringLiteral("-V"), volumeName,
             QStringLiteral("-o"), IsoImageName(target), target},
            FormatText(QStringLiteral("mkisofs -dvd-video -udf -V \"%s\" -o \"%s/tamsel.iso\" \"%s\""),
                       {volumeName, target, target})};
}
