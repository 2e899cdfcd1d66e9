/*
 * Runs one conversion as a chain of asynchronous steps that Qt signals drive. start probes the
 * source and plans it. It then either samples the source for the size forecast, or goes straight
 * to the questions and the encode. Each step's end handler starts the next step: the encode, then
 * dvdauthor on a project file in a temporary folder, then, with --iso, mkisofs and the burner.
 * step_ records the running step so that removeInterruptedStep knows what to delete, and stepLog_
 * gathers that step's command and output for the failure log. A run ends either with an exit code
 * returned from start, before any tool ran, or with the finished signal.
 */
#include "cli/ConvertRun.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringPaths.h"
#include "authoring/AuthoringProgress.h"
#include "authoring/AuthoringSteps.h"
#include "authoring/ImageSizeReport.h"
#include "authoring/ProjectFile.h"
#include "authoring/VobCheck.h"
#include "authoring/VolumeName.h"
#include "cli/Burner.h"
#include "cli/Console.h"
#include "cli/FailureReport.h"
#include "conversion/EncoderChoice.h"
#include "conversion/EncoderResult.h"
#include "conversion/SizeSamplingStep.h"
#include "conversion/SourceProbe.h"
#include "platform/AppError.h"
#include "platform/ConsoleRunner.h"
#include "platform/LineRunner.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// The clock runs only between beginStep and a step's end. Each tick redraws the progress line with
// no percent, so a silent tool still shows that time passes.
constexpr int kClockTickMs = 1000;

// QFileInfo resolves a relative path against the current working directory, and the file need not
// exist.
QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

ConvertRun::ConvertRun(ConvertOptions options, Console& console, QString programFolder, QObject* parent)
    : QObject(parent), options_(std::move(options)), console_(console), programFolder_(std::move(programFolder))
{
    // Names that begin with "-" stay names: every path the tools get is absolute.
    options_.source = absolute(options_.source);
    if (options_.output)
        options_.output = absolute(*options_.output);
    if (options_.dvdFolder)
        options_.dvdFolder = absolute(*options_.dvdFolder);
    clock_.setInterval(kClockTickMs);
    connect(&clock_, &QTimer::timeout, this, [this] { console_.progress(std::nullopt); });
}

ConvertRun::~ConvertRun() = default;

std::optional<int> ConvertRun::start()
{
    // Either call may throw AppError. That ends the run as a usage error before the source is
    // looked at.
    try {
        encoder_ = MakeEncoderBackend(
            ChooseEncoderIn(programFolder_, options_.encoder, EncoderFromEnvironment()), programFolder_);
    } catch (const AppError& error) {
        console_.error(error.message());
        return kUsageError;
    }
    // isFile is false both for a missing path and for a folder, and both end as step failures.
    if (!QFileInfo(options_.source).isFile()) {
        console_.error(QStringLiteral("no such file: %1").arg(options_.source));
        return kStepFailed;
    }

    // Kept as a member because sampling and the second plan in onSampled read the probe after
    // start has returned.
    probe_ = ProbeSource(options_.source);
    const SourceProbe& probe = probe_;
    if (!probe.complete()) {
        console_.error(QStringLiteral("cannot probe %1: %2").arg(options_.source, probe.error));
        return kStepFailed;
    }
    // Kept for JudgeConversion, which is called once the encode ends.
    probedPlayTime_ = {probe.source, probe.playTimeMilliseconds};
    for (const QString& line : probe.reportLines)
        console_.note(line.trimmed());

    // The first plan has no samples, so its forecast rests on the bitrates alone.
    plan_ = PlanConversion(options_, probe, QThread::idealThreadCount());
    if (!plan_.refusal.isEmpty()) {
        console_.error(plan_.refusal);
        return kStepFailed;
    }
    // The burner is read before any encode, so a missing burner refuses the run at once.
    if (options_.burn) {
        const QString noBurner = ReadBurner(programFolder_, burner_);
        if (!noBurner.isEmpty()) {
            console_.error(noBurner);
            return kStepFailed;
        }
    }
    // Sampling runs only with ffmpeg and a known forecast. It is asynchronous, so start returns
    // nullopt and the run then ends through finished.
    if (encoder_->name() == QStringLiteral("ffmpeg") && plan_.forecast.known()) {
        startSampling();
        return std::nullopt;
    }
    return askAndEncode();
}

void ConvertRun::startSampling()
{
    // A few seconds of short encodes: said, so that the wait before the first question is understood.
    console_.note(QStringLiteral("Sampling the source for the size forecast"));
    step_ = Step::Sample;
    // Parented to this run. onSampled releases it with deleteLater.
    sampling_ = new SizeSamplingStep({plan_.settings, encoder_, probe_.playTimeMilliseconds}, this);
    connect(sampling_, &SizeSamplingStep::finished, this, &ConvertRun::onSampled);
    sampling_->start();
}

void ConvertRun::onSampled(const SizeForecast& forecast, const QString& note)
{
    // deleteLater rather than delete, because this slot runs while the sampler's own finished
    // signal is being delivered.
    sampling_->deleteLater();
    sampling_ = nullptr;
    step_ = Step::None;
    // A note from the sampler is shown in place of the comparison. The comparison appears only
    // when the samples give a reached video bitrate.
    if (!note.isEmpty()) {
        console_.note(note);
    } else if (forecast.reachedVideoKbps) {
        // The bitrate-only forecast is copied before plan_ is replaced below, so both image sizes
        // can be printed side by side.
        const SizeForecast plain = plan_.forecast;
        console_.note(QStringLiteral("Samples of the source: the video reaches %1 of %2 kbit/s; predicted image %3 "
                                     "bytes (%4 by the bitrate alone)")
                          .arg(*forecast.reachedVideoKbps)
                          .arg(forecast.videoKbps)
                          .arg(forecast.imageBytes)
                          .arg(plain.imageBytes));
    }
    // The same options and probe make the same settings: only the forecast and the question
    // that hangs on it change.
    plan_ = PlanConversion(options_, probe_, QThread::idealThreadCount(), forecast);
    // askAndEncode returns a code only for an unanswered question. start has already returned
    // nullopt, so finished must be emitted here.
    if (const std::optional<int> exitCode = askAndEncode()) {
        step_ = Step::Done;
        emit finished(*exitCode);
    }
}

std::optional<int> ConvertRun::askAndEncode()
{
    // Each question needs a yes from the user or --yes. The first refusal ends the run before
    // anything is encoded.
    for (const QString& question : plan_.questions) {
        if (!ask(question))
            return kUnansweredQuestion;
    }

    const EncodeSettings& s = plan_.settings;
    console_.note(plan_.forecast.sizeLine());
    console_.note(QStringLiteral("Encoding with %1: %2, aspect %3, scale %4, video %5 kbit/s, audio %6 kbit/s, %7 "
                                 "quality, %8 threads")
                      .arg(encoder_->name(), NameOf(s.tvStandard), AspectChoiceName(s.aspect), s.scale,
                           s.videoBitrate, s.audioBitrate,
                           s.quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high"))
                      .arg(s.threads));
    // From here the run goes on in onEncodeEnded.
    startEncode();
    return std::nullopt;
}

bool ConvertRun::ask(const QString& question)
{
    return console_.ask(question, options_.yes);
}

// stepLog_ restarts with the command line as its first entry. onToolOutput's size() > 1 check
// relies on this so that it never overwrites the command.
void ConvertRun::beginStep(Step step, const QString& name, const QString& commandLine)
{
    step_ = step;
    stepLog_ = QStringList{commandLine};
    if (console_.verbose())
        console_.toolLine(commandLine);
    console_.beginStep(name);
    clock_.start();
}

void ConvertRun::startEncode()
{
    const ToolCommand command = encoder_->conversion(plan_.settings);
    encodeRunner_ = new LineRunner(this);
    // Only whole lines reach the log and the console, but every piece, a partial line included,
    // feeds the progress reader.
    connect(encodeRunner_, &LineRunner::lineRead, this, [this](const QString& line, LineSplitter::Kind kind) {
        onEncodeLine(line, kind == LineSplitter::Kind::EntireLine);
    });
    connect(encodeRunner_, &LineRunner::ended, this, &ConvertRun::onEncodeEnded);
    // The encoder's own reader replaces whatever reader the previous step left, and it does so
    // before the process starts.
    progress_ = encoder_->progressReader();
    encodeRunner_->setCommand(command.program, command.arguments);
    beginStep(Step::Encode, QStringLiteral("encode"), command.rendered);
    encodeRunner_->start();
}

void ConvertRun::onEncodeLine(const QString& line, bool whole)
{
    if (whole) {
        stepLog_ << line;
        console_.toolLine(line);
    }
    showProgressOf(line);
}

void ConvertRun::showProgressOf(const QString& line)
{
    std::optional<int> percent;
    try {
        // A throw from the reader counts as no percent. progress(nullopt) below still redraws the
        // line.
        percent = progress_->percentFor(line);
    } catch (const std::exception&) {
        // A line the reader cannot make sense of tells no progress; the run goes on.
    }
    console_.progress(percent);
}

void ConvertRun::onEncodeEnded(quint32 exitCode, const QString& notStarted)
{
    clock_.stop();
    // A non-empty notStarted means the process never ran. Its message is the failure, and no
    // output file is judged.
    if (!notStarted.isEmpty()) {
        fail(notStarted);
        return;
    }
    // Success depends on more than the exit code: the output file and the probed play time take
    // part. A failure's message is the exit code followed by the verdict's lines.
    const ConversionVerdict verdict =
        JudgeConversion(exitCode, plan_.settings.outputFile, plan_.settings.sourceFile, probedPlayTime_);
    if (!verdict.succeeded) {
        QStringList why{QStringLiteral("Finish with exitcode: %1").arg(exitCode)};
        why << verdict.failureLines;
        fail(why.join(QLatin1Char('\n')));
        return;
    }
    console_.endStep(true);
    startAuthor();
}

void ConvertRun::startAuthor()
{
    // Cleared so that a failure before dvdauthor starts, such as a bad project folder, does not
    // log the encode's output.
    stepLog_.clear();
    const EncodeSettings& s = plan_.settings;
    const VobFacts vob = ReadVobFacts(s.outputFile);
    const QStringList failures = VobCheckFailures(vob, s.tvStandard);
    for (const QString& failure : failures)
        console_.note(failure);
    // Any VOB rule failure needs a yes to go on. Without one the run ends with kUnansweredQuestion
    // and leaves no failure log.
    if (!failures.isEmpty() && !ask(kVobRulesQuestion)) {
        step_ = Step::Done;
        emit finished(kUnansweredQuestion);
        return;
    }

    // A folder of the run's own: runs side by side in a batch never share a project file.
    projectFolder_ = std::make_unique<QTemporaryDir>();
    const QString projectFile = projectFolder_->filePath(kProjectFileName);
    const QString tvStandard = NameOf(s.tvStandard);
    const ProjectValues values =
        TitleProject(s.outputFile, plan_.dvdFolder, tvStandard, NameOf(s.concreteAspect()),
                     FrameOf(s.tvStandard).pictureSize(), kDefaultDiscLanguage, vob.playTimeMilliseconds());
    try {
        if (!projectFolder_->isValid())
            throw AppError(QStringLiteral("Cannot make a folder for the project file: %1")
                               .arg(projectFolder_->errorString()));
        WriteProjectFile(projectFile, values);
    } catch (const AppError& error) {
        step_ = Step::Author;
        fail(error.message());
        return;
    }
    const ToolCommand command =
        DvdauthorCommand(ProgramToRun(programFolder_, QStringLiteral("dvdauthor")), projectFile);
    toolRunner_ = new ConsoleRunner(this);
    toolRunner_->setEnvironment(DvdauthorEnvironment(tvStandard));
    connect(toolRunner_, &ConsoleRunner::textRead, this, &ConvertRun::onToolOutput);
    connect(toolRunner_, &ConsoleRunner::ended, this, &ConvertRun::onAuthorEnded);
    // The snapshot of the DVD folder is taken before dvdauthor starts, so that only what the run
    // adds can be removed later. It is kept only if runTool left step_ at Author. fail sets step_
    // to Done, so a start that failed keeps no snapshot.
    TargetBeforeRun before(plan_.dvdFolder);
    runTool(Step::Author, QStringLiteral("author"), command,
            std::make_unique<DvdauthorProgress>(QFileInfo(s.outputFile).size()));
    if (step_ == Step::Author)
        targetBeforeAuthor_ = std::move(before);
}

// The caller must have made and connected toolRunner_ before this call. A start that throws ends
// in fail.
void ConvertRun::runTool(Step step, const QString& stepName, const ToolCommand& command,
                         std::unique_ptr<ProgressReader> progress)
{
    progress_ = std::move(progress);
    toolRunner_->setCommand(command.program, command.arguments);
    beginStep(step, stepName, command.rendered);
    try {
        toolRunner_->start();
    } catch (const AppError& error) {
        fail(error.message());
    }
}

// Entry 0 of stepLog_ is the command line, so only output is ever overwritten. For example, "10%"
// and then "20%" without a new line leave the log as [command, "20%"].
void ConvertRun::onToolOutput(const QString& text, bool startsOnNewLine)
{
    // A line that grows is reported again as a whole: the log keeps its last form.
    if (!startsOnNewLine && stepLog_.size() > 1)
        stepLog_.last() = text;
    else
        stepLog_ << text;
    if (startsOnNewLine)
        console_.toolLine(text);
    showProgressOf(text);
}

void ConvertRun::onAuthorEnded(quint32 exitCode)
{
    clock_.stop();
    // deleteLater, because ended is being delivered from the runner itself.
    toolRunner_->deleteLater();
    toolRunner_ = nullptr;
    if (exitCode != 0) {
        // What the failed run made goes, so that the same command can run again.
        if (targetBeforeAuthor_) {
            const TargetBeforeRun::Removal removal = targetBeforeAuthor_->removeWhatTheRunMade();
            for (const QString& path : removal.failed)
                console_.note(QStringLiteral("Cannot remove ") + path);
            // Reset so that removeInterruptedStep cannot remove the same things a second time.
            targetBeforeAuthor_.reset();
        }
        fail(QStringLiteral("DVDAuthor return an error (exit code %1)").arg(exitCode));
        return;
    }
    // After success the DVD folder belongs to a finished step and stays.
    targetBeforeAuthor_.reset();
    console_.endStep(true);
    // Without --iso the DVD folder is the result.
    if (!options_.iso) {
        succeed();
        return;
    }
    startImage();
}

void ConvertRun::startImage()
{
    const ToolCommand command = MkisofsCommand(ProgramToRun(programFolder_, QStringLiteral("mkisofs")),
                                               plan_.dvdFolder, VolumeName(plan_.settings.outputFile));
    toolRunner_ = new ConsoleRunner(this);
    connect(toolRunner_, &ConsoleRunner::textRead, this, &ConvertRun::onToolOutput);
    connect(toolRunner_, &ConsoleRunner::ended, this, &ConvertRun::onImageEnded);
    runTool(Step::Image, QStringLiteral("image"), command, std::make_unique<MkisofsProgress>());
}

void ConvertRun::onImageEnded(quint32 exitCode)
{
    clock_.stop();
    toolRunner_->deleteLater();
    toolRunner_ = nullptr;
    const QString image = IsoImageName(plan_.dvdFolder);
    // An empty string means the exit code and the image both pass.
    const QString failure = ImageFailure(exitCode, image);
    if (!failure.isEmpty()) {
        // A half-written image is no image; the DVD folder it came from stays.
        QFile::remove(image);
        fail(failure);
        return;
    }
    console_.endStep(true);
    for (const QString& line : ImageSizeLines(QFileInfo(image).size()))
        console_.note(line);
    try {
        // The DVD folder goes once the image exists. A failure here is reported without fail,
        // because endStep has already been called and there is no step log to keep.
        RemoveDvdFolders(plan_.dvdFolder);
    } catch (const std::exception& error) {
        step_ = Step::Done;
        console_.error(QString::fromLocal8Bit(error.what()));
        emit finished(kStepFailed);
        return;
    }
    if (options_.burn) {
        // A non-empty string describes why the burner could not take the image.
        const QString burnerFailure = HandImageToBurner(burner_, image);
        if (!burnerFailure.isEmpty()) {
            step_ = Step::Done;
            console_.error(burnerFailure);
            emit finished(kStepFailed);
            return;
        }
        console_.note(QStringLiteral("The image went to the burner: %1").arg(burner_.program));
    }
    succeed();
}

void ConvertRun::succeed()
{
    step_ = Step::Done;
    // The result printed is the ISO path with --iso and the DVD folder otherwise.
    console_.result(options_.iso ? IsoImageName(plan_.dvdFolder) : plan_.dvdFolder);
    emit finished(0);
}

void ConvertRun::fail(const QString& message, int exitCode)
{
    clock_.stop();
    console_.endStep(false);
    step_ = Step::Done;
    // The log goes beside the output, for example /v/movie.mpg gives /v/movie.mpg.log.
    ReportFailure(console_, message, stepLog_, plan_.settings.outputFile + QStringLiteral(".log"));
    emit finished(exitCode);
}

// What gets removed depends on step_. Afterwards step_ is Done, so a second call removes nothing.
void ConvertRun::removeInterruptedStep()
{
    clock_.stop();
    console_.endStep(false);
    switch (step_) {
    case Step::Sample:
        // Its folder is its own and goes with it.
        if (sampling_)
            sampling_->stop();
        break;
    case Step::Encode:
        // Only the partial encoded file goes.
        QFile::remove(plan_.settings.outputFile);
        break;
    case Step::Author:
        // The snapshot exists only if dvdauthor started. Without it, nothing is removed.
        if (targetBeforeAuthor_)
            targetBeforeAuthor_->removeWhatTheRunMade();
        break;
    case Step::Image:
        // Only the half-written image goes, and the DVD folder stays.
        QFile::remove(IsoImageName(plan_.dvdFolder));
        break;
    case Step::None:
    case Step::Done:
        break;
    }
    step_ = Step::Done;
}
