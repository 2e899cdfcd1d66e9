#include "authoring/ProjectFile.h"

#include "platform/AppError.h"
#include "platform/TextFormat.h"
#include "platform/XmlText.h"

#include <QFile>
#include <QStringList>

QByteArray ProjectFileText(const ProjectValues& values)
{
    const auto fill = [](const QString& lineTemplate, const QStringList& texts) {
        QList<FormatArg> args;
        for (const QString& text : texts)
            args << FormatArg(XmlEscaped(text));
        return FormatText(lineTemplate, args);
    };

    QString video = fill(QStringLiteral("      <video format=\"%s\" aspect=\"%s\" resolution=\"%s\""),
                         {values.tvStandard, values.aspect, values.pictureSize});
    if (values.widescreen)
        video += QStringLiteral(" widescreen=\"nopanscan\"");
    video += QStringLiteral(" />");

    const QStringList lines = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        fill(QStringLiteral("<dvdauthor dest=\"%s\">"), {values.target}),
        QStringLiteral("<!-- DO NOT edit the 2 lines above -->"),
        QStringLiteral("<vmgm>"),
        QStringLiteral("</vmgm>"),
        QStringLiteral("<titleset>"),
        QStringLiteral(" <titles>"),
        video,
        fill(QStringLiteral("<audio format=\"ac3\" lang=\"%s\" />"), {values.language}),
        QStringLiteral("       <pgc>"),
        fill(QStringLiteral("         <vob file=\"%s\" chapters=\"%s\" />"), {values.source, values.chapters}),
        QStringLiteral("         <post>exit; </post>"),
        QStringLiteral("       </pgc>"),
        QStringLiteral("     </titles>"),
        QStringLiteral(" </titleset>"),
        QStringLiteral("</dvdauthor>"),
    };
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

void WriteProjectFile(const QString& fileName, const ProjectValues& values)
{
    const QByteArray text = ProjectFileText(values);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    if (file.write(text) != text.size() || !file.flush())
        throw AppError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    file.close();
}
