// What the front end costs on top of the encoder: one generated 20-second 1280x720 clip with
// stereo audio is converted (a) by running the ffmpeg command alone and (b) through the main
// window, headless, with its runner, memo and gauge, alternately. Also compares ffmpeg's and
// mencoder's time for the same clip without audio (mencoder on Debian 12 encodes no audio).

#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"
#include "platform/LineRunner.h"
#include "platform/ProgramStarter.h"
#include "windows/ChoiceIndexes.h"
#include "windows/Dialogs.h"
#include "windows/MainWindow.h"
#include "windows/SystemShutdown.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The boxes print instead of waiting for a click; nothing else of the desktop is used.
class PrintingDialogs : public Dialogs {
public:
    // Each box writes its text to standard error and returns at once, so a run never waits for a
    // click.
    void showMessage(QWidget*, const QString&, const QString& text, Icon) override { report(text); }
    bool askYesNo(QWidget*, const QString&, const QString& text, Icon) override
    {
        report(text);
        // Every question is answered yes, so the window goes on the way a viewer who confirms
        // would take it.
        return true;
    }
    void showError(QWidget*, const QString& text) override { report(text); }
    // File and folder pickers return nothing, as a cancelled picker would; the paths are typed
    // into the edits instead.
    std::optional<QString> openFile(QWidget*, const QString&) override { return std::nullopt; }
    QStringList openFiles(QWidget*, const QString&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> pickFolder(QWidget*, const QString&) override { return std::nullopt; }

private:
    static void report(const QString& text) { std::fprintf(stderr, "box: %s\n", qPrintable(text)); }
};

class NoShutdown : public SystemShutdown {
public:
    // Returns false without doing anything, so a run can never power the machine off.
    bool powerOff() override { return false; }
};

class NoStarter : public ProgramStarter {
public:
    // Returns a default StartResult and starts nothing.
    StartResult start(const QString&, const QStringList&, const QString&) override { return {}; }
};

// User plus system CPU time in seconds for RUSAGE_SELF or RUSAGE_CHILDREN; a child's time is in
// RUSAGE_CHILDREN only once it has been waited for. For example, tv_sec 2 and tv_usec 500000 give
// 2.5.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Measure {
    double wall = 0;       // seconds
    double ownCpu = 0;     // this process, seconds
    double encoderCpu = 0; // the encoder (reaped children), seconds
};

// The child's output goes to the null device, so nothing of it is kept in this process.
// waitForFinished(-1) waits with no time limit; the result is true only for a normal exit with
// code 0, and false when the program cannot start.
bool runToEnd(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Both CPU figures are differences of readings taken around one run; because runToEnd has reaped
// the child, its time is already in RUSAGE_CHILDREN at the second reading. A failed encode ends
// the whole benchmark with status 1.
Measure direct(const ToolCommand& command)
{
    const double self0 = cpuSeconds(RUSAGE_SELF);
    const double children0 = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    if (!runToEnd(command.program, command.arguments)) {
        std::fprintf(stderr, "the encoder failed: %s\n", qPrintable(command.rendered));
        std::exit(1);
    }
    return {timer.nsecsElapsed() / 1e9, cpuSeconds(RUSAGE_SELF) - self0, cpuSeconds(RUSAGE_CHILDREN) - children0};
}

// The end of a run is the moment the completion hides "Break": its first step.
class EndWatcher : public QObject {
public:
    // Only the first Hide is taken, as ended guards against later ones; returning false lets the
    // button still receive the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !ended) {
            ended = true;
            wall = timer.nsecsElapsed() / 1e9;
            ownCpu = cpuSeconds(RUSAGE_SELF);
            encoderCpu = cpuSeconds(RUSAGE_CHILDREN);
            // A good conversion then opens the authoring dialog, modal, inside this very
            // completion; it is closed as soon as it shows so that the run can end.
            modalCloser.start(20);
            // Quitting through a zero-delay timer lets the filter return and the hide finish
            // before exec() in throughWindow comes back.
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        }
        return false;
    }
    QElapsedTimer timer;
    QEventLoop loop;
    QTimer modalCloser;
    bool ended = false;
    double wall = 0, ownCpu = 0, encoderCpu = 0;
};

// Drives the window by object names: Edit1 takes the source, Edit2 the target, Button3 starts the
// run, and Button4 (Break) is watched for its hide. The wall time ends at that hide, not when this
// function returns.
Measure throughWindow(MainWindow& form, const QString& source, const QString& target)
{
    form.findChild<QLineEdit*>("Edit1")->setText(source);
    form.findChild<QLineEdit*>("Edit2")->setText(target);
    QPushButton* breakButton = form.findChild<QPushButton*>("Button4");
    EndWatcher watcher;
    breakButton->installEventFilter(&watcher);
    // Each tick closes whatever modal widget is active; with none active it does nothing.
    QObject::connect(&watcher.modalCloser, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });

    const double self0 = cpuSeconds(RUSAGE_SELF);
    const double children0 = cpuSeconds(RUSAGE_CHILDREN);
    watcher.timer.start();
    form.findChild<QPushButton*>("Button3")->click();
    watcher.loop.exec();
    // The ends of the readings were taken in the filter, so the 200 ms settle below is not
    // counted.
    const Measure measure{watcher.wall, watcher.ownCpu - self0, watcher.encoderCpu - children0};
    // Runs events for 200 ms so the rest of the completion can finish before the next run.
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    breakButton->removeEventFilter(&watcher);
    // QFileInfo gives size 0 for a missing file too, so this catches a target that was never
    // written.
    if (QFileInfo(target).size() == 0) {
        std::fprintf(stderr, "the window's conversion wrote nothing\n");
        std::exit(1);
    }
    return measure;
}

// Sorts its own copy. For example {3, 1, 2} gives 2 and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. runs
// is at least 1, so every vector passed here has at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A 20-second 1280x720, 25 fps test pattern in MPEG-4 at quality 4; with audio, a 440 Hz tone made
// stereo and encoded as 128 kbit/s AAC. Any failure ends the benchmark.
void makeClip(const QString& path, bool withAudio)
{
    QStringList args = {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                        "testsrc2=size=1280x720:rate=25:duration=20"};
    if (withAudio)
        args << "-f" << "lavfi" << "-i" << "sine=frequency=440:sample_rate=44100:duration=20" << "-af"
             << "aformat=channel_layouts=stereo" << "-c:a" << "aac" << "-b:a" << "128k";
    args << "-c:v" << "mpeg4" << "-q:v" << "4" << "-t" << "20" << path;
    if (!runToEnd("ffmpeg", args)) {
        std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Uses the offscreen platform unless one is already set, so the window needs no display; a
    // value that is set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Line buffering makes each run's line appear as soon as it is printed, even when stdout is a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The first argument is the run count; text that is not a number gives 0 from toInt and so
    // becomes 1. Without an argument there are 5 runs.
    const int runs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 5;

    // The clips and all outputs go into this folder, which is removed when work goes out of scope
    // at the end of main.
    QTemporaryDir work;
    const QString clip = work.path() + "/clip.mkv";
    const QString silent = work.path() + "/silent.mkv";
    std::printf("making the clips (20 s, 1280x720, 25 fps) in %s\n", qPrintable(work.path()));
    makeClip(clip, true);
    makeClip(silent, false);

    // The window's defaults with a 16:9 source: PAL, "16:9", 720:576, 5000/192 kbit/s, one thread.
    EncodeSettings settings;
    settings.aspect = AspectChoice::Wide16x9;
    settings.scale = "720:576";
    settings.videoBitrate = "5000";
    settings.audioBitrate = "192";
    settings.sourceFile = clip;
    settings.outputFile = work.path() + "/direct.mpg";
    // The same backend object builds the direct commands and is given to the window, so both paths
    // get their commands from one place.
    const auto ffmpeg = std::make_shared<FfmpegBackend>();
    const ToolCommand command = ffmpeg->conversion(settings);
    std::printf("command: %s\n", qPrintable(command.rendered));

    PrintingDialogs dialogs;
    NoShutdown shutdown;
    NoStarter starter;
    MainWindow form(PlatformServices{dialogs, shutdown, starter, work.path() + "/"}, ffmpeg);
    // The aspect box and the scale edit get the values given to settings above, so both paths ask
    // for the same aspect and scale.
    form.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(IndexOf(AspectChoice::Wide16x9));
    form.findChild<QLineEdit*>("Edit4")->setText(settings.scale);
    form.show();

    direct(command); // warms the caches; not counted
    QFile::remove(settings.outputFile);
    std::vector<double> wallRatios, cpuShares;
    double ownTotal = 0, encoderTotal = 0;
    for (int i = 0; i < runs; ++i) {
        // Each run writes a new file, as the window's runs do: overwriting costs time of its own.
        settings.outputFile = work.path() + QStringLiteral("/direct%1.mpg").arg(i);
        // Direct and window runs alternate in each round, so a drift in machine load falls on
        // both.
        const Measure a = direct(ffmpeg->conversion(settings));
        const Measure b = throughWindow(form, clip, work.path() + QStringLiteral("/window%1.mpg").arg(i));
        wallRatios.push_back(b.wall / a.wall);
        // Front-end CPU seconds per encoder CPU second of the same window run.
        cpuShares.push_back(b.ownCpu / b.encoderCpu);
        ownTotal += b.ownCpu;
        encoderTotal += b.encoderCpu;
        std::printf("run %d: (a) direct %.3f s wall, encoder %.3f s CPU | (b) window %.3f s wall, encoder %.3f s "
                    "CPU, front end %.3f s CPU | b/a %.4f\n",
                    i + 1, a.wall, a.encoderCpu, b.wall, b.encoderCpu, b.ownCpu, b.wall / a.wall);
    }
    std::printf("median wall time b/a:            %.4f (target at most 1.02)\n", median(wallRatios));
    // The overall share weighs each run by its CPU time, while the median counts each run once.
    std::printf("front end CPU / encoder CPU (b): %.2f %% median, %.2f %% overall (target at most 3 %%)\n",
                100 * median(cpuShares), 100 * ownTotal / encoderTotal);

    // The same clip without audio, the same settings, each encoder run alone.
    EncodeSettings videoOnly = settings;
    videoOnly.sourceFile = silent;
    const QString ffmpegOutput = work.path() + "/ffmpeg-video.mpg";
    const QString mencoderOutput = work.path() + "/mencoder-video.mpg";
    videoOnly.outputFile = ffmpegOutput;
    const ToolCommand ffmpegVideo = ffmpeg->conversion(videoOnly);
    videoOnly.outputFile = mencoderOutput;
    const ToolCommand mencoderVideo = MencoderBackend().conversion(videoOnly);
    std::vector<double> encoderRatios;
    // At most three video-only rounds. Each output is removed before its encoder runs, so neither
    // encoder overwrites an existing file.
    for (int i = 0; i < std::min(runs, 3); ++i) {
        QFile::remove(ffmpegOutput);
        const Measure f = direct(ffmpegVideo);
        QFile::remove(mencoderOutput);
        const Measure m = direct(mencoderVideo);
        // A ratio below 1 means ffmpeg took less wall time than mencoder.
        encoderRatios.push_back(f.wall / m.wall);
        std::printf("video only %d: ffmpeg %.3f s, mencoder %.3f s wall\n", i + 1, f.wall, m.wall);
    }
    std::printf("ffmpeg / mencoder encode time (video only): %.3f (median)\n", median(encoderRatios));
    return 0;
}
