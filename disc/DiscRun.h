#pragma once

#include "check/DiscCheck.h"
#include "disc/DiscFolders.h"
#include "disc/DiscMenuMaker.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "disc/TitleRecord.h"
#include "disc/TitleSubtitles.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

// The whole road of a disc, shared by the disc window and `tamsel disc`: the menu made when the
// disc has one, every title encoded (two passes when the disc is filled) into the work folder,
// dvdauthor building the DVD of all titles, and, when asked, mkisofs packing the image. The run
// reports what it does as data; the window and the command line show it.
//
// It goes on where an earlier run stopped: a title's MPEG is written under a temporary name and
// renamed only when it is complete, with a record of its source and settings beside it; a title
// whose record matches and whose MPEG proves whole is used again, everything else is encoded anew.
//
// The run is a conductor of steps, each one object with a request in, start(), stop(), its
// progress and finished(): DiscMenuStep, TitleEncodeStep (a title's passes), TitleFinishStep
// (its subtitles, hash and record), ConsoleToolStep (dvdauthor, mkisofs). The run orders them,
// lands the disc's size (DiscLanding), weighs their progress into the disc's and cleans up.
//
// One rule for re-entrancy: steps report from the event loop, never from inside start() or
// stop(); the run holds each running step in one place and ignores a report from a step it no
// longer holds; and after telling its own listeners anything it checks that it is still running,
// since a listener may have stopped it.

struct DiscRunOptions {
    QString target;             // the DVD folder: VIDEO_TS goes there, and the image as "tamsel.iso"
    bool makeIso = false;
    // Whether an image the target already holds may be replaced by the new one (the front ends
    // ask first: CheckDiscTarget's question). Without it such a target is refused.
    bool replaceImage = false;
    QString programFolder;      // outside programs are looked for there first, then along PATH
    // Threads per encoder; 0: the machine's cores shared by the titles encoded at once.
    int threads = 0;
    // Titles encoded at once, 1 or 2. Two: bench/disc-parallel measured three titles made 21 %
    // faster (median) than one at a time on two cores, for the same CPU time, since one ffmpeg
    // leaves about a third of two cores idle (bench/disc-parallel.md).
    int parallelEncodes = 2;
    // Draws the menu's pages; needed when the project's settings want a menu (WantsMenu).
    std::shared_ptr<const DiscMenuMaker> menuMaker;
    // Draws the titles' text subtitles; needed when a title has some (the menu library's
    // DrawnSubtitles).
    std::shared_ptr<const SubtitleDrawer> subtitleDrawer;
    // Whether the made disc is played as a player would before it is called done (DiscCheck):
    // a disc that would strand a viewer is found before a blank is spent on it.
    bool check = true;
    // Where the checker's player (tamsel-disc-player) is; empty: beside the running program.
    QString checkerFolder;
};

// The threads each encoder gets: the options' own, or the machine's cores shared by the titles
// encoded at once, at most as many as ffmpeg's MPEG-2 encoder uses.
int EncoderThreads(const DiscRunOptions& options);

class DiscRun : public QObject {
    Q_OBJECT
public:
    enum class Step { Menu, Encode, Author, Image, Check };

    struct Result {
        bool succeeded = false;
        bool stopped = false;      // ended by stop()
        QString error;             // why it failed: names the title, the step and the tool's words
        // The image, or the DVD folder; set too when the check found faults: what was made is
        // kept, but it is not done.
        QString made;
        qint64 imageBytes = 0;     // the image, or the DVD folder's VOB and IFO files
    };

    // project's titles carry their facts; plan is PlanDisc(project) and not refused.
    DiscRun(DiscProject project, DiscPlan plan, DiscRunOptions options, QObject* parent = nullptr);
    ~DiscRun() override;

    // Starts the run; everything after is reported by signals, ending with finished().
    void start();
    // Ends the running steps and the run (reported as finished() with stopped set). What was
    // finished stays for the next run; what was half-made is removed.
    void stop();
    bool isRunning() const;

signals:
    // A note for the user: a title reused, a title encoded again at another rate, a size.
    void note(const QString& text);
    // The tools' own lines, with the command lines before them, for a log.
    void toolLine(const QString& line);
    void stepStarted(DiscRun::Step step);
    // title: index into the project's titles; percent 0 to 100 of its encode (both passes).
    void titleProgress(int title, int percent);
    void titleReused(int title);
    void titleDone(int title, qint64 bytes);
    // The whole run: percent 0 to 100, and the time left when it can be told.
    void discProgress(int percent, std::optional<qint64> remainingMs);
    // The made disc as the check played it; told before finished(), faults or not.
    void checked(const DiscCheckReport& report);
    void finished(const DiscRun::Result& result);

private:
    void begin();
    // Makes the step the run's own and tells it; false when a listener stopped the run.
    bool enterStep(Step step);
    void startMenu();
    void proveEarlierTitles();
    // The titles an earlier run finished and that proved whole are used; then the encodes begin.
    void useProvenTitles(const std::vector<TitleReuse>& verdicts);
    void startEncodes();
    // A title about to be encoded: its files of an earlier try removed, its progress at 0.
    void beginTitle(int index);
    // Its (second) pass at the bitrate the disc gives it, said in a note when it is not the plan's.
    void encodeAtRate(int index, int rate);
    // Its passes from firstPass to lastPass (-1: the last), as PassesOf numbers them.
    void encodeTitle(int index, int firstPass, int lastPass = -1);
    // Its first pass ran alone: what it measured goes to the landing.
    void onTitleMeasured(int index);
    void onTitleEncoded(int index, qint64 bytes);
    void finishTitle(int index);
    void onTitleFinished(int index, const TitleRecord& record);
    void startAuthor();
    void onAuthored(quint32 exitCode, const QString& notStarted);
    void startImage();
    void onImaged(quint32 exitCode, const QString& notStarted);
    // Without an image: the authored VIDEO_TS takes its place in the target.
    void placeDvdFolder();
    // The made disc (folder or image) played as a player would; then succeed or fail.
    void checkMade(const QString& made, qint64 bytes);
    void onChecked(const DiscCheckReport& report, const QString& made, qint64 bytes);
    // Whether what was made fits the disc; when not, the run fails saying so.
    bool fitsTheDisc(const QString& what, qint64 bytes);
    // The title dvdauthor read when it failed, for its message; one an earlier run made is not
    // used again.
    QString rejectedTitleText();
    // What a failure after the encodes leaves, for its message.
    QString keptTitlesText() const;
    QString titleName(int index) const;
    // The share of the titles' encoding done, weighed by play time.
    double encodedShare() const;
    void reportDiscProgress();
    // Ends every running step and removes what it was making.
    void endSteps();
    void removeWorkFolder();
    void succeed(const QString& made, qint64 bytes);
    void fail(const QString& error);

    struct State;
    std::unique_ptr<State> state_;
};
