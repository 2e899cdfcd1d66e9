#pragma once

#include "conversion/DvdVideo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What spumux and dvdauthor are told about a title's subtitle and sound streams.

// One drawn cue: its picture (a PNG cropped to what it shows) and where it stands in the frame.
struct SubpictureCue {
    qint64 startMs = 0; // from the title's first picture
    qint64 endMs = 0;
    QString imageFile;
    int x = 0;
    int y = 0;
};

// "HH:MM:SS.cc", the time form spumux reads (hundredths of a second, rounded to the nearest).
QString SpumuxTime(qint64 milliseconds);

// spumux's project for one subtitle stream of a title:
//   <subpictures format="PAL"><stream><spu start=... end=... image=... xoffset=... yoffset=.../>...
// Times count from the title's first picture: spumux itself adds the MPEG's start offset (about
// 0.5 s in ffmpeg's DVD streams; measured: a cue at 1.00 s lands at 1.54 s in an MPEG whose first
// pack is at 0.54 s). standard: the disc's. Every value escaped; UTF-8.
QByteArray SubtitleSpumuxXml(const QList<SubpictureCue>& cues, TvStandard standard);

// The lines of a title set's <titles> (or <menus>) that label its streams, in stream order:
//   <audio lang="de" />, <subpicture lang="en" />
// A stream whose language is unset gets the element without lang, so the numbering of the
// streams stays the same. The codes are DVD-Video's two-letter ones (DvdLanguageCode); anything
// else is left out rather than handed to dvdauthor, which refuses it.
QStringList AudioStreamLines(const QStringList& dvdLanguages);
QStringList SubpictureStreamLines(const QStringList& dvdLanguages);
