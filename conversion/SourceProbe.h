#pragma once

#include "conversion/EncodeSettings.h"
#include "conversion/SourceShape.h"
#include "mediainfo/MediaInfoSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the probe of a source found and what it recommends: MediaInfo's reports, the picture,
// the play time, the audio, the bitrates and the aspect, and the lines the main window's memo
// shows. Made by ProbeSource; the window shows it and touches nothing else.
//
// A probe can end early with an error, and the window then shows what was read before it
// (MediaInfo's reports stay in the memo, the frame rate is replaced) and raises the error.
// `reached` says how far it got; fields beyond that keep their defaults.
struct SourceProbe {
    enum class Reached {
        Nothing,    // the library could not be used: only `error` is set
        Reports,    // the reports, the picture's texts and the play time read; the picture's size failed
        Everything, // every field set, no error
    };
    Reached reached = Reached::Nothing;
    // The message of the error that ended the probe early ("'' is not a valid integer value"
    // for a source without video); empty when it reached everything.
    QString error;

    QString source;

    // Reached::Reports and beyond.
    // MediaInfo's short report, which replaces the memo, and its complete report, added to
    // it as one item.
    QString report;
    QString completeReport;
    // The first video stream's texts as MediaInfo writes them: "Width", "Height", "FrameRate",
    // "AspectRatio/String" (may be empty), "PixelAspectRatio" and "Rotation".
    QString widthText;
    QString heightText;
    QString frameRateText;
    QString aspectText;
    QString pixelAspectText;
    QString rotationText;
    // "PlayTime" as milliseconds, read without a 32-bit limit; what a conversion's result is
    // judged by. Nothing when MediaInfo tells none.
    std::optional<qint64> playTimeMilliseconds;

    // Reached::Everything.
    SourceShape shape; // ratio and display aspect on screen, turn for display
    // 4:3 or 16:9 from the display aspect; the probe never chooses "Autoaspect".
    DvdAspect aspect = DvdAspect::Standard4x3;
    // The aspect text the window keeps and the summary line shows: this source's, or, when
    // MediaInfo names none, the one the window kept before; "16/9" written "16:9".
    QString keptAspectText;
    // Whole seconds of the play time; 0 when it is unknown or not a 32-bit number.
    int seconds = 0;
    // " Playtime:   hh:mm:ss", or "  Playtime: n/a".
    QString playTimeLine;
    // The video bitrate (kbit/s) that fills a single-layer DVD, and the `vbitrate` preset
    // index it selects (0 = "8000", 1 = "5000", 2 = "4000").
    int recommendedBitrate = 0;
    int bitratePresetIndex = 2;
    // The first audio stream: its codec ("Codec/String", else "Format"), its channels
    // ("Channel(s)") and its bitrate ("BitRate/String", else "BitRate"); empty without audio.
    QString audioCodec;
    QString audioChannels;
    QString audioBitrateText;
    // The `ComboBox3` text the audio bitrate selects: "128" to "384".
    QString audioBitrateChoice;
    // "Width and Height:WxH / Frame:F / Ratio:R".
    QString summaryLine;
    // What the memo adds after MediaInfo's reports, in its order: "Recommend Bitrate: N",
    // "Audio Bitrate: ..." (with audio), the play-time line, "Audio Codec: ..." (with audio)
    // and the summary line.
    QStringList reportLines;

    bool complete() const { return reached == Reached::Everything; }
};

// Probes the file through the library's answers. aspectTextBefore is the aspect text the
// window kept from its previous probe: a source without one keeps showing it. The custom
// report the probe asks for is withdrawn again, so every later probe shows the full report.
SourceProbe ProbeSource(MediaInfoSource& info, const QString& file, const QString& aspectTextBefore = QString());

// The same with the MediaInfo library itself; one that cannot be loaded ends it with
// Reached::Nothing and the library's error.
SourceProbe ProbeSource(const QString& file, const QString& aspectTextBefore = QString(),
                        MediaInfoDll::Library& library = MediaInfoDll::DefaultLibrary());

// The picture's shape on screen alone, read by the probe's rules without reports: what
// "Autoaspect" needs of a source typed rather than picked. Nothing when the library cannot be
// used or the picture's size cannot be read.
std::optional<SourceShape> ReadSourceShape(MediaInfoSource& info, const QString& file);
std::optional<SourceShape> ReadSourceShape(const QString& file,
                                           MediaInfoDll::Library& library = MediaInfoDll::DefaultLibrary());
