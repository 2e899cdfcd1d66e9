#pragma once

// Files, folders and DVD streams for tests: what they write, read and list.

#include "ScopedVariable.h"
#include "TestClips.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

// A stream no DVD takes: 1920x1080 MPEG-2 at up to 20 Mbit/s, 16:9, with two sound streams,
// AC-3 at 48 kHz and MPEG-1 Layer II at 44.1 kHz; one second.
inline QString MakeHighDefinitionMpeg2Stream(const QString& path)
{
    QString output;
    const int code = RunProgram(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=1", "-f",
         "lavfi", "-i", "sine=r=48000", "-f", "lavfi", "-i", "sine=r=44100", "-t", "1", "-map", "0", "-map", "1",
         "-map", "2", "-c:v", "mpeg2video", "-b:v", "15M", "-maxrate", "20M", "-bufsize", "2M", "-aspect", "16:9",
         "-c:a:0", "ac3", "-c:a:1", "mp2", "-f", "vob", path},
        &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    return path;
}

// A long DVD stream cheaply: ten seconds of a still grey picture with silent AC-3, repeated
// without encoding again until it plays the given seconds.
inline QString MakeLongDvdStream(const QString& path, int seconds)
{
    const QString piece = path + QStringLiteral(".piece.mpg");
    QString output;
    int code = RunProgram(QStringLiteral("ffmpeg"),
                          {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                           "color=c=gray:size=720x576:rate=25:duration=10", "-f", "lavfi", "-i",
                           "anullsrc=r=48000:cl=stereo", "-t", "10", "-target", "pal-dvd", "-b:v", "300k", "-b:a",
                           "64k", piece},
                          &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    code = RunProgram(QStringLiteral("ffmpeg"),
                      {"-nostdin", "-y", "-v", "error", "-stream_loop", QString::number(seconds / 10 + 1), "-i",
                       piece, "-c", "copy", "-t", QString::number(seconds), "-f", "dvd", path},
                      &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    QFile::remove(piece);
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

// The volume id an image carries, as isoinfo reads it.
inline QString ImageVolumeId(const QString& image)
{
    QString description;
    RunProgram(QStringLiteral("isoinfo"), {"-d", "-i", image}, &description);
    return QRegularExpression(QStringLiteral("^Volume id: (.*)$"), QRegularExpression::MultilineOption)
        .match(description)
        .captured(1);
}

// The chapters of the first title as libdvdread reads the image, the way a player does (lsdvd);
// -1 when it finds no title.
inline int FirstTitleChapters(const QString& image)
{
    QString listing;
    RunProgram(QStringLiteral("lsdvd"), {"-c", image}, &listing);
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("^Title: 01, .* Chapters: (\\d+),"), QRegularExpression::MultilineOption)
            .match(listing);
    return title.hasMatch() ? title.captured(1).toInt() : -1;
}

// Overwrites bytes in place, keeping the file's size and modification time: damage, or another
// file put in its place, that neither tells.
inline void OverwriteKeepingTime(const QString& path, qint64 offset, const QByteArray& bytes)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A video under a folder and a name that a Latin-1 system wrote, bytes that are not UTF-8
// ("Vid\xe9os/caf\xe9.mp4" in the folder given), moved there from clean. Qt cannot list such
// names, so the folder is renamed to "Videos" when the test ends, for the test's folder to be
// removed. The links the program makes to such names go into the user's runtime folder: here
// "runtime" in the folder given.
struct NonUtf8Video {
    NonUtf8Video(const QString& testFolder, const QString& clean)
        : folder(QFile::encodeName(testFolder) + "/Vid\xe9os"), file(folder + "/caf\xe9.mp4"),
          renamedFolder(QFile::encodeName(testFolder + QStringLiteral("/Videos"))),
          runtime("XDG_RUNTIME_DIR", QFile::encodeName(testFolder + QStringLiteral("/runtime")))
    {
        made = ::mkdir(folder.constData(), 0755) == 0
               && ::rename(QFile::encodeName(clean).constData(), file.constData()) == 0
               && QDir().mkpath(testFolder + QStringLiteral("/runtime"))
               && QFile::setPermissions(testFolder + QStringLiteral("/runtime"),
                                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~NonUtf8Video()
    {
        ::unlink(file.constData());
        ::rename(folder.constData(), renamedFolder.constData());
    }
    NonUtf8Video(const NonUtf8Video&) = delete;
    NonUtf8Video& operator=(const NonUtf8Video&) = delete;

    QByteArray folder;
    QByteArray file;
    QByteArray renamedFolder;
    ScopedVariable runtime;
    bool made = false;
};
