#pragma once

#include "disc/TitleSubtitles.h"
#include "platform/ToolLastLines.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class LineRunner;

// Puts a title's text subtitles into its encoded MPEG, one stream after the other: a stream of
// the source is written out by ffmpeg, the text read in whatever encoding it has, its cues put
// on the title's clock, drawn by the drawer and muxed in by spumux. The MPEG is replaced only
// when every stream is in; the step's own files are removed at its end, whatever it was.
struct TitleSubtitleRequest {
    QString title;        // "Title 1 \"film\"", for messages
    QString source;
    QString mpeg;         // the title's MPEG: read, and replaced by the one with its subtitles
    QString folder;       // for the step's files; made and removed by the step
    QString programFolder;
    qint64 videoStartMs = 0; // the source's first picture on its own clock
    TvStandard standard = TvStandard::Pal;
    DvdAspect aspect = DvdAspect::Standard4x3;
    QList<TitleSubtitle> subtitles;
    // The set's streams the title lacks: each gets one invisible picture (FillerSubpictureStreams).
    QList<int> fillerStreams;
};

class TitleSubtitleStep : public QObject {
    Q_OBJECT
public:
    TitleSubtitleStep(TitleSubtitleRequest request, std::shared_ptr<const SubtitleDrawer> drawer, QObject* parent = nullptr);
    ~TitleSubtitleStep() override;

    // Everything after is reported by signals, ending with finished().
    void start();
    // Ends the running tool and removes the step's files; reports nothing more.
    void stop();

signals:
    void note(const QString& text);
    void toolLine(const QString& line);
    // error: why the subtitles could not be put in, naming the title, the stream and the cue or
    // the tool's words; empty when the MPEG holds them.
    void finished(const QString& error);

private:
    void nextStream();
    void runStep(const ToolStep& step);
    void onStepEnded(quint32 exitCode, const QString& notStarted);
    void muxStream(const QString& textFile);
    void muxFiller(int setStream);
    void end(const QString& error);

    TitleSubtitleRequest request_;
    std::shared_ptr<const SubtitleDrawer> drawer_;
    LineRunner* runner_ = nullptr;
    int stream_ = -1;       // index into request_.subtitles
    bool extracting_ = false;
    QString current_;       // the MPEG with the streams muxed so far
    QString previous_;      // the MPEG the running spumux reads
    QString extracted_;     // the text file ffmpeg writes
    ToolLastLines lastLines_;
    bool running_ = false;
};
