#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// A DVD folder or image as a player reads it: lsdvd (on libdvdread) lists its titles with their
// lengths, title sets, picture and sound streams. Read from its XML form.

struct LsdvdAudio {
    QString format;   // "ac3"
    int channels = 0;
    int frequency = 0;
    QString language; // "langcode": the two letters, "xx" when unset
};

struct LsdvdTitle {
    int number = 0;   // the disc's title number
    double seconds = 0;
    int titleSet = 0; // "vts"
    QString format;   // "PAL" / "NTSC"
    QString aspect;   // "4/3" / "16/9"
    int width = 0;
    int height = 0;
    QList<LsdvdAudio> audio;
    QStringList subpictureLanguages; // each subpicture stream's "langcode", in stream order
};

struct LsdvdReport {
    bool read = false; // lsdvd ran and printed a title list
    QString output;    // everything it printed, for a failing test's message
    QList<LsdvdTitle> titles;
};

inline LsdvdReport ReadDiscAsPlayer(const QString& dvdFolderOrImage)
{
    LsdvdReport report;
    QProcess lsdvd;
    lsdvd.start(QStringLiteral("lsdvd"), {QStringLiteral("-a"), QStringLiteral("-v"), QStringLiteral("-s"),
                                          QStringLiteral("-Ox"),
                                          dvdFolderOrImage});
    if (!lsdvd.waitForFinished(60000))
        return report;
    report.output = QString::fromUtf8(lsdvd.readAllStandardOutput());
    // libdvdread prints its banner on the same output, before the XML.
    const qsizetype start = report.output.indexOf(QStringLiteral("<?xml"));
    if (start < 0)
        return report;
    QXmlStreamReader xml(report.output.mid(start));
    LsdvdTitle* title = nullptr;
    LsdvdAudio* audio = nullptr;
    bool inSubpicture = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("audio"))
                audio = nullptr;
            else if (xml.name() == QLatin1String("subp"))
                inSubpicture = false;
            else if (xml.name() == QLatin1String("track"))
                title = nullptr;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("track")) {
            report.titles.append(LsdvdTitle{});
            title = &report.titles.last();
            continue;
        }
        if (title && name == QLatin1String("audio")) {
            title->audio.append(LsdvdAudio{});
            audio = &title->audio.last();
            continue;
        }
        if (title && name == QLatin1String("subp")) {
            title->subpictureLanguages.append(QString());
            inSubpicture = true;
            continue;
        }
        if (!title || xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (inSubpicture) {
            if (name == QLatin1String("langcode"))
                title->subpictureLanguages.last() = text;
        } else if (audio) {
            if (name == QLatin1String("format"))
                audio->format = text;
            else if (name == QLatin1String("channels"))
                audio->channels = text.toInt();
            else if (name == QLatin1String("frequency"))
                audio->frequency = text.toInt();
            else if (name == QLatin1String("langcode"))
                audio->language = text;
        } else if (name == QLatin1String("ix")) {
            title->number = text.toInt();
        } else if (name == QLatin1String("length")) {
            title->seconds = text.toDouble();
        } else if (name == QLatin1String("vts")) {
            title->titleSet = text.toInt();
        } else if (name == QLatin1String("format")) {
            title->format = text;
        } else if (name == QLatin1String("aspect")) {
            title->aspect = text;
        } else if (name == QLatin1String("width")) {
            title->width = text.toInt();
        } else if (name == QLatin1String("height")) {
            title->height = text.toInt();
        }
    }
    report.read = !xml.hasError() && !report.titles.isEmpty();
    return report;
}
