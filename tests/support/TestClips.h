#pragma once

#include "QtPrinting.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// Small clips made by ffmpeg at test time from its generated sources.
struct ClipSpec {
    int width = 320;
    int height = 240;
    double seconds = 2.0;
    int frameRate = 25;
    int audioChannels = 0;              // 0: no audio stream
    QString audioCodec = QStringLiteral("aac");
    QString displayAspect{};            // for example "16:9"; empty: square pixels
    int rotation = 0;                   // clockwise turn for display, as MediaInfo reads it (MP4 only)
    bool withVideo = true;
    int noise = 0;                      // grain strength, new in every frame: keeps an encoder at its bitrate
};

// A phone video held upright: 640 x 360 stored on its side, turned by its rotation tag; 2 s.
ClipSpec UprightPhoneClip(int rotation = 90, int audioChannels = 0);

// Full PAL frames of grain, new in every frame, with stereo sound: content an encoder fills to
// its bitrate, as the disc size model assumes.
ClipSpec NoiseRichClip(double seconds);

// Writes the clip to path (the container follows the extension) and returns path;
// fails the current test when ffmpeg does not succeed.
QString MakeClip(const QString& path, const ClipSpec& clip);

// Cuts a file to the given share of its bytes, as a broken download or a full disk leaves it;
// returns path.
QString KeepLeadingPart(const QString& path, double share);

// Runs a program to its end; returns its exit code (-1 when it could not run) and its joined output.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr,
               int timeoutMs = 120000);

// What ffprobe tells of a media file, as "key=value" lines of its flat form, for example
// streams.stream.0.codec_name="mpeg2video" and format.format_name="mpeg".
QString MediaFacts(const QString& path);

// ffprobe's facts of one stream: "codec_name" -> "ac3", ...
using StreamFacts = QMap<QString, QString>;

// The streams of a media file by kind ("video", "audio"), as ffprobe tells them.
QMap<QString, StreamFacts> StreamsByKind(const QString& path);

// Whether a file begins with the pack header of an MPEG-2 program stream.
bool BeginsWithMpeg2PackHeader(const QString& path);

// The part of an encoded picture that is not black padding, as "width:height:x:y" (ffmpeg's
// cropdetect over the whole file, the answer most frames give).
QString PictureArea(const QString& path);

// How alike (PSNR in dB, averaged) the area of an encoded file and the source's pictures are,
// the source as ffmpeg shows it (turned upright by its rotation tag) scaled to the area's size.
// Above 25 the same picture; a picture on its side, squeezed into the area, gives about 10.
double Likeness(const QString& encoded, const QString& area, const QString& source);

// Processes whose command line mentions the text: what is left of an encoder writing a file.
int ProcessesMentioning(const QString& text);

// Handles events until the condition holds or the time is up; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
