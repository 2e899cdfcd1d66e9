#pragma once

// The pictures of an MPEG-2 video as a decoder meets them: their types in coded order and the
// groups of pictures with their closed flags, read from the elementary stream's own headers.

#include "TestClips.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>

struct MpegGroups {
    QString types;           // "IPBB..." in coded order
    QList<int> pictures;     // per group of pictures
    int closed = 0;          // groups flagged closed
    int longest() const { return pictures.isEmpty() ? 0 : *std::max_element(pictures.cbegin(), pictures.cend()); }
};

// From a program stream (an MPEG, a VOB): its video is copied out by ffmpeg first, so that no
// start code is split between packs.
inline MpegGroups ReadMpegGroups(const QString& programStream)
{
    MpegGroups groups;
    QTemporaryDir folder;
    const QString video = folder.filePath(QStringLiteral("video.m2v"));
    if (RunProgram(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", programStream, "-map", "0:v:0", "-c",
                                              "copy", "-f", "mpeg2video", video})
        != 0)
        return groups;
    QFile file(video);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    const QByteArray data = file.readAll();
    for (qsizetype i = 0; i + 7 < data.size(); ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const auto byte = [&](qsizetype k) { return quint8(data[i + k]); };
        if (byte(3) == 0xB8) {
            // 25 bits of time code, then closed_gop and broken_link.
            groups.pictures << 0;
            groups.closed += (byte(7) >> 6) & 1;
        } else if (byte(3) == 0x00) {
            // 10 bits of temporal reference, then the 3-bit picture coding type.
            const int type = (byte(5) >> 3) & 7;
            groups.types += type == 1 ? QLatin1Char('I') : type == 2 ? QLatin1Char('P') : QLatin1Char('B');
            if (!groups.pictures.isEmpty())
                ++groups.pictures.last();
        }
    }
    return groups;
}
