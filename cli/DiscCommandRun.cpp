#include "cli/DiscCommandRun.h"

#include "cli/Burner.h"
#include "cli/Console.h"
#include "cli/DiscMenuPreview.h"
#include "cli/ExitCodes.h"
#include "cli/FailureReport.h"
#include "conversion/HeldNames.h"
#include "conversion/SameFile.h"
#include "conversion/SourceFile.h"
#include "disc/DiscProjectFile.h"
#include "disc/DiscWords.h"
#include "disc/TitleSource.h"
#include "menu/DrawnDiscMenus.h"
#include "menu/DrawnSubtitles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace {

constexpr int kClockTickMs = 1000;
// The log keeps the end of a long run's output: what led to a failure is there.
constexpr qsizetype kMostLogLines = 20000;
// How long the run may take to remove what was half-made after a signal.
constexpr int kStopWaitMs = 10000;

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

DiscCommandRun::DiscCommandRun(DiscOptions options, Console& console, bool terminal, QString programFolder,
                               QObject* parent)
    : QObject(parent), options_(std::move(options)), console_(console), programFolder_(std::move(programFolder)),
      terminal_(terminal)
{
    // Names that begin with "-" stay names: every path the tools get is absolute.
    for (QString& source : options_.sources)
        source = absolute(source);
    for (std::optional<QString>* path :
         {&options_.dvdFolder, &options_.project, &options_.saveProject, &options_.menuBackground, &options_.menuPreview}) {
        if (*path)
            **path = absolute(**path);
    }
    clock_.setInterval(kClockTickMs);
    connect(&clock_, &QTimer::timeout, this, [this] {
        if (progress_)
            progress_->tick();
    });
}

DiscCommandRun::~DiscCommandRun() = default;

std::optional<int> DiscCommandRun::readDisc()
{
    std::optional<DiscProject> saved;
    if (options_.project) {
        if (const QString reachable = ReachableName(*options_.project); !reachable.isEmpty())
            options_.project = reachable;
        DiscProjectRead read = ReadDiscProject(*options_.project);
        if (!read.project) {
            console_.error(read.error);
            return kStepFailed;
        }
        saved = std::move(read.project);
    }
    for (QString& source : options_.sources) {
        // A name whose bytes are not UTF-8 came decoded with replacement characters: the file is
        // found by it and reached through a link the tools can open.
        if (const QString reachable = ReachableName(source); !reachable.isEmpty())
            source = reachable;
        if (const QString problem = SourceFileProblem(source); !problem.isEmpty()) {
            console_.error(problem);
            return kStepFailed;
        }
    }
    project_ = DiscProjectFor(options_, saved);
    // The DVD folder goes beside the first video, where the file really is, not beside the link
    // that reaches it.
    if (!options_.dvdFolder && !project_.titles.isEmpty()) {
        const QString first = project_.titles.first().source;
        const QString folder = FolderHolding(first);
        if (folder != QFileInfo(first).absolutePath())
            options_.dvdFolder = QDir(folder).filePath(QStringLiteral("DVD"));
    }
    // A saved project's own fixed bitrate is known only now.
    if (options_.onePass && project_.settings.fillsDisc()) {
        console_.error(OnePassNeedsFixedBitrate());
        return kUsageError;
    }
    for (DiscTitle& title : project_.titles) {
        TitleSourceRead read = ReadTitleSource(title.source);
        if (!read.facts) {
            console_.error(read.problem);
            return kStepFailed;
        }
        title.facts = std::move(*read.facts);
        QStringList trackNotes;
        title.tracks = ChoiceFromRequest(title, options_.tracks, trackNotes);
        for (const QString& trackNote : trackNotes)
            console_.note(trackNote);
    }
    return std::nullopt;
}

std::optional<int> DiscCommandRun::start()
{
    if (const std::optional<int> refused = readDisc())
        return refused;
    // Saved whatever comes next, a menu preview included.
    if (options_.saveProject) {
        if (const std::optional<int> ended = saveProject())
            return ended;
    }
    if (options_.menuPreview)
        return writeMenuPreview();
    plan_ = PlanDiscCommand(options_, project_);
    if (!plan_.refusal.isEmpty()) {
        console_.error(plan_.refusal);
        return kStepFailed;
    }
    if (options_.burn) {
        const QString noBurner = ReadBurner(programFolder_, burner_);
        if (!noBurner.isEmpty()) {
            console_.error(noBurner);
            return kStepFailed;
        }
    }
    for (const QString& line : plan_.lines)
        console_.note(line);
    for (const QString& question : plan_.questions) {
        if (!console_.ask(question, options_.yes))
            return kUnansweredQuestion;
    }

    DiscRunOptions runOptions;
    runOptions.target = plan_.target;
    runOptions.makeIso = options_.iso;
    runOptions.replaceImage = plan_.replacesImage;
    runOptions.check = options_.check;
    runOptions.programFolder = programFolder_;
    runOptions.menuMaker = std::make_shared<DrawnDiscMenus>();
    runOptions.subtitleDrawer = std::make_shared<DrawnSubtitles>();
    run_ = new DiscRun(project_, plan_.plan, runOptions, this);
    progress_.emplace(console_, terminal_, int(project_.titles.size()));
    connect(run_, &DiscRun::note, this, [this](const QString& text) { console_.note(text); });
    connect(run_, &DiscRun::toolLine, this, &DiscCommandRun::onToolLine);
    connect(run_, &DiscRun::stepStarted, this, [this](DiscRun::Step step) { progress_->stepStarted(step); });
    connect(run_, &DiscRun::titleProgress, this,
            [this](int title, int percent) { progress_->titleProgress(title, percent); });
    connect(run_, &DiscRun::titleReused, this, [this](int title) { progress_->titleReused(title); });
    connect(run_, &DiscRun::titleDone, this, [this](int title, qint64 bytes) { progress_->titleDone(title, bytes); });
    connect(run_, &DiscRun::discProgress, this, [this](int percent, std::optional<qint64> remainingMs) {
        progress_->discProgress(percent, remainingMs);
    });
    connect(run_, &DiscRun::finished, this, &DiscCommandRun::onFinished);
    progress_->begin();
    clock_.start();
    run_->start();
    return std::nullopt;
}

std::optional<int> DiscCommandRun::saveProject()
{
    const QString& file = *options_.saveProject;
    const DiscProjectTarget target = CheckDiscProjectTarget(file);
    if (target.kind == DiscProjectTarget::Kind::Other) {
        console_.error(target.refusal);
        return kStepFailed;
    }
    // The project the disc was read from is the one the user is changing: saved back unasked.
    const bool readFromIt = options_.project && IsSameFile(*options_.project, file);
    if (target.kind == DiscProjectTarget::Kind::Project && !readFromIt && !console_.ask(target.question, options_.yes))
        return kUnansweredQuestion;
    const QString failure = SaveDiscProject(file, project_);
    if (!failure.isEmpty()) {
        console_.error(failure);
        return kStepFailed;
    }
    console_.note(QStringLiteral("Project saved: %1").arg(file));
    return std::nullopt;
}

int DiscCommandRun::writeMenuPreview()
{
    // Only the pages are made: a DVD folder that is there already stands in nobody's way.
    const DiscPlan plan = PlanDisc(project_);
    if (plan.refused()) {
        console_.error(plan.refusal);
        return kStepFailed;
    }
    // Pages written among the user's files could replace pictures of theirs.
    if (const QString question = MenuPreviewQuestion(*options_.menuPreview); !question.isEmpty()) {
        if (!console_.ask(question, options_.yes))
            return kUnansweredQuestion;
    }
    const MenuPreview preview = WriteMenuPreview(project_, plan, *options_.menuPreview, programFolder_);
    for (const QString& note : preview.notes)
        console_.note(note);
    if (!preview.error.isEmpty()) {
        console_.error(preview.error);
        return kStepFailed;
    }
    for (const QString& page : preview.pages)
        console_.result(page);
    return 0;
}

void DiscCommandRun::onToolLine(const QString& line)
{
    log_ << line;
    if (log_.size() > kMostLogLines)
        log_.remove(0, log_.size() - kMostLogLines);
    console_.toolLine(line);
}

void DiscCommandRun::onFinished(const DiscRun::Result& result)
{
    clock_.stop();
    if (result.stopped) {
        // Only a signal stops the run; its handling tells how the program ends.
        progress_->end(false);
        return;
    }
    if (!result.succeeded) {
        progress_->end(false);
        // The run's error names the title and step and holds the tool's last lines already.
        console_.error(result.error);
        WriteFailureLog(console_, log_, DiscLogFile(plan_.target));
        emit finished(kStepFailed);
        return;
    }
    progress_->end(true);
    // A filled disc's run tells its weight against the capacity itself.
    if (!project_.settings.fillsDisc()) {
        const qint64 capacity = project_.settings.capacityBytes;
        console_.note(QStringLiteral("Made: %1 (%2% of the disc)")
                          .arg(SizeText(result.imageBytes))
                          .arg(capacity > 0 ? qRound(100.0 * double(result.imageBytes) / double(capacity)) : 0));
    }
    if (options_.burn) {
        const QString burnerFailure = HandImageToBurner(burner_, result.made);
        if (!burnerFailure.isEmpty()) {
            console_.error(burnerFailure);
            emit finished(kStepFailed);
            return;
        }
        console_.note(QStringLiteral("The image went to the burner: %1").arg(burner_.program));
    }
    console_.result(result.made);
    emit finished(0);
}

void DiscCommandRun::stopAfterSignal()
{
    clock_.stop();
    if (!run_ || !run_->isRunning()) {
        if (progress_)
            progress_->end(false);
        return;
    }
    QEventLoop loop;
    connect(run_, &DiscRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStopWaitMs, &loop, &QEventLoop::quit);
    run_->stop();
    if (run_->isRunning())
        loop.exec();
    if (progress_)
        progress_->end(false);
}
