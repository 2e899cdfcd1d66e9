#pragma once

#include "authoring/AuthoringCommands.h"
#include "authoring/BurnSettings.h"
#include "authoring/TargetBeforeRun.h"
#include "cli/CommandLine.h"
#include "cli/ConvertPlan.h"
#include "cli/ExitCodes.h"
#include "conversion/EncoderBackend.h"
#include "conversion/PlayTime.h"
#include "conversion/SourceProbe.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>

class Console;
class ConsoleRunner;
class LineRunner;
class SizeSamplingStep;
struct SizeForecast;

// `tamsel convert`: the window's road, step by step without a window. The probe and the
// settings as the main window makes them, the encoder, dvdauthor into the DVD folder and, when
// asked, mkisofs and the burner, as the authoring dialog runs them. Every step's runner has
// its own process group, so a termination signal ends whichever tool runs.
class ConvertRun : public QObject {
    Q_OBJECT
public:
    ConvertRun(ConvertOptions options, Console& console, QString programFolder, QObject* parent = nullptr);
    ~ConvertRun() override;

    // Probes, plans and starts the first step. An exit code when the run ended before any
    // tool started (a probe that failed, a refusal, a question without --yes).
    std::optional<int> start();
    // After a termination signal ended the tool that ran: removes what the interrupted step had
    // begun to make. What finished steps made stays.
    void removeInterruptedStep();

signals:
    void finished(int exitCode);

private:
    enum class Step { None, Sample, Encode, Author, Image, Done };

    // With ffmpeg, samples of the source weigh the plan's forecast before its questions.
    void startSampling();
    void onSampled(const SizeForecast& forecast, const QString& note);
    // The questions, then the encode; an exit code when the run ends before it.
    std::optional<int> askAndEncode();
    bool ask(const QString& question);
    void startEncode();
    void onEncodeLine(const QString& line, bool whole);
    void onEncodeEnded(quint32 exitCode, const QString& notStarted);
    void startAuthor();
    void onAuthorEnded(quint32 exitCode);
    void startImage();
    void onImageEnded(quint32 exitCode);
    void onToolOutput(const QString& text, bool startsOnNewLine);
    // The progress the running step's line shows, or the clock alone.
    void showProgressOf(const QString& line);
    // Starts a step's tool through the authoring runner.
    void runTool(Step step, const QString& stepName, const ToolCommand& command,
                 std::unique_ptr<ProgressReader> progress);
    // Ends the run: the step's failure (with the tool's last lines and a log) or success.
    void fail(const QString& message, int exitCode = kStepFailed);
    void succeed();
    void beginStep(Step step, const QString& name, const QString& commandLine);

    ConvertOptions options_;
    Console& console_;
    QString programFolder_;
    ConvertPlan plan_;
    SourceProbe probe_;
    SizeSamplingStep* sampling_ = nullptr;
    ProbedPlayTime probedPlayTime_;
    BurnSettings burner_;
    std::shared_ptr<const EncoderBackend> encoder_;
    std::unique_ptr<ProgressReader> progress_;
    LineRunner* encodeRunner_ = nullptr;
    ConsoleRunner* toolRunner_ = nullptr;
    QTimer clock_; // redraws a terminal's progress line while a tool is silent
    std::unique_ptr<QTemporaryDir> projectFolder_;
    std::optional<TargetBeforeRun> targetBeforeAuthor_;
    Step step_ = Step::None;
    // The running step's command and output, for the log a failure leaves.
    QStringList stepLog_;
};
