#pragma once

#include "TestClips.h"

#include <QDir>
#include <QFile>
#include <QString>

// A film as users bring them: Matroska with English and German sound, an English SRT and a
// French ASS stream inside, and a German SRT beside it written by an old Windows editor
// (Windows-1252, accented letters). 4 s, small.

// Where each cue of the source's subtitles stands, for checking the disc against (ms).
struct TrackedCue {
    qint64 startMs;
    qint64 endMs;
};
inline const QList<TrackedCue> kEnglishCues{{500, 1500}, {2000, 3000}};
inline const QList<TrackedCue> kFrenchCues{{1000, 2000}, {2500, 3500}};
inline const QList<TrackedCue> kGermanCues{{700, 1900}};
// The German cue's text, as the Windows-1252 file holds it.
inline const QString kGermanCueText = QStringLiteral("Grüße, Straße! Café à la carte");

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Writes <folder>/film.mkv and <folder>/film.de.srt; returns the film's path, empty on failure.
inline QString MakeTrackedFilm(const QString& folder, double seconds = 4.0)
{
    const QDir dir(folder);
    const QString srt = dir.filePath(QStringLiteral("inside.en.srt.txt"));
    const QString ass = dir.filePath(QStringLiteral("inside.fr.ass.txt"));
    WriteBytes(srt, "1\r\n00:00:00,500 --> 00:00:01,500\r\nHello there\r\n\r\n"
                    "2\r\n00:00:02,000 --> 00:00:03,000\r\nSecond line\r\n");
    WriteBytes(ass, "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n"
                    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                    "Style: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\n\n"
                    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Bonjour\n"
                    "Dialogue: 0,0:00:02.50,0:00:03.50,Default,,0,0,0,,Au revoir\n");
    WriteBytes(dir.filePath(QStringLiteral("film.de.srt")),
               QByteArray("1\r\n00:00:00,700 --> 00:00:01,900\r\n") + kGermanCueText.toLatin1() + "\r\n");
    const QString film = dir.filePath(QStringLiteral("film.mkv"));
    const QString length = QString::number(seconds);
    const int exitCode = RunProgram(
        QStringLiteral("ffmpeg"),
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + length, "-f", "lavfi",
         "-i", "sine=f=440:d=" + length, "-f", "lavfi", "-i", "sine=f=660:d=" + length, "-f", "srt", "-i", srt,
         "-f", "ass", "-i", ass, "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4", "-c:v",
         "libx264", "-preset", "ultrafast", "-c:a", "aac", "-ac", "2", "-c:s", "copy", "-metadata:s:a:0",
         "language=eng", "-metadata:s:a:1", "language=ger", "-metadata:s:s:0", "language=eng",
         "-metadata:s:s:1", "language=fre", "-t", length, film});
    QFile::remove(srt);
    QFile::remove(ass);
    return exitCode == 0 ? film : QString();
}
