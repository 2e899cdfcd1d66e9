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
    QString displayAspect;              // for example "16:9"; empty: square pixels
    bool withVideo = true;
    int noise = 0;                      // grain strength, new in every frame: keeps an encoder at its bitrate
};

// Writes the clip to path (the container follows the extension) and returns path;
// fails the current test when ffmpeg does not succeed.
QString MakeClip(const QString& path, const ClipSpec& clip);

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

// Processes whose command line mentions the text: what is left of an encoder writing a file.
int ProcessesMentioning(const QString& text);

// Handles events until the condition holds or the time is up; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);
