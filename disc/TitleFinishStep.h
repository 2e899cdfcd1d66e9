#pragma once

#include "disc/TitleRecord.h"
#include "disc/TitleSubtitleStep.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class BackgroundWork;

// What makes an encoded title finished: its text subtitles muxed in, its MPEG hashed and
// measured, its record written and the MPEG renamed into place. Only then can a later run use
// it again.
struct TitleFinishRequest {
    QString title;           // "Title 1 \"film\"", for messages
    TitleFiles files;
    // The record as far as the encode knows it: source, plan, settings. The MPEG's size, play
    // time and hash are the step's to fill in.
    TitleRecord record;
    // Set when the title has subtitles to draw or the title set's streams to fill.
    std::optional<TitleSubtitleRequest> subtitles;
    std::shared_ptr<const SubtitleDrawer> drawer;
};

class TitleFinishStep : public QObject {
    Q_OBJECT
public:
    explicit TitleFinishStep(TitleFinishRequest request, QObject* parent = nullptr);
    ~TitleFinishStep() override;

    // Everything after is reported by signals, ending with finished(); the reports come from
    // the event loop, never from inside start() or stop().
    void start();
    // Ends what runs; reports nothing more.
    void stop();

signals:
    void note(const QString& text);
    void toolLine(const QString& line);
    // error: empty when the title is finished and record is what was written.
    void finished(const QString& error, const TitleRecord& record);

private:
    void hash();
    void end(const QString& error);

    TitleFinishRequest request_;
    TitleSubtitleStep* subtitleWork_ = nullptr;
    BackgroundWork* hashing_ = nullptr;
    bool running_ = false;
};
