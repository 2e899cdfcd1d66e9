#pragma once

#include "disc/TitleEncoding.h"
#include "disc/TitleRecord.h"
#include "platform/LineSplitter.h"
#include "platform/ToolLastLines.h"

#include <QObject>
#include <QString>
#include <memory>

class LineRunner;
class ProgressReader;

// A title's passes through ffmpeg into its partial MPEG, from a given pass to another: all of
// them for a new title; the first alone, to measure the title, when a filled disc shares its
// room after every first pass; the last one (again) at the bitrate the landing chose. The MPEG
// is judged as the single road judges a conversion (a file cut short is a failure).
struct TitleEncodeRequest {
    QString title; // "Title 1 \"film\"", for messages
    TitleEncoding encoding;
    TitleFiles files;
    QString ffmpeg;
    int threads = 1;
    int firstPass = 0; // index into PassesOf(encoding)
    int lastPass = -1; // the same; -1: the title's last
};

class TitleEncodeStep : public QObject {
    Q_OBJECT
public:
    explicit TitleEncodeStep(TitleEncodeRequest request, QObject* parent = nullptr);
    ~TitleEncodeStep() override;

    // Everything after is reported by signals, ending with finished(); the reports come from
    // the event loop, never from inside start() or stop().
    void start();
    // Ends the encoder; reports nothing more. The partial MPEG is the caller's to remove.
    void stop();

signals:
    void toolLine(const QString& line);
    // 0 to 100 over every pass of the title, a pass run again showing as the last.
    void progress(int percent);
    // error: names the title, the pass and the encoder's last lines; empty when the partial
    // MPEG is whole (bytes its size), or when a first pass that was asked alone ended well
    // (bytes 0).
    void finished(const QString& error, qint64 bytes);

private:
    void runPass();
    void onLine(const QString& line, LineSplitter::Kind kind);
    void onPassEnded(quint32 exitCode, const QString& notStarted);
    void end(const QString& error, qint64 bytes = 0);

    TitleEncodeRequest request_;
    QList<EncodePass> passes_;
    int pass_ = 0;
    int lastPass_ = 0;
    int percent_ = -1;
    LineRunner* runner_ = nullptr;
    std::unique_ptr<ProgressReader> reader_;
    ToolLastLines lastLines_;
    bool running_ = false;
};
