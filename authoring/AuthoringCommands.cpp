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

ToolCommand MkisofsCommand(const QString& mkisofsProgram, const QString& target)
{
    return {mkisofsProgram,
            {QStringLiteral("-dvd-video"), QStringLiteral("-udf"), QStringLiteral("-o"), IsoImageName(target), target},
            FormatText(QStringLiteral("mkisofs -dvd-video -udf -o \"%s/tamsel.iso\" \"%s\""), {target, target})};
}
