#include "disc/DiscRun.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/AuthoringProgress.h"
#include "authoring/AuthoringSteps.h"
#include "authoring/VolumeName.h"
#include "conversion/PlayTime.h"
#include "disc/ConsoleToolStep.h"
#include "disc/DiscAuthoring.h"
#include "disc/DiscCheckPlanOf.h"
#include "disc/DiscLanding.h"
#include "disc/DiscMenuStep.h"
#include "disc/DiscRunLock.h"
#include "disc/DiscWords.h"
#include "disc/FirstPassDemand.h"
#include "disc/TitleEncodeStep.h"
#include "disc/TitleEncoding.h"
#include "disc/TitleFinishStep.h"
#include "platform/BackgroundWork.h"
#include "platform/ProgramFolder.h"
#include "tracks/SubtitleExtraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace {

// The share of the whole run that authoring and the image take: they read and write the
// titles once, where the encodes make them, often twice.
constexpr int kAuthorShare = 4;
// The menu's few short tools, before the encodes.
constexpr int kMenuShare = 1;
constexpr int kImageShare = 3;
// Playing the made disc reads a few blocks of each title and every button: seconds.
constexpr int kCheckShare = 2;
// Time left is told once this much of the run's own work is done: before, a guess.
constexpr double kLeastDoneForTimeLeft = 0.02;

const QString kProjectFile = QStringLiteral("disc.xml");
// The menu's pictures, pages and videos: made anew by every run, they take seconds.
const QString kMenuFolder = QStringLiteral("menu");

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

// A step the run holds is ended and let go; nothing it reports after reaches the run.
template <typename Step>
void endStep(Step*& step)
{
    if (!step)
        return;
    step->stop();
    step->deleteLater();
    step = nullptr;
}

// A step that reported its end is let go; true when it was the one the run holds.
template <typename Step>
bool release(Step*& held, const QObject* reporter)
{
    if (!held || held != reporter)
        return false;
    held->deleteLater();
    held = nullptr;
    return true;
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
    // Measuring: its first pass runs alone, and Measured: it has, while a filled disc waits for
    // every first pass before it shares its room.
    enum class TitleState { Waiting, Measuring, Measured, Encoding, Finishing, Done };
    struct Title {
        TitleEncoding encoding;
        TitleFiles files;
        SourceStamp stamp;        // the source when its encode began
        TitleState state = TitleState::Waiting;
        bool reused = false;
        int corrections = 0;
        qint64 previousBytes = 0; // the result before the last correction
        qint64 bytes = 0;
        qint64 playTimeMs = 0;    // of the finished MPEG
        int percent = 0;
        QList<TitleSubtitle> subtitles; // muxed into the MPEG after its encode
        TitleEncodeStep* encode = nullptr;
        TitleFinishStep* finish = nullptr;
    };

    DiscProject project;
    DiscPlan plan;
    DiscRunOptions options;
    QString target;
    QString workFolder;
    QString staging;        // where the DVD is authored and packed (DiscStagingFolder)
    DiscRunLock lock;
    std::vector<Title> titles;
    std::unique_ptr<DiscLanding> landing;
    bool running = false;
    std::optional<Step> step;

    bool wantsMenu = false;
    DiscMenuStep* menu = nullptr;
    double menuDone = 0;    // the share of the menu's tools that have run
    std::optional<AuthoredMenus> menus;
    BackgroundWork* proof = nullptr; // of the titles an earlier run finished
    ConsoleToolStep* tool = nullptr; // dvdauthor or mkisofs
    DiscCheck* check = nullptr;
    double checkDone = 0;   // the share of the check's actions that have run
    int toolPercent = 0;
    QString authoredFile;   // the file dvdauthor said it reads

    QElapsedTimer clock;
    double doneAtStart = 0; // the share of the run that reused titles had done before it began
    int discPercent = 0;    // reported so far: a title encoded again does not take the disc back
    qint64 totalPlayTimeMs = 0;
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
        endSteps();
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
        const int index = int(s.titles.size());
        const int occurrence = occurrences[title.source]++;
        t.files = TitleFilesIn(s.workFolder, TitleKey(title.source, occurrence));
        t.encoding = EncodingOf(title, s.project.settings, s.plan.videoKbps, TitleSetTracksOf(s.plan, index));
        t.subtitles = TitleTextSubtitles(title, TitleSetTracksOf(s.plan, index));
        if (!t.subtitles.isEmpty() && !s.options.subtitleDrawer) {
            fail(QStringLiteral("Title %1 \"%2\" has subtitles, but this run cannot draw them.")
                     .arg(index + 1)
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
        proveEarlierTitles();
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

QString DiscRun::titleName(int index) const
{
    return QStringLiteral("Title %1 \"%2\"").arg(index + 1).arg(state_->project.titles[index].name);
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
    DiscMenuStepRequest request;
    request.menu = DiscMenuRequestOf(s.project, s.plan, folder, s.options.programFolder);
    request.maker = s.options.menuMaker;
    for (int i = 0; i < int(s.titles.size()); ++i)
        request.titleNames << titleName(i);
    s.menuDone = 0;
    s.menus.reset();
    s.menu = new DiscMenuStep(std::move(request), this);
    connect(s.menu, &DiscMenuStep::note, this, &DiscRun::note);
    connect(s.menu, &DiscMenuStep::toolLine, this, &DiscRun::toolLine);
    connect(s.menu, &DiscMenuStep::progress, this, [this](double done) {
        state_->menuDone = done;
        reportDiscProgress();
    });
    connect(s.menu, &DiscMenuStep::finished, this,
            [this](const QString& error, const std::optional<AuthoredMenus>& menus) {
                State& s = *state_;
                if (!release(s.menu, sender()) || !s.running)
                    return;
                if (!error.isEmpty()) {
                    fail(error);
                    return;
                }
                s.menus = menus;
                const qsizetype pages = s.menus ? s.menus->pages.size() : 0;
                emit note(pages == 1 ? QStringLiteral("The menu is made: 1 page.")
                                     : QStringLiteral("The menu is made: %1 pages.").arg(pages));
                if (s.running)
                    proveEarlierTitles();
            });
    s.menu->start();
}

void DiscRun::proveEarlierTitles()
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
        RemoveUnfinishedTitleFiles(t.files);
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
        if (release(state_->proof, sender()) && state_->running)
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
                                 "whole and used again (%2).")
                      .arg(titleName(i), SizeText(t.bytes)));
        emit titleReused(i);
        emit titleProgress(i, 100);
        emit titleDone(i, t.bytes);
        if (!s.running)
            return;
    }
    s.doneAtStart = encodedShare();
    startEncodes();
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
    const int imageShare = s.options.makeIso ? kImageShare : 0;
    const int checkShare = s.options.check ? kCheckShare : 0;
    const int encodeShare = 100 - menuShare - kAuthorShare - imageShare - checkShare;
    double share = (menuShare + encodedShare() * encodeShare) / 100.0;
    if (s.step == Step::Menu)
        share = menuShare * s.menuDone / 100.0;
    else if (s.step == Step::Author)
        share = (menuShare + encodeShare + kAuthorShare * s.toolPercent / 100.0) / 100.0;
    else if (s.step == Step::Image)
        share = (menuShare + encodeShare + kAuthorShare + imageShare * s.toolPercent / 100.0) / 100.0;
    else if (s.step == Step::Check)
        share = (menuShare + encodeShare + kAuthorShare + imageShare + checkShare * s.checkDone) / 100.0;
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
    using TitleState = State::TitleState;
    int running = int(std::count_if(s.titles.cbegin(), s.titles.cend(), [](const State::Title& t) {
        return t.state == TitleState::Measuring || t.state == TitleState::Encoding || t.state == TitleState::Finishing;
    }));
    // A filled disc is shared by what the titles need: every first pass runs before any second.
    const bool shared = s.project.settings.fillsDisc();
    const bool measuring = shared && std::any_of(s.titles.cbegin(), s.titles.cend(), [](const State::Title& t) {
                               return t.state == State::TitleState::Waiting || t.state == State::TitleState::Measuring;
                           });
    for (int i = 0; i < int(s.titles.size()) && running < parallel && s.running; ++i) {
        State::Title& t = s.titles[i];
        if (t.state == State::TitleState::Waiting) {
            beginTitle(i);
            if (!s.running)
                return;
            ++running;
            if (shared)
                encodeTitle(i, 0, 0);
            else
                encodeAtRate(i, s.plan.videoKbps);
        } else if (t.state == State::TitleState::Measured && !measuring) {
            ++running;
            encodeAtRate(i, s.landing->rateForNext(i));
        }
    }
    if (!s.running)
        return;
    const bool allDone = std::all_of(s.titles.cbegin(), s.titles.cend(),
                                     [](const State::Title& t) { return t.state == State::TitleState::Done; });
    if (allDone)
        startAuthor();
}

void DiscRun::beginTitle(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    t.stamp = StampOf(t.encoding.source);
    t.corrections = 0;
    t.previousBytes = 0;
    t.percent = 0;
    // The title is made anew: a finished one of other settings must not stay beside the new one.
    RemoveAllTitleFiles(t.files);
    emit titleProgress(index, 0);
}

void DiscRun::encodeAtRate(int index, int rate)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const bool measured = t.state == State::TitleState::Measured;
    t.encoding.videoKbps = rate;
    s.landing->setRunning(index, rate);
    if (rate != s.plan.videoKbps) {
        const QString why = measured ? QStringLiteral("its share of the disc by what its first pass measured")
                                     : QStringLiteral("so that the titles made so far and those to come fill the disc");
        emit note(QStringLiteral("%1: video bitrate %2 kbit/s, %3 (the plan's: %4).")
                      .arg(titleName(index))
                      .arg(rate)
                      .arg(why)
                      .arg(s.plan.videoKbps));
        if (!s.running)
            return;
    }
    encodeTitle(index, measured ? 1 : 0);
}

void DiscRun::encodeTitle(int index, int firstPass, int lastPass)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    t.state = lastPass == 0 ? State::TitleState::Measuring : State::TitleState::Encoding;
    TitleEncodeRequest request;
    request.title = titleName(index);
    request.encoding = t.encoding;
    request.files = t.files;
    request.ffmpeg = ProgramToRun(s.options.programFolder, QStringLiteral("ffmpeg"));
    request.threads = EncoderThreads(s.options);
    request.firstPass = firstPass;
    request.lastPass = lastPass;
    t.encode = new TitleEncodeStep(std::move(request), this);
    connect(t.encode, &TitleEncodeStep::toolLine, this, &DiscRun::toolLine);
    connect(t.encode, &TitleEncodeStep::progress, this, [this, index](int percent) {
        State::Title& t = state_->titles[index];
        if (t.encode != sender() || percent == t.percent)
            return;
        t.percent = percent;
        emit titleProgress(index, percent);
        if (state_->running)
            reportDiscProgress();
    });
    connect(t.encode, &TitleEncodeStep::finished, this, [this, index](const QString& error, qint64 bytes) {
        if (!release(state_->titles[index].encode, sender()) || !state_->running)
            return;
        if (!error.isEmpty())
            fail(error);
        else if (state_->titles[index].state == State::TitleState::Measuring)
            onTitleMeasured(index);
        else
            onTitleEncoded(index, bytes);
    });
    t.encode->start();
}

void DiscRun::onTitleMeasured(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    t.state = State::TitleState::Measured;
    QString why;
    if (std::optional<FirstPassDemand> demand = ReadFirstPassDemand(FfmpegPassLogFile(t.files.passLog), &why)) {
        s.landing->setDemand(index, std::move(*demand));
    } else {
        emit note(QStringLiteral("%1: its first pass's log cannot be read (%2): the titles share the disc by their "
                                 "play time.")
                      .arg(titleName(index), why));
        if (!s.running)
            return;
    }
    startEncodes();
}

void DiscRun::onTitleEncoded(int index, qint64 bytes)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    if (s.project.settings.fillsDisc()) {
        const std::optional<int> again =
            s.landing->correction(index, t.encoding.videoKbps, bytes, t.corrections, t.previousBytes);
        if (again) {
            emit note(QStringLiteral("%1: %2 at %3 kbit/s would put the disc outside what it holds or too far "
                                     "below it; encoded again at %4 kbit/s.")
                          .arg(titleName(index), SizeText(bytes))
                          .arg(t.encoding.videoKbps)
                          .arg(*again));
            if (!s.running)
                return;
            ++t.corrections;
            t.previousBytes = bytes;
            t.encoding.videoKbps = *again;
            s.landing->setRunning(index, *again);
            // Only the last pass runs again: the first pass's statistics hold at any bitrate.
            encodeTitle(index, int(PassesOf(t.encoding).size()) - 1);
            return;
        }
    }
    // Its size is settled now, not when it is finished: a title encoded beside it that ends
    // while this one is finishing is the last one, and lands the disc.
    s.landing->setFinished(index, bytes);
    finishTitle(index);
}

void DiscRun::finishTitle(int index)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    const DiscTitle& title = s.project.titles[index];
    t.state = State::TitleState::Finishing;
    TitleFinishRequest request;
    request.title = titleName(index);
    request.files = t.files;
    request.record.source = t.stamp;
    request.record.planVideoKbps = s.plan.videoKbps;
    request.record.encoding = t.encoding;
    request.drawer = s.options.subtitleDrawer;
    const QList<int> fillers = FillerSubpictureStreams(title, TitleSetTracksOf(s.plan, index));
    if (!t.subtitles.isEmpty() || !fillers.isEmpty()) {
        TitleSubtitleRequest subtitles;
        subtitles.title = titleName(index);
        subtitles.source = t.encoding.source;
        subtitles.mpeg = t.files.partial;
        subtitles.folder = t.files.partial + QStringLiteral(".subtitles");
        subtitles.programFolder = s.options.programFolder;
        subtitles.videoStartMs = title.facts.tracks ? title.facts.tracks->videoStartMs.value_or(0) : 0;
        subtitles.standard = t.encoding.tvStandard;
        subtitles.aspect = t.encoding.aspect;
        subtitles.subtitles = t.subtitles;
        subtitles.fillerStreams = fillers;
        request.subtitles = std::move(subtitles);
    }
    t.finish = new TitleFinishStep(std::move(request), this);
    connect(t.finish, &TitleFinishStep::note, this, &DiscRun::note);
    connect(t.finish, &TitleFinishStep::toolLine, this, &DiscRun::toolLine);
    connect(t.finish, &TitleFinishStep::finished, this, [this, index](const QString& error, const TitleRecord& record) {
        if (!release(state_->titles[index].finish, sender()) || !state_->running)
            return;
        if (!error.isEmpty())
            fail(error);
        else
            onTitleFinished(index, record);
    });
    t.finish->start();
}

void DiscRun::onTitleFinished(int index, const TitleRecord& record)
{
    State& s = *state_;
    State::Title& t = s.titles[index];
    RemoveUnfinishedTitleFiles(t.files);
    t.state = State::TitleState::Done;
    t.bytes = record.mpegBytes;
    t.playTimeMs = record.mpegPlayTimeMs;
    t.percent = 100;
    s.landing->setFinished(index, t.bytes);
    emit titleProgress(index, 100);
    emit titleDone(index, t.bytes);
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
        emit note(QStringLiteral("The titles weigh %1; the image will be about %2, %3% of the disc.")
                      .arg(SizeText(streamBytes), SizeText(image))
                      .arg(100.0 * double(image) / double(s.plan.capacityBytes), 0, 'f', 1));
        if (!s.running)
            return;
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
    s.authoredFile.clear();
    s.tool = new ConsoleToolStep({{DvdauthorCommand(ProgramToRun(s.options.programFolder, QStringLiteral("dvdauthor")),
                                                    projectFile),
                                   {},
                                   {}},
                                  DvdauthorEnvironment(NameOf(s.project.settings.tvStandard)),
                                  std::make_unique<DvdauthorProgress>(streamBytes)},
                                 this);
    connect(s.tool, &ConsoleToolStep::line, this, [this](const QString& line) {
        // "STAT: Processing <file>...": the title dvdauthor reads now, to name it if it fails there.
        static const QLatin1String processing("STAT: Processing ");
        if (line.startsWith(processing)) {
            QString file = line.mid(processing.size()).trimmed();
            if (file.endsWith(QLatin1String("...")))
                file.chop(3);
            state_->authoredFile = file;
        }
        emit toolLine(line);
    });
    connect(s.tool, &ConsoleToolStep::progress, this, [this](int percent) {
        state_->toolPercent = percent;
        reportDiscProgress();
    });
    connect(s.tool, &ConsoleToolStep::finished, this, &DiscRun::onAuthored);
    s.tool->start();
}

void DiscRun::onAuthored(quint32 exitCode, const QString& notStarted)
{
    State& s = *state_;
    const QString lastLines = s.tool ? s.tool->lastLines().sentence() : QString();
    if (!release(s.tool, sender()) || !s.running)
        return;
    if (!notStarted.isEmpty()) {
        fail(notStarted);
        return;
    }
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
    s.tool = new ConsoleToolStep({{command, {}, {}}, std::nullopt, std::make_unique<MkisofsProgress>()}, this);
    connect(s.tool, &ConsoleToolStep::line, this, &DiscRun::toolLine);
    connect(s.tool, &ConsoleToolStep::progress, this, [this](int percent) {
        state_->toolPercent = percent;
        reportDiscProgress();
    });
    connect(s.tool, &ConsoleToolStep::finished, this, &DiscRun::onImaged);
    s.tool->start();
}

void DiscRun::onImaged(quint32 exitCode, const QString& notStarted)
{
    State& s = *state_;
    const QString lastLines = s.tool ? s.tool->lastLines().sentence() : QString();
    if (!release(s.tool, sender()) || !s.running)
        return;
    if (!notStarted.isEmpty()) {
        fail(notStarted + keptTitlesText());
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
    checkMade(placed, bytes);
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
    checkMade(s.target, bytes);
}

void DiscRun::checkMade(const QString& made, qint64 bytes)
{
    State& s = *state_;
    if (!s.options.check) {
        succeed(made, bytes);
        return;
    }
    if (!enterStep(Step::Check))
        return;
    DiscCheckRequest request;
    request.disc = made;
    QList<qint64> playTimesMs;
    for (const State::Title& t : s.titles)
        playTimesMs << (t.playTimeMs > 0 ? t.playTimeMs : t.encoding.playTimeMs);
    request.plan = DiscCheckPlanOf(s.project, s.plan, playTimesMs, s.menus ? &*s.menus : nullptr);
    request.programFolder = s.options.checkerFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                              : s.options.checkerFolder;
    s.checkDone = 0;
    s.check = new DiscCheck(std::move(request), this);
    connect(s.check, &DiscCheck::progress, this, [this](int done, int total, const QString&) {
        if (total <= 0)
            return;
        state_->checkDone = std::clamp(double(done) / double(total), 0.0, 1.0);
        reportDiscProgress();
    });
    connect(s.check, &DiscCheck::finished, this, [this, made, bytes](const DiscCheckReport& report) {
        if (release(state_->check, sender()) && state_->running)
            onChecked(report, made, bytes);
    });
    s.check->start();
}

void DiscRun::onChecked(const DiscCheckReport& report, const QString& made, qint64 bytes)
{
    State& s = *state_;
    emit checked(report);
    if (!s.running)
        return;
    if (report.passed()) {
        const qsizetype titles = report.navigation.titles.size();
        emit note(QStringLiteral("The disc plays as planned: %1 title%2%3, played as a player plays them.")
                      .arg(titles)
                      .arg(titles == 1 ? QString() : QStringLiteral("s"))
                      .arg(report.navigation.menus.isEmpty() ? QString() : QStringLiteral(" and the menus")));
        if (s.running)
            succeed(made, bytes);
        return;
    }
    // The disc is whole but would strand a viewer: it stays for a look, and is not called done,
    // so nothing burns it.
    removeWorkFolder();
    s.running = false;
    s.step.reset();
    Result result;
    result.made = made;
    result.imageBytes = bytes;
    result.error = QStringLiteral("The disc was made, but it does not play as it should:\n- %1\nIt is kept in %2 for "
                                  "a look; it was not burned.")
                       .arg(report.faults.join(QStringLiteral("\n- ")), made);
    emit finished(result);
}

bool DiscRun::fitsTheDisc(const QString& what, qint64 bytes)
{
    State& s = *state_;
    if (bytes <= s.plan.capacityBytes)
        return true;
    fail(QStringLiteral("The %1 came out at %2, more than the %3 the disc holds, so it was not kept")
             .arg(what, SizeText(bytes), SizeText(s.plan.capacityBytes))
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
        RemoveAllTitleFiles(t.files);
        return QStringLiteral(" while it read %1, made by an earlier run: it is encoded anew next time")
            .arg(titleName(i));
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

void DiscRun::removeWorkFolder()
{
    // The work folder goes once the disc is made: it holds a second copy of every title, as much
    // as the disc itself, and a disc that is made needs no resuming. Only the run's own files
    // are removed, and the folder when nothing else is left in it.
    State& s = *state_;
    for (const State::Title& t : s.titles)
        RemoveAllTitleFiles(t.files);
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
        emit note(QStringLiteral("The disc weighs %1: %2% of the %3 it holds.")
                      .arg(SizeText(bytes))
                      .arg(100.0 * double(bytes) / double(s.plan.capacityBytes), 0, 'f', 2)
                      .arg(SizeText(s.plan.capacityBytes)));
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
    endSteps();
    s.running = false;
    s.step.reset();
    Result result;
    result.error = error;
    emit finished(result);
}

void DiscRun::endSteps()
{
    State& s = *state_;
    endStep(s.menu);
    endStep(s.proof);
    for (State::Title& t : s.titles) {
        endStep(t.encode);
        endStep(t.finish);
        // A title that did not finish leaves nothing: finished ones stay for the next run.
        if (t.state != State::TitleState::Waiting && t.state != State::TitleState::Done) {
            RemoveUnfinishedTitleFiles(t.files);
            t.state = State::TitleState::Waiting;
        }
    }
    endStep(s.tool);
    endStep(s.check);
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
    endSteps();
    s.running = false;
    s.step.reset();
    Result result;
    result.stopped = true;
    emit finished(result);
}
