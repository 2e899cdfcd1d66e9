/*
 * Runs a title's subtitle work as a chain of tool runs driven by the event loop. start() clears
 * the work folder and queues nextStream(), which walks request_.subtitles first and then
 * request_.fillerStreams, one step index for each. A source stream is first written out by ffmpeg;
 * each text stream is then read, cut to the title, drawn and muxed by spumux, and each filler gets
 * one picture muxed the same way. Every spumux run reads the MPEG the one before it wrote.
 * onStepEnded() takes each run's end and moves on, and end() reports once and removes the work
 * folder.
 */
#include "disc/TitleSubtitleStep.h"

#include "conversion/PlayTime.h"
#include "platform/LineRunner.h"
#include "platform/ProgramFolder.h"
#include "tracks/FileKind.h"
#include "tracks/SubtitleExtraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {

QString extensionOf(SubtitleFormat format)
{
    // Any format but ASS takes the srt extension.
    return format == SubtitleFormat::Ass ? QStringLiteral("ass") : QStringLiteral("srt");
}

} // namespace

TitleSubtitleStep::TitleSubtitleStep(TitleSubtitleRequest request, std::shared_ptr<const SubtitleDrawer> drawer,
                                     QObject* parent)
    : QObject(parent), request_(std::move(request)), drawer_(std::move(drawer))
{
}

TitleSubtitleStep::~TitleSubtitleStep()
{
    // A step destroyed mid-run stops its tool and removes its work folder, and emits nothing then.
    if (running_)
        stop();
}

void TitleSubtitleStep::start()
{
    if (running_)
        return;
    running_ = true;
    // Files left by an earlier run in the same folder are removed first, so the folder holds only
    // this run's files.
    QDir(request_.folder).removeRecursively();
    if (!QDir().mkpath(request_.folder)) {
        // Deferred, so finished() is never emitted from inside start(): the caller returns before
        // it hears the error.
        QTimer::singleShot(0, this, [this] {
            end(QStringLiteral("%1: cannot make the subtitles' work folder %2.").arg(request_.title, request_.folder));
        });
        return;
    }
    // current_ starts at the title's MPEG: the first spumux reads it, and only the rename at the
    // end replaces it.
    current_ = request_.mpeg;
    stream_ = -1;
    runner_ = new LineRunner(this);
    // Queued, as the encoders' lines are: a runner is not ended from inside its own report.
    connect(
        runner_, &LineRunner::lineRead, this,
        [this](const QString& line, LineSplitter::Kind kind) {
            // Partial lines, and lines that arrive after the step ended, are dropped; the rest
            // also go to lastLines_ for the tail of an error.
            if (!running_ || kind != LineSplitter::Kind::EntireLine)
                return;
            emit toolLine(line);
            lastLines_.add(line);
        },
        Qt::QueuedConnection);
    connect(runner_, &LineRunner::ended, this, &TitleSubtitleStep::onStepEnded, Qt::QueuedConnection);
    QTimer::singleShot(0, this, [this] { nextStream(); });
}

void TitleSubtitleStep::stop()
{
    if (!running_)
        return;
    running_ = false;
    if (runner_) {
        // Unlike in end(), the runner is stopped first, since its tool may still be running, and
        // it is deleted later by the event loop rather than here.
        runner_->stop();
        runner_->deleteLater();
        runner_ = nullptr;
    }
    QDir(request_.folder).removeRecursively();
}

void TitleSubtitleStep::nextStream()
{
    if (!running_)
        return;
    // stream_ counts steps, not set streams: with 2 subtitles and fillers {3, 4}, steps 0 and 1
    // mux the subtitles, steps 2 and 3 the fillers for set streams 3 and 4, and step 4 finishes.
    ++stream_;
    if (stream_ >= request_.subtitles.size() && stream_ < request_.subtitles.size() + request_.fillerStreams.size()) {
        muxFiller(request_.fillerStreams[stream_ - request_.subtitles.size()]);
        return;
    }
    if (stream_ >= request_.subtitles.size()) {
        // Every stream is in: the MPEG with them takes the place of the one without.
        if (current_ != request_.mpeg) {
            // current_ still equals request_.mpeg when no spumux ran (every subtitle had no cue,
            // for instance), and then the MPEG is left as it is. The old MPEG is removed first
            // because QFile::rename does not overwrite an existing file.
            QFile::remove(request_.mpeg);
            if (!QFile::rename(current_, request_.mpeg)) {
                end(QStringLiteral("%1: cannot put the MPEG with its subtitles in place of %2.")
                        .arg(request_.title, request_.mpeg));
                return;
            }
        }
        end(QString());
        return;
    }
    const SubtitleTrack& track = request_.subtitles[stream_].track;
    // A negative streamIndex means a text file beside the source, read as it is; a stream of the
    // source needs ffmpeg to write it out first.
    if (track.streamIndex < 0) {
        muxStream(track.file);
        return;
    }
    const std::optional<SubtitleFormat> format = ExtractedSubtitleFormat(track.kind);
    // Named by step number, e.g. stream0.srt for the first subtitle, so each stream has its own
    // file in the work folder.
    extracted_ = QDir(request_.folder).filePath(QStringLiteral("stream%1.%2").arg(stream_).arg(extensionOf(*format)));
    const std::optional<ToolCommand> command =
        SubtitleExtractionCommand(request_.source, track.streamIndex, track.kind, extracted_,
                                  ProgramToRun(request_.programFolder, QStringLiteral("ffmpeg")));
    // Tells onStepEnded() that this run's end leads to muxStream() rather than to the next stream.
    extracting_ = true;
    runStep({*command, {}, {}});
}

void TitleSubtitleStep::runStep(const ToolStep& step)
{
    lastLines_.clear();
    // The command is shown with its redirections in shell form, e.g. ending in < "in.mpg" >
    // "with0.mpg".
    QString shown = step.command.rendered;
    if (!step.standardInput.isEmpty())
        shown += QStringLiteral(" < \"%1\"").arg(step.standardInput);
    if (!step.standardOutput.isEmpty())
        shown += QStringLiteral(" > \"%1\"").arg(step.standardOutput);
    emit toolLine(shown);
    // A slot of toolLine may have stopped the step, which leaves runner_ null, so nothing is
    // started then.
    if (!running_)
        return;
    runner_->setCommand(step.command.program, step.command.arguments);
    runner_->setStandardInputFile(step.standardInput);
    runner_->setStandardOutputFile(step.standardOutput);
    runner_->start();
}

void TitleSubtitleStep::onStepEnded(quint32 exitCode, const QString& notStarted)
{
    if (!running_)
        return;
    // Steps past the subtitles are fillers, which have no track to name.
    const QString name = stream_ < request_.subtitles.size()
                             ? SubtitleDisplayName(request_.source, request_.subtitles[stream_].track)
                             : QStringLiteral("an empty subpicture stream");
    // Read and cleared at once, so a failure is blamed on the right tool and the flag does not
    // carry over into the next run.
    const bool extracting = extracting_;
    extracting_ = false;
    const QString tool = extracting ? QStringLiteral("ffmpeg") : QStringLiteral("spumux");
    if (!notStarted.isEmpty()) {
        end(QStringLiteral("%1: %2 could not be started for %3: %4").arg(request_.title, tool, name, notStarted));
        return;
    }
    if (exitCode != 0) {
        QString why = extracting ? QStringLiteral("%1: the subtitles %2 could not be taken out of the source: ffmpeg "
                                                  "ended with exit code %3")
                                 : QStringLiteral("%1: the subtitles %2 could not be muxed into the title: spumux "
                                                  "ended with exit code %3");
        why = why.arg(request_.title, name).arg(exitCode);
        // The tool's last lines, gathered since runStep() cleared them, end the message.
        end(why + lastLines_.sentence());
        return;
    }
    if (extracting) {
        // The written-out text file now goes the same way as a text file beside the source.
        muxStream(extracted_);
        return;
    }
    // The MPEG before this stream is no use once the next one holds it; the title's own stays
    // until the last is in place.
    if (!previous_.isEmpty() && previous_ != request_.mpeg)
        QFile::remove(previous_);
    nextStream();
}

void TitleSubtitleStep::muxStream(const QString& textFile)
{
    const TitleSubtitle& subtitle = request_.subtitles[stream_];
    const QString name = SubtitleDisplayName(request_.source, subtitle.track);
    // A FIFO put where the file was would hold the run forever once opened.
    if (const QFileInfo info(textFile); info.exists() && !info.isFile()) {
        end(QStringLiteral("%1: the subtitles %2 cannot be read: it is %3, not a file")
                .arg(request_.title, name, SpecialFileKind(textFile)));
        return;
    }
    QFile file(textFile);
    if (!file.open(QIODevice::ReadOnly)) {
        end(QStringLiteral("%1: the subtitles %2 cannot be read: %3").arg(request_.title, name, file.errorString()));
        return;
    }
    // A written-out stream's format follows from the source stream's kind, as its extension was
    // chosen from that kind; a file beside the source is known only by its name.
    const std::optional<SubtitleFormat> format = subtitle.track.streamIndex >= 0
                                                     ? ExtractedSubtitleFormat(subtitle.track.kind)
                                                     : SubtitleFormatOfName(textFile);
    if (!format) {
        end(QStringLiteral("%1: %2 is no subtitle file Tamsel reads (SRT, ASS, SSA, WebVTT).").arg(request_.title, name));
        return;
    }
    // Cues after the title's end are left out before anything is drawn: the encoded MPEG tells
    // how long the title plays.
    const qint64 playTimeMs = ReadPlayTime(request_.mpeg).value_or(0);
    // E.g. videoStartMs 1000 and an MPEG that plays 5400000 ms put the end at 5401000 on the
    // source's clock; an MPEG whose play time cannot be read leaves the cues uncut.
    const std::optional<qint64> videoEnd =
        playTimeMs > 0 ? std::optional<qint64>(request_.videoStartMs + playTimeMs) : std::nullopt;
    const SubtitleReading reading = ReadSubtitleBytes(file.readAll(), *format, name, videoEnd);
    if (!reading.error.isEmpty()) {
        end(QStringLiteral("%1: %2").arg(request_.title, reading.error));
        return;
    }
    QStringList notes = reading.notes;
    // Moves the cues onto the title's clock, which starts at the source's first picture; this can
    // add notes of its own, emitted with the reader's.
    const QList<SubtitleCue> cues = CuesFromVideoStart(reading.cues, request_.videoStartMs, name, notes);
    for (const QString& text : notes)
        emit note(QStringLiteral("%1: %2").arg(request_.title, text));
    // A slot of note may have stopped the step.
    if (!running_)
        return;
    if (cues.isEmpty()) {
        // Said, not silently dropped: the stream keeps its number, without pictures.
        emit note(QStringLiteral("%1: %2 has no cue while the title plays: its subtitle stream stays empty.")
                      .arg(request_.title, name));
        // As after a tool's run, the next stream starts from the event loop, not from within this
        // call.
        QTimer::singleShot(0, this, [this] { nextStream(); });
        return;
    }
    // Each stream draws into its own folder, e.g. pictures1 for step 1.
    const QString pictures = QDir(request_.folder).filePath(QStringLiteral("pictures%1").arg(stream_));
    QDir().mkpath(pictures);
    const SubtitlePictures drawn = drawer_->draw(cues, request_.standard, request_.aspect, pictures, name);
    if (!drawn.error.isEmpty()) {
        end(QStringLiteral("%1: %2").arg(request_.title, drawn.error));
        return;
    }
    for (const QString& text : drawn.notes)
        emit note(QStringLiteral("%1: %2").arg(request_.title, text));
    if (!running_)
        return;
    const QString xml = QDir(request_.folder).filePath(QStringLiteral("stream%1.xml").arg(stream_));
    QSaveFile out(xml);
    const QByteArray bytes = SubtitleSpumuxXml(drawn.cues, request_.standard);
    // QSaveFile writes the XML whole or not at all: a short write or a failed commit ends the
    // step.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        end(QStringLiteral("%1: cannot write %2: %3").arg(request_.title, xml, out.errorString()));
        return;
    }
    const QString output = QDir(request_.folder).filePath(QStringLiteral("with%1.mpg").arg(stream_));
    const QString input = current_;
    // The run's input, removed once the run succeeds unless it is the title's own MPEG.
    previous_ = input;
    runStep(SpumuxSubtitleStep(ProgramToRun(request_.programFolder, QStringLiteral("spumux")), subtitle.setStream, xml,
                               input, output));
    // Set after runStep() because the run's end arrives through a queued connection, so current_
    // holds the new output by then and the next spumux reads it.
    current_ = output;
}

void TitleSubtitleStep::muxFiller(int setStream)
{
    // A 2x2 picture, every pixel transparent, for a tenth of a second.
    static const unsigned char kTransparentPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00,
        0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x4f,
        0x25, 0xc4, 0xd6, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x40, 0x07,
        0x00, 0x00, 0x12, 0x00, 0x01, 0x77, 0xf1, 0xfa, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
        0xae, 0x42, 0x60, 0x82};
    // Every filler writes the same bytes to one picture file; the XML is named by set stream, e.g.
    // empty3.xml.
    const QString image = QDir(request_.folder).filePath(QStringLiteral("empty.png"));
    const QString xml = QDir(request_.folder).filePath(QStringLiteral("empty%1.xml").arg(setStream));
    QSaveFile png(image);
    QSaveFile description(xml);
    const QByteArray pngBytes(reinterpret_cast<const char*>(kTransparentPng), sizeof kTransparentPng);
    // One cue showing the transparent picture, so spumux gives the set's stream a place in this
    // MPEG though the title has no subtitles for it.
    const QByteArray xmlBytes = SubtitleSpumuxXml({SubpictureCue{0, 100, image, 0, 0}}, request_.standard);
    if (!png.open(QIODevice::WriteOnly) || png.write(pngBytes) != pngBytes.size() || !png.commit()
        || !description.open(QIODevice::WriteOnly) || description.write(xmlBytes) != xmlBytes.size()
        || !description.commit()) {
        end(QStringLiteral("%1: cannot write the files of an empty subpicture stream into %2.")
                .arg(request_.title, request_.folder));
        return;
    }
    // Named by step number: with 2 subtitles the first filler writes with2.mpg, so it never
    // overwrites a subtitle's output.
    const QString output = QDir(request_.folder).filePath(QStringLiteral("with%1.mpg").arg(stream_));
    previous_ = current_;
    runStep(SpumuxSubtitleStep(ProgramToRun(request_.programFolder, QStringLiteral("spumux")), setStream, xml, current_,
                               output));
    current_ = output;
}

void TitleSubtitleStep::end(const QString& error)
{
    // Only the first end() or stop() counts, so finished() is emitted at most once.
    if (!running_)
        return;
    running_ = false;
    if (runner_) {
        // No stop() here: end() is reached either after a run has ended or before any run starts.
        runner_->deleteLater();
        runner_ = nullptr;
    }
    // Removes every intermediate withN.mpg and text file; on success the MPEG with the subtitles
    // has already been renamed onto request_.mpeg.
    QDir(request_.folder).removeRecursively();
    emit finished(error);
}
