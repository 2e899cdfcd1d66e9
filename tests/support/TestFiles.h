#pragma once

// Files, folders and DVD streams for tests: what they write, read and list.

#include "TestClips.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A short MPEG-2 program stream as DVDs take it (what the encoder writes), made by ffmpeg.
inline QString MakeDvdStream(const QString& path, const QString& aspect = QStringLiteral("4:3"))
{
    QString output;
    const int code = RunProgram(QStringLiteral("ffmpeg"),
                                {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                                 "testsrc2=size=720x576:rate=25:duration=1", "-f", "lavfi", "-i",
                                 "anullsrc=r=48000:cl=stereo", "-t", "1", "-target", "pal-dvd", "-aspect", aspect, path},
                                &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
}

inline void WriteFile(const QString& name, const QByteArray& contents)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    file.write(contents);
}

inline QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, hidden ones included.
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What isoinfo lists of an image, one full name a line.
inline QString ImageListing(const QString& image)
{
    QString listing;
    RunProgram(QStringLiteral("isoinfo"), {"-f", "-i", image}, &listing);
    return listing;
}

