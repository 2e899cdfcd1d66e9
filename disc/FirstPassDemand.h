#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// What a title's first pass measured of its pictures, read from ffmpeg's pass log: for each
// coded picture its type, how complex its texture is (its texture bits times the quantizer
// they were coded with: the bits it would take at quantizer 1) and the bits no quantizer
// changes (motion vectors, headers).
//
// ffmpeg's second pass shares a title's bits among its pictures by one rate factor: a picture
// gets bits in proportion to its complexity to the power of qcompress, I-pictures a finer
// quantizer, B-pictures a coarser one than the P-picture before them, every quantizer between
// the finest and the coarsest. Giving every title of a disc the same rate factor gives
// them the same quality as ffmpeg sees it: the disc is shared as if it were one long title.
class FirstPassDemand {
public:
    // One line of the log, as "in:3 out:1 type:2 q:236 itex:37898 ptex:295062 mv:1892
    // misc:3774 ..."; false for a line that is not a picture's.
    bool addLine(QByteArrayView line);

    qsizetype pictures() const { return qsizetype(pictures_.size()); }
    // The video's average bitrate (kbit/s) at a rate factor, for pictures shown at the rate and
    // the encode's qcompress.
    double kbpsAt(double rateFactor, double framesPerSecond, double qcompress) const;

private:
    struct Picture {
        char type;       // 'I', 'P' or 'B'
        float complexity;
        float fixedBits;
    };
    std::vector<Picture> pictures_;
};

// ffmpeg's pass log of the video, the first stream it writes, for a -passlogfile prefix.
inline QString FfmpegPassLogFile(const QString& prefix)
{
    return prefix + QStringLiteral("-0.log");
}

// Reads a pass log ("<passlogfile>-0.log"); nothing, with the reason, when it cannot be read or
// holds no picture.
std::optional<FirstPassDemand> ReadFirstPassDemand(const QString& logFile, QString* why = nullptr);
