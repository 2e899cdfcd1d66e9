#include "disc/DiscRun.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringProgress.h"
#include "authoring/AuthoringSteps.h"
#include "authoring/VolumeName.h"
#include "conversion/EncoderResult.h"
#include "conversion/FfmpegProgress.h"
#include "conversion/PlayTime.h"
#include "disc/DiscAuthoring.h"
#include "disc/DiscLanding.h"
#include "disc/DiscRunLock.h"
#include "disc/TitleEncoding.h"
#include "disc/TitleRecord.h"
#include "disc/TitleSubtitleWork.h"
#include "platform/AppError.h"
#include "platform/BackgroundWork.h"
#include "platform/ConsoleRunner.h"
#include "platform/LineRunner.h"
#include "platform/ProgramFolder.h"
#include "tracks/SubtitleExtraction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

// The share of the whole run that authoring and the image take: they read and write the
// titles once, where the encodes make them, often twice.
constexpr int kAuthorShare = 4;
// The menu's few short tools, before the encodes.
constexpr int kMenuShare = 1;
constexpr int kImageShare = 3;
constexpr int kLastLinesShown = 10;
// Time left is told once this much of the run's own work is done: before, a guess.
constexpr double kLeastDoneForTimeLeft = 0.02;

const QString kProjectFile = QStringLiteral("disc.xml");
// The menu's pictures, pages and videos: made anew by every run, they take seconds.
const QString kMenuFolder = QStringLiteral("menu");

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1'000'000.0, 'f', 1);
}

qint64 dvdFolderBytes(const QString& target)
{
    qint64 bytes = 0;
    const QDir folder(target + QStringLiteral("/VIDEO_TS"));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// Puts a finished file or folder in its place in one step. Without replace, whatever took the
// place meanwhile is kept (and the move fails); with it, a file there is replaced. Empty when
// done, otherwise the system's words.
QString moveIntoPlace(const QString& from, const QString& to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    const int moved = replace ? std::rename(source.constData(), destination.constData())
                              : ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(),
                                            RENAME_NOREPLACE);
    if (moved == 0)
        return QString();
    return QStringLiteral("Cannot move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

int EncoderThreads(const DiscRunOptions& options)
{
    constexpr int kMostThreads = 8;
    if (options.threads > 0)
        return options.threads;
    return std::clamp(QThread::idealThreadCount() / std::clamp(options.parallelEncodes, 1, 2), 1, kMostThreads);
}

struct DiscRun::State {
    enum class TitleState { Waiting, Running, Done };
    struct Title {
        TitleEncoding encoding;
        TitleFiles files;
        SourceStamp stamp;        // the source when its encode began
        TitleState state = TitleState::Waiting;
        bool reused = false;
        QList<EncodePass> passes;
        int pass = 0;             // index into passes
        int corrections = 0;
        qint64 previousBytes = 0; // the result before the last correction
        qint64 bytes = 0;
        qint64 playTimeMs = 0;    // of the finished MPEG
        int percent = 0;
        LineRunner* runner = nullptr;
        QList<TitleSubtitle> subtitles; // muxed into the MPEG after its encode
        TitleSubtitleWork* subtitleWork = nullptr;
        BackgroundWork* hashing = nullptr; // the finished MPEG's content, for its record
        std::unique_ptr<ProgressReader> progress;
        QStringList lastLines;
    };

    DiscProject project;
    DiscPlan plan;
    DiscRunOptions options;
    QString target;
    QString workFolder;
    std::vector<Title> titles;
    std::unique_ptr<DiscLanding> landing;
    bool running = false;
    BackgroundWork* proof = nullptr; // of the titles an earlier run finished
    std::optional<Step> step;
    ConsoleRunner* tool = nullptr;
    std::unique_ptr<ProgressReader> toolProgress;
    QString staging;        // where the DVD is authored and packed (DiscStagingFolder)
    DiscRunLock lock;
    QStringList toolLines;
    QString authoredFile; // the file dvdauthor said it reads
    int toolPercent = 0;
    QElapsedTimer clock;
    double doneAtStart = 0; // the share of the run that reused titles had done before it began
    int discPercent = 0;    // reported so far: a title encoded again does not take the disc back
    qint64 totalPlayTimeMs = 0;

    // The menu: the request, the tools it takes (the pictures first), the one that runs, how
    // many of them take pictures, and the project's menus once it is made.
    bool wantsMenu = false;
    DiscMenuRequest menuRequest;
    QList<ToolStep> menuSteps;
    int menuStep = 0;
    int pictureSteps = 0;
    bool pagesBuilt = false;
    std::optional<AuthoredMenus> menus;
};

DiscRun::DiscRun(DiscProject project, DiscPlan plan, DiscRunOptions options, QObject* parent)
    : QObject(parent), state_(std::make_unique<State>())
{
    State& s = *state_;
    s.project = std::move(project);
    s.plan = std::move(plan);
    s.options = std::move(options);
    s.target = QDir::cleanPath(QFileInfo(s.options.target).absoluteFilePath());
    s.workFolder = DiscWorkFolder(s.target);
    s.staging = DiscStagingFolder(s.target);
}

DiscRun::~DiscRun()
{
    // Nothing outlives the run: a tool still running is ended, its half-made files removed.
    if (state_->running)
        endTools();
}

bool DiscRun::isRunning() const
{
    return state_->running;
}

void DiscRun::start()
{
    if (state_->running)
        return;
    state_->running = true;
    // Everything is reported after start() returns, so that a caller connected to the signals
    // sees every report the same way, even a refusal.
    QTimer::singleShot(0, this, [this] { begin(); });
}

void DiscRun::begin()
{
    State& s = *state_;
    if (!s.running)
        return;
    if (s.plan.refused()) {
        fail(s.plan.refusal);
        return;
    }
    const DiscTargetCheck check = CheckDiscTarget(s.target, s.options.makeIso);
    if (!check.refusal.isEmpty()) {
        fail(check.refusal);
        return;
    }
    if (!check.imageQuestion.isEmpty() && !s.options.replaceImage) {
        fail(QStringLiteral("The target folder %1 already holds an image, %2: this run was not asked to replace it.")
                 .arg(s.target, IsoImageName(s.target)));
        return;
    }
    s.wantsMenu = WantsMenu(s.project.settings.menu, int(s.project.titles.size()));
    if (s.wantsMenu && !s.options.menuMaker) {
        fail(QStringLiteral("The disc should have a menu, but this run cannot draw one."));
        return;
    }
    if (!QDir().mkpath(s.workFolder)) {
        fail(QStringLiteral("Cannot make the work folder %1.").arg(s.workFolder));
        return;
    }
    const QString locked = s.lock.take(s.target, s.workFolder);
    if (!locked.isEmpty()) {
        fail(locked);
        return;
    }
    // What a run that was ended while it authored or packed left: this run's own to make anew.
    QDir(s.staging).removeRecursively();
    s.clock.start();
    s.titles.clear();
    s.totalPlayTimeMs = 0;
    s.discPercent = 0;
    s.landing = std::make_unique<DiscLanding>(s.project.titles, s.project.settings, s.plan.videoKbps);

    // Keys by source path, a second one for a source that stands twice.
    QHash<QString, int> occurrences;
    for (const DiscTitle& title : s.project.titles) {
        State::Title t;
        const int occurrence = occurrences[title.source]++;
        t.files = TitleFilesIn(s.workFolder, TitleKey(title.source, occurrence));
        t.encoding = EncodingOf(title, s.project.settings, s.plan.videoKbps,
                                TitleSetTracksOf(s.plan, int(s.titles.size())));
        t.passes = PassesOf(t.encoding);
        t.subtitles = TitleTextSubtitles(title, TitleSetTracksOf(s.plan, int(s.titles.size())));
        if (!t.subtitles.isEmpty() && !s.options.subtitleDrawer) {
            fail(QStringLiteral("Title %1 \"%2\" has subtitles, but this run cannot draw them.")
                     .arg(s.titles.size() + 1)
                     .arg(title.name));
            return;
        }
        s.totalPlayTimeMs += std::max<qint64>(1, title.facts.playTimeMs);
        s.titles.push_back(std::move(t));
    }
    // The menu comes first: it takes seconds, and a menu that cannot be made is told before
    // hours of encoding rather than after.
    if (s.wantsMenu)
        startMenu();
    else
        beginEncodes();
}

bool DiscRun::enterStep(Step step)
{
    State& s = *state_;
    s.step = step;
    s.toolPercent = 0;
    emit stepStarted(step);
    // Whoever heard of the step may have stopped the run.
    return s.running;
}

void DiscRun::beginEncodes()
{
    State& s = *state_;
    if (!enterStep(Step::Encode))
        return;
    struct Candidate {
        TitleFiles files;
        TitleEncoding encoding;
    };
    std::vector<Candidate> candidates;
    for (State::Title& t : s.titles) {
        // What an interrupted run was writing is no use to anyone.
        RemoveTitleLeftovers(t.files, false);
        candidates.push_back({t.files, t.encoding});
    }
    // Proving a title reads its MPEG whole: off the event loop.
    auto verdicts = std::make_shared<std::vector<TitleReuse>>(candidates.size());
    const int planKbps = s.plan.videoKbps;
    s.proof = new BackgroundWork(
        [verdicts, candidates = std::move(candidates), planKbps](const std::atomic_bool& stop) {
            const PlayTimeReader playTime = [](const QString& file) { return ReadPlayTime(file); };
            for (std::size_t i = 0; i < candidates.size() && !stop; ++i)
                (*verdicts)[i] = ReusableTitle(candidates[i].files, planKbps, candidates[i].encoding, playTime, &stop);
        },
        this);
    connect(s.proof, &BackgroundWork::finished, this, [this, verdicts] {
        state_->proof->deleteLater();
        state_->proof = nullptr;
        if (state_->running)
            useProvenTitles(*verdicts);
    });
    s.proof->start();
}

void DiscRun::useProvenTitles(const std::vector<TitleReuse>& verdicts)
{
    State& s = *state_;
    for (int i = 0; i < int(s.titles.size()); ++i) {
        State::Title& t = s.titles[i];
        const std::optional<TitleRecord>& record = verdicts[i].record;
        if (!record) {
            if (!verdicts[i].whyNot.isEmpty())
                emit note(QStringLiteral("%1: made by an earlier run, but %2: encoded again.")
                              .arg(titleName(i), verdicts[i].whyNot));
            if (!s.running)
                return;
            continue;
        }
        t.state = State::TitleState::Done;
        t.reused = true;
        t.bytes = record->mpegBytes;
        t.playTimeMs = record->mpegPlayTimeMs;
        t.encoding.videoKbps = record->encoding.videoKbps;
        t.percent = 100;
        s.landing->setFinished(i, t.bytes);
        emit note(QStringLiteral("%1: made by an earlier run from the same source with the same settings, proven "
                                 "whole and used again (%2 MB).")
                      .arg(titleName(i), megabytes(t.bytes)));
        emit titleReused(i);
        emit titleProgress(i, 100);
        emit titleDone(i, t.bytes);
        if (!s.running)
            return;
    }
    s.doneAtStart = encodedShare();
    startEncodes();
}

void DiscRun::startMenu()
{
    State& s = *state_;
    if (!enterStep(Step::Menu))
        return;
    const QString folder = QDir(s.workFolder).filePath(kMenuFolder);
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        fail(QStringLiteral("Cannot make the menu's work folder %1.").arg(folder));
        return;
    }
    s.menuRequest = DiscMenuRequestOf(s.project, s.plan, folder, s.options.programFolder);
    s.menuSteps = s.options.menuMaker->pictureSteps(s.menuRequest);
    s.pictureSteps = int(s.menuSteps.size());
    s.menuStep = 0;
    s.pagesBuilt = false;
    s.menus.reset();
    runMenuStep();
}

void DiscRun::runMenuStep()
{
    State& s = *state_;
    if (s.menuStep == s.pictureSteps && !s.pagesBuilt) {
        // Every picture there is has been taken: the pages can be drawn.
        DiscMenuBuild build = s.options.menuMaker->buildMenu(s.menuRequest);
        if (!build.error.isEmpty()) {
            fail(build.error);
            return;
        }
        for (const QString& text : build.notes)
            emit note(text);
        if (!s.running)
            return;
        s.pagesBuilt = true;
        s.menuSteps << build.steps;
        s.menus = std::move(build.menus);
    }
    if (s.menuStep >= s.menuSteps.size()) {
        const qsizetype pages = s.menus ? s.menus->pages.size() : 0;
        emit note(pages == 1 ? QStringLiteral("The menu is made: 1 page.")
                             : QStringLiteral("The menu is made: %1 pages.").arg(pages));
        if (s.running)
            beginEncodes();
        return;
    }
    reportDiscProgress();
    runTool(s.menuSteps[s.menuStep], std::nullopt, nullptr);
}

void DiscRun::onMenuStepEnded(quint32 exitCode)
{
    State& s = *state_;
    const int step = s.menuStep++;
    if (exitCode == 0) {
        runMenuStep();
        return;
    }
    const QString lastLines = s.toolLines.isEmpty()
                                  ? QString()
                                  : QStringLiteral(". Its last lines:\n") + s.toolLines.join(QLatin1Char('\n'));
    if (step < s.pictureSteps) {
        // A title without a picture still has its button, with a numbered placeholder.
        emit note(QStringLiteral("%1: no picture of it could be taken for the menu (ffmpeg ended with exit code "
                                 "%2); its button shows its number instead.")
                      .arg(titleName(step))
                      .arg(exitCode));
        if (s.running)
            runMenuStep();
        return;
    }
    fail(QStringLiteral("The menu's video could not be made: %1 ended with exit code %2")
             .arg(QFileInfo(s.menuSteps[step].command.program).fileName())
             .arg(exitCode)
         + lastLines);
}

double DiscRun::encodedShare() const
{
    const State& s = *state_;
    if (s.totalPlayTimeMs <= 0)
        return 0;
    double done = 0;
    for (int i = 0; i < int(s.titles.size()); ++i)
        done += double(std::max<qint64>(1, s.project.titles[i].facts.playTimeMs)) * s.titles[i].percent / 100.0;
    return done / double(s.totalPlayTimeMs);
}

void DiscRun::reportDiscProgress()
{
    State& s = *state_;
    const int menuShare = s.wantsMenu ? kMenuShare : 0;
    const int encodeShare = 100 - menuShare - kAuthorShare - (s.options.makeIso ? kImageShare : 0);
    double share = (menuShare + encodedShare() * encodeShare) / 100.0;
    if (s.step == Step::Menu)
        share = s.menuSteps.isEmpty() ? 0.0 : menuShare * double(s.menuStep) / double(s.menuSteps.size()) / 100.0;
    else if (s.step == Step::Author)
        share = (menuShare + encodeShare + kAuthorShare * s.toolPercent / 100.0) / 100.0;
    else if (s.step == Step::Image)
        share = (menuShare + encodeShare + kAuthorShare + kImageShare * s.toolPercent / 100.0) / 100.0;
    const double startShare = (menuShare + s.doneAtStart * encodeShare) / 100.0;
    std::optional<qint64> remaining;
    // The time left from this run's own pace: reused titles cost it nothing.
    const double doneHere = share - startShare;
    if (doneHere >= kLeastDoneForTimeLeft)
        remaining = qint64(double(s.clock.elapsed()) * (1.0 - share) / doneHere);
    s.discPercent = std::max(s.discPercent, std::clamp(int(share * 100.0), 0, 100));
    emit discProgress(s.discPercent, remaining);
}

void DiscRun::startEncodes()
{
    State& s = *state_;
    const int parallel = std::clamp(s.options.parallelEncodes, 1, 2);
    int running = 0;
    for (const State::Title& t : s.titles)
        running += t.state == State::TitleState::Running ? 1 : 0;
    for (int i = 0; i < int(s.titles.size()) && running < parallel && s.running; ++i) {
        if (s.titles[i].state != State::TitleState::Waiting)
            continue;
        startTitle(i);
        ++running;
    }
    if (!s.running)
        return;
    const bool allDone = std::all_of(s.titles.cbegin(), s.titles.cend(),
                                     [](const State::Title& t) { return t.state == State::TitleState::Done; });
    if (allDone)
        startAuthor();
}

void DiscRun::startTitle(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const int rate = s.project.settings.fillsDisc() ? s.landing->rateForNext(index) : s.plan.videoKbps;
    t.encoding.videoKbps = rate;
    t.state = State::TitleState::Running;
    t.stamp = StampOf(t.encoding.source);
    t.pass = 0;
    t.corrections = 0;
    t.previousBytes = 0;
    t.percent = 0;
    s.landing->setRunning(index, rate);
    // The title is made anew: a finished one of other settings must not stay beside the new one.
    RemoveTitleLeftovers(t.files, true);
    if (rate != s.plan.videoKbps)
        emit note(QStringLiteral("Title %1 \"%2\": video bitrate %3 kbit/s, so that the titles made so far and "
                                 "those to come fill the disc (the plan's: %4).")
                      .arg(index + 1)
                      .arg(s.project.titles[index].name)
                      .arg(rate)
                      .arg(s.plan.videoKbps));
    emit titleProgress(index, 0);
    runPass(index);
}

void DiscRun::runPass(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const ToolCommand command =
        TitlePassCommand(ProgramToRun(s.options.programFolder, QStringLiteral("ffmpeg")), t.encoding,
                         t.passes[t.pass], EncoderThreads(s.options), t.files.passLog, t.files.partial);
    t.progress = std::make_unique<FfmpegProgress>();
    t.lastLines.clear();
    if (!t.runner) {
        t.runner = new LineRunner(this);
        // Queued: whoever hears of a line may stop the run, which ends the runner, and a runner
        // must not be ended from inside its own report of a line.
        connect(
            t.runner, &LineRunner::lineRead, this,
            [this, index](const QString& line, LineSplitter::Kind kind) { onEncodeLine(index, line, kind); },
            Qt::QueuedConnection);
        connect(
            t.runner, &LineRunner::ended, this,
            [this, index](quint32 exitCode, const QString& notStarted) { onPassEnded(index, exitCode, notStarted); },
            Qt::QueuedConnection);
    }
    emit toolLine(command.rendered);
    if (!s.running)
        return;
    t.runner->setCommand(command.program, command.arguments);
    t.runner->start();
}

void DiscRun::onEncodeLine(int index, const QString& line, LineSplitter::Kind kind)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    // A line that was on its way when the run or the title ended tells nothing any more.
    if (!s.running || t.state != State::TitleState::Running)
        return;
    if (kind == LineSplitter::Kind::EntireLine) {
        emit toolLine(line);
        t.lastLines << line;
        if (t.lastLines.size() > kLastLinesShown)
            t.lastLines.removeFirst();
    }
    std::optional<int> percent;
    try {
        percent = t.progress->percentFor(line);
    } catch (const std::exception&) {
        // A line the reader cannot make sense of tells no progress; the encode goes on.
    }
    if (!percent)
        return;
    // Both passes make one gauge; a pass run again to correct the size shows as the second.
    const int passes = int(t.passes.size());
    const int pass = std::min(t.pass, passes - 1);
    const int overall = (pass * 100 + *percent) / passes;
    if (overall == t.percent)
        return;
    t.percent = overall;
    emit titleProgress(index, overall);
    if (s.running)
        reportDiscProgress();
}

QString DiscRun::titleName(int index) const
{
    return QStringLiteral("Title %1 \"%2\"").arg(index + 1).arg(state_->project.titles[index].name);
}

void DiscRun::onPassEnded(int index, quint32 exitCode, const QString& notStarted)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    if (!s.running || t.state != State::TitleState::Running)
        return;
    if (!notStarted.isEmpty()) {
        fail(QStringLiteral("%1: ffmpeg could not be started: %2").arg(titleName(index), notStarted));
        return;
    }
    const int passes = int(t.passes.size());
    if (exitCode != 0) {
        QString why = QStringLiteral("%1: ffmpeg ended with exit code %2").arg(titleName(index)).arg(exitCode);
        if (passes > 1)
            why += QStringLiteral(" in pass %1").arg(std::min(t.pass, passes - 1) + 1);
        if (!t.lastLines.isEmpty())
            why += QStringLiteral(". Its last lines:\n") + t.lastLines.join(QLatin1Char('\n'));
        fail(why);
        return;
    }
    if (t.pass + 1 < passes) {
        ++t.pass;
        runPass(index);
        return;
    }

    const ConversionVerdict verdict = JudgeConversion(
        exitCode, t.files.partial, t.encoding.source, ProbedPlayTime{t.encoding.source, t.encoding.playTimeMs});
    if (!verdict.succeeded) {
        fail(titleName(index) + QStringLiteral(": ") + verdict.failureLines.join(QLatin1Char(' ')));
        return;
    }
    const qint64 bytes = QFileInfo(t.files.partial).size();
    if (s.project.settings.fillsDisc()) {
        const std::optional<int> again =
            s.landing->correction(index, t.encoding.videoKbps, bytes, t.corrections, t.previousBytes);
        if (again) {
            emit note(QStringLiteral("%1: %2 MB at %3 kbit/s would put the disc outside what it holds or too far "
                                     "below it; encoded again at %4 kbit/s.")
                          .arg(titleName(index), megabytes(bytes))
                          .arg(t.encoding.videoKbps)
                          .arg(*again));
            ++t.corrections;
            t.previousBytes = bytes;
            t.encoding.videoKbps = *again;
            s.landing->setRunning(index, *again);
            runPass(index);
            return;
        }
    }
    putSubtitles(index);
}

void DiscRun::putSubtitles(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const DiscTitle& title = s.project.titles[index];
    const QList<int> fillers = FillerSubpictureStreams(title, TitleSetTracksOf(s.plan, index));
    if (t.subtitles.isEmpty() && fillers.isEmpty()) {
        finishTitle(index, QFileInfo(t.files.partial).size());
        return;
    }
    TitleSubtitleJob job;
    job.title = titleName(index);
    job.source = t.encoding.source;
    job.mpeg = t.files.partial;
    job.folder = t.files.partial + QStringLiteral(".subtitles");
    job.programFolder = s.options.programFolder;
    job.videoStartMs = title.facts.tracks ? title.facts.tracks->videoStartMs.value_or(0) : 0;
    job.standard = t.encoding.tvStandard;
    job.aspect = t.encoding.aspect;
    job.subtitles = t.subtitles;
    job.fillerStreams = fillers;
    t.subtitleWork = new TitleSubtitleWork(std::move(job), s.options.subtitleDrawer, this);
    TitleSubtitleWork* work = t.subtitleWork;
    connect(work, &TitleSubtitleWork::note, this, &DiscRun::note);
    connect(work, &TitleSubtitleWork::toolLine, this, &DiscRun::toolLine);
    connect(work, &TitleSubtitleWork::finished, this, [this, index, work](const QString& error) {
        State::Title& done = state_->titles[index];
        if (done.subtitleWork != work)
            return;
        work->deleteLater();
        done.subtitleWork = nullptr;
        if (!state_->running || done.state != State::TitleState::Running)
            return;
        if (!error.isEmpty()) {
            fail(error);
            return;
        }
        finishTitle(index, QFileInfo(done.files.partial).size());
    });
    work->start();
}

void DiscRun::finishTitle(int index, qint64 bytes)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    TitleRecord record;
    record.source = t.stamp;
    record.planVideoKbps = s.plan.videoKbps;
    record.encoding = t.encoding;
    record.mpegBytes = bytes;
    record.mpegPlayTimeMs = ReadPlayTime(t.files.partial).value_or(t.encoding.playTimeMs);
    // The hash reads the whole MPEG: off the event loop.
    auto hash = std::make_shared<QByteArray>();
    t.hashing = new BackgroundWork(
        [hash, file = t.files.partial](const std::atomic_bool& stop) { *hash = ContentHash(file, &stop); }, this);
    BackgroundWork* hashing = t.hashing;
    connect(hashing, &BackgroundWork::finished, this, [this, index, hashing, hash, record]() mutable {
        State::Title& hashed = state_->titles[index];
        if (hashed.hashing != hashing)
            return;
        hashing->deleteLater();
        hashed.hashing = nullptr;
        if (!state_->running || hashed.state != State::TitleState::Running)
            return;
        if (hash->isEmpty()) {
            fail(titleName(index) + QStringLiteral(": cannot read back %1").arg(hashed.files.partial));
            return;
        }
        record.mpegHash = *hash;
        recordTitle(index, record);
    });
    hashing->start();
}

void DiscRun::recordTitle(int index, const TitleRecord& record)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const qint64 bytes = record.mpegBytes;
    const QString failure = FinishTitle(t.files, record);
    if (!failure.isEmpty()) {
        fail(titleName(index) + QStringLiteral(": ") + failure);
        return;
    }
    RemoveTitleLeftovers(t.files, false);
    t.state = State::TitleState::Done;
    t.bytes = bytes;
    t.playTimeMs = record.mpegPlayTimeMs;
    t.percent = 100;
    s.landing->setFinished(index, bytes);
    emit titleProgress(index, 100);
    emit titleDone(index, bytes);
    // Whoever heard of it may have stopped the run.
    if (!s.running)
        return;
    reportDiscProgress();
    startEncodes();
}

void DiscRun::startAuthor()
{
    State& s = *state_;
    if (!enterStep(Step::Author))
        return;
    // A source changed while it was encoded would be on the disc as it was; its title says so
    // in the next run, which makes it anew.
    QList<AuthoredTitle> titles;
    qint64 streamBytes = 0;
    for (int i = 0; i < int(s.titles.size()); ++i) {
        const State::Title& t = s.titles[i];
        titles << AuthoredTitle{t.files.mpeg, t.playTimeMs > 0 ? t.playTimeMs : t.encoding.playTimeMs,
                                ShownSubpictureStream(s.project.titles[i], TitleSetTracksOf(s.plan, i))};
        streamBytes += t.bytes;
        if (t.encoding.copiedSubtitles.isEmpty())
            continue;
        // The copied bitmap streams show in their source's colours, and the drawn ones beside
        // them find theirs in the same palette.
        QList<quint32> palette = TitleSubtitlePalette(TitleTracksOf(s.project.titles[i]));
        if (t.encoding.subtitles.size() > 0)
            palette = PaletteWithDrawnColours(palette);
        const QString paletteFile = QDir(s.workFolder).filePath(QStringLiteral("title%1-palette.rgb").arg(i + 1));
        QSaveFile file(paletteFile);
        const QByteArray text = DvdauthorRgbPaletteText(palette);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            fail(QStringLiteral("Cannot write the subtitle palette %1: %2").arg(paletteFile, file.errorString()));
            return;
        }
        titles.last().palette = paletteFile;
    }
    if (s.project.settings.fillsDisc()) {
        const qint64 image = s.landing->projectedImageBytes();
        emit note(QStringLiteral("The titles weigh %1 MB; the image will be about %2 MB, %3% of the disc.")
                      .arg(megabytes(streamBytes), megabytes(image))
                      .arg(100.0 * double(image) / double(s.plan.capacityBytes), 0, 'f', 1));
    }
    if (!QDir().mkpath(s.staging)) {
        fail(QStringLiteral("Cannot make the folder %1 to author the disc in.").arg(s.staging));
        return;
    }
    const QString projectFile = QDir(s.workFolder).filePath(kProjectFile);
    QSaveFile xml(projectFile);
    const QByteArray text = AuthoringXml(
        DiscAuthoringProject(s.plan, s.project.settings, titles, s.staging, s.menus ? &*s.menus : nullptr));
    if (!xml.open(QIODevice::WriteOnly) || xml.write(text) != text.size() || !xml.commit()) {
        fail(QStringLiteral("Cannot write the authoring project %1: %2").arg(projectFile, xml.errorString()));
        return;
    }
    const ToolCommand command =
        DvdauthorCommand(ProgramToRun(s.options.programFolder, QStringLiteral("dvdauthor")), projectFile);
    runTool({command, {}, {}}, DvdauthorEnvironment(NameOf(s.project.settings.tvStandard)),
            std::make_unique<DvdauthorProgress>(streamBytes));
}

void DiscRun::runTool(const ToolStep& step, const std::optional<QProcessEnvironment>& environment,
                      std::unique_ptr<ProgressReader> progress)
{
    State& s = *state_;
    const ToolCommand& command = step.command;
    s.toolProgress = std::move(progress);
    s.toolLines.clear();
    s.tool = new ConsoleRunner(this);
    if (environment)
        s.tool->setEnvironment(*environment);
    s.tool->setCommand(command.program, command.arguments);
    s.tool->setStandardInputFile(step.standardInput);
    s.tool->setStandardOutputFile(step.standardOutput);
    // The log shows the files a filter reads and writes as a shell would.
    QString shown = command.rendered;
    if (!step.standardInput.isEmpty())
        shown += QStringLiteral(" < \"%1\"").arg(step.standardInput);
    if (!step.standardOutput.isEmpty())
        shown += QStringLiteral(" > \"%1\"").arg(step.standardOutput);
    // Queued, as the encoders' lines are: a runner is not ended from inside its own report.
    ConsoleRunner* tool = s.tool;
    connect(
        s.tool, &ConsoleRunner::textRead, this,
        [this, tool](const QString& text, bool startsOnNewLine) {
            if (state_->tool == tool)
                onToolText(text, startsOnNewLine);
        },
        Qt::QueuedConnection);
    connect(
        s.tool, &ConsoleRunner::ended, this,
        [this, tool](quint32 exitCode) {
            if (state_->tool == tool)
                onToolEnded(exitCode);
        },
        Qt::QueuedConnection);
    emit toolLine(shown);
    if (!s.running)
        return;
    try {
        s.tool->start();
    } catch (const AppError& error) {
        fail(error.message());
    }
}

void DiscRun::onToolText(const QString& text, bool startsOnNewLine)
{
    State& s = *state_;
    static const QLatin1String processing("STAT: Processing ");
    if (s.step == Step::Author && text.startsWith(processing)) {
        // "STAT: Processing <file>...": the title dvdauthor reads now, to name it if it fails there.
        QString file = text.mid(processing.size()).trimmed();
        if (file.endsWith(QLatin1String("...")))
            file.chop(3);
        s.authoredFile = file;
    }
    // A line that grows (mkisofs' percentages) is kept in its last form.
    if (!startsOnNewLine && !s.toolLines.isEmpty())
        s.toolLines.last() = text;
    else
        s.toolLines << text;
    if (s.toolLines.size() > kLastLinesShown)
        s.toolLines.removeFirst();
    if (startsOnNewLine)
        emit toolLine(text);
    std::optional<int> percent;
    try {
        if (s.toolProgress)
            percent = s.toolProgress->percentFor(text);
    } catch (const std::exception&) {
        // No progress in this line.
    }
    if (percent && *percent > s.toolPercent) {
        s.toolPercent = *percent;
        reportDiscProgress();
    }
}

void DiscRun::onToolEnded(quint32 exitCode)
{
    State& s = *state_;
    s.tool->deleteLater();
    s.tool = nullptr;
    if (!s.running)
        return;
    if (s.step == Step::Menu) {
        onMenuStepEnded(exitCode);
        return;
    }
    const QString lastLines = s.toolLines.isEmpty()
                                  ? QString()
                                  : QStringLiteral(". Its last lines:\n") + s.toolLines.join(QLatin1Char('\n'));
    if (s.step == Step::Author) {
        if (exitCode != 0) {
            // What the failed run made goes (fail() removes it), so that the same disc can be made again.
            fail(QStringLiteral("dvdauthor ended with exit code %1").arg(exitCode) + rejectedTitleText() + lastLines
                 + keptTitlesText());
            return;
        }
        if (s.options.makeIso)
            startImage();
        else
            placeDvdFolder();
        return;
    }
    const QString image = IsoImageName(s.staging);
    if (exitCode != 0) {
        fail(QStringLiteral("mkisofs ended with exit code %1: no image was made").arg(exitCode) + lastLines
             + keptTitlesText());
        return;
    }
    const qint64 bytes = QFileInfo(image).size();
    if (bytes <= 0) {
        fail(QStringLiteral("mkisofs wrote no image") + lastLines + keptTitlesText());
        return;
    }
    if (!fitsTheDisc(QStringLiteral("image"), bytes))
        return;
    const QString placed = IsoImageName(s.target);
    const QString moved = moveIntoPlace(image, placed, s.options.replaceImage);
    if (!moved.isEmpty()) {
        fail(moved + keptTitlesText());
        return;
    }
    QDir(s.staging).removeRecursively();
    succeed(placed, bytes);
}

void DiscRun::placeDvdFolder()
{
    State& s = *state_;
    const qint64 bytes = dvdFolderBytes(s.staging);
    if (!fitsTheDisc(QStringLiteral("DVD folder"), bytes))
        return;
    // The check before the run found no VIDEO_TS in the target; one that came meanwhile is kept.
    const QString moved = moveIntoPlace(QDir(s.staging).filePath(QStringLiteral("VIDEO_TS")),
                                        QDir(s.target).filePath(QStringLiteral("VIDEO_TS")), false);
    if (!moved.isEmpty()) {
        fail(moved + keptTitlesText());
        return;
    }
    // An AUDIO_TS of the user's stays as it is: dvdauthor's is empty.
    const QString audio = QDir(s.target).filePath(QStringLiteral("AUDIO_TS"));
    if (!QFileInfo::exists(audio))
        moveIntoPlace(QDir(s.staging).filePath(QStringLiteral("AUDIO_TS")), audio, false);
    QDir(s.staging).removeRecursively();
    succeed(s.target, bytes);
}

bool DiscRun::fitsTheDisc(const QString& what, qint64 bytes)
{
    State& s = *state_;
    if (bytes <= s.plan.capacityBytes)
        return true;
    fail(QStringLiteral("The %1 came out at %2 MB, more than the %3 MB the disc holds, so it was not kept")
             .arg(what, megabytes(bytes), megabytes(s.plan.capacityBytes))
         + keptTitlesText());
    return false;
}

QString DiscRun::rejectedTitleText()
{
    State& s = *state_;
    for (int i = 0; i < int(s.titles.size()); ++i) {
        State::Title& t = s.titles[i];
        if (s.authoredFile.isEmpty() || t.files.mpeg != s.authoredFile)
            continue;
        if (!t.reused)
            return QStringLiteral(" while it read %1").arg(titleName(i));
        // A title an earlier run made that a tool rejects is not trusted again.
        RemoveTitleLeftovers(t.files, true);
        return QStringLiteral(" while it read %1, made by an earlier run: it is encoded anew next time").arg(titleName(i));
    }
    return QString();
}

QString DiscRun::keptTitlesText() const
{
    const State& s = *state_;
    return QStringLiteral("\nNothing of this run was left in %1. The encoded titles are kept in %2: the next run "
                          "uses them again.")
        .arg(s.target, s.workFolder);
}

void DiscRun::startImage()
{
    State& s = *state_;
    if (!enterStep(Step::Image))
        return;
    // Packed from the staging folder, which holds the DVD alone: never the user's other files in
    // the target, nor an image already there.
    const ToolCommand command = MkisofsCommand(ProgramToRun(s.options.programFolder, QStringLiteral("mkisofs")),
                                               s.staging, VolumeName(s.project.settings.name));
    runTool({command, {}, {}}, std::nullopt, std::make_unique<MkisofsProgress>());
}

void DiscRun::removeWorkFolder()
{
    // The work folder goes once the disc is made: it holds a second copy of every title, as much
    // as the disc itself, and a disc that is made needs no resuming. Only the run's own files
    // are removed, and the folder when nothing else is left in it.
    State& s = *state_;
    for (const State::Title& t : s.titles) {
        RemoveTitleLeftovers(t.files, true);
    }
    QDir work(s.workFolder);
    work.remove(kProjectFile);
    for (const QString& palette : work.entryList({QStringLiteral("title*-palette.rgb")}, QDir::Files))
        work.remove(palette);
    QDir(work.filePath(kMenuFolder)).removeRecursively();
    s.lock.release(true);
    QDir().rmdir(s.workFolder);
}

void DiscRun::succeed(const QString& made, qint64 bytes)
{
    State& s = *state_;
    removeWorkFolder();
    s.running = false;
    s.step.reset();
    if (s.project.settings.fillsDisc())
        emit note(QStringLiteral("The disc weighs %1 MB: %2% of the %3 MB it holds.")
                      .arg(megabytes(bytes))
                      .arg(100.0 * double(bytes) / double(s.plan.capacityBytes), 0, 'f', 2)
                      .arg(megabytes(s.plan.capacityBytes)));
    emit discProgress(100, qint64(0));
    Result result;
    result.succeeded = true;
    result.made = made;
    result.imageBytes = bytes;
    emit finished(result);
}

void DiscRun::fail(const QString& error)
{
    State& s = *state_;
    endTools();
    s.running = false;
    s.step.reset();
    Result result;
    result.error = error;
    emit finished(result);
}

void DiscRun::endTools()
{
    State& s = *state_;
    if (s.proof) {
        s.proof->stop();
        s.proof->deleteLater();
        s.proof = nullptr;
    }
    for (State::Title& t : s.titles) {
        if (t.runner) {
            t.runner->stop();
            t.runner->deleteLater();
            t.runner = nullptr;
        }
        if (t.subtitleWork) {
            t.subtitleWork->stop();
            t.subtitleWork->deleteLater();
            t.subtitleWork = nullptr;
        }
        if (t.hashing) {
            t.hashing->stop();
            t.hashing->deleteLater();
            t.hashing = nullptr;
        }
        // A title that did not finish leaves nothing: finished ones stay for the next run.
        if (t.state == State::TitleState::Running) {
            RemoveTitleLeftovers(t.files, false);
            t.state = State::TitleState::Waiting;
        }
    }
    if (s.tool) {
        s.tool->stop();
        s.tool->deleteLater();
        s.tool = nullptr;
    }
    // The disc is made whole or not at all: the DVD folder and the image begun go. The staging
    // folder is this run's only while it holds the lock: another run's is never touched.
    if (s.lock.held()) {
        QDir(s.staging).removeRecursively();
        s.lock.release();
    }
}

void DiscRun::stop()
{
    State& s = *state_;
    if (!s.running)
        return;
    endTools();
    s.running = false;
    s.step.reset();
    Result result;
    result.stopped = true;
    emit finished(result);
}
