// One title at a time against two at once: three generated titles of different lengths
// (1280x720 at 30 fps with light grain and stereo sound, as a phone films) made into a disc
// that the plan fills, two passes each, through the DiscRun the window and the command line use.
// The two ways run alternately, so that whatever else the machine does weighs on both alike.
// Prints a Markdown report: the wall-clock and CPU time of every run and the median of each way.

#include "conversion/SourceProbe.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"
#include "disc/DiscRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Two at once must save at least this share of the time to be chosen.
constexpr double kClearGain = 0.05;

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool makeClip(const QString& path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=1280x720:rate=30:duration=%1,noise=alls=6:allf=t").arg(seconds), "-f",
                  "lavfi", "-i", QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
                  "-c:v", "mpeg4", "-q:v", "3", "-c:a", "aac", "-b:a", "128k", path});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0;
}

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool succeeded = false;
};

Timing runDisc(const DiscProject& project, const QString& target, int parallel)
{
    DiscRunOptions options;
    options.target = target;
    options.parallelEncodes = parallel;
    // What the run gives each encoder when it runs alone; two at once share the cores.
    options.threads = QThread::idealThreadCount();
    DiscRun run(project, PlanDisc(project), options);
    QEventLoop loop;
    Timing timing;
    QObject::connect(&run, &DiscRun::finished, [&](const DiscRun::Result& result) {
        timing.succeeded = result.succeeded;
        if (!result.succeeded)
            std::fprintf(stderr, "run failed: %s\n", qPrintable(result.error));
        loop.quit();
    });
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    run.start();
    loop.exec();
    timing.wallSeconds = double(clock.elapsed()) / 1000.0;
    timing.cpuSeconds = childCpuSeconds() - cpuBefore;
    // The made disc goes with its folder, so that the next run meets an empty target.
    QDir(target).removeRecursively();
    return timing;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    QTemporaryDir folder;
    DiscProject project;
    project.settings.name = QStringLiteral("bench");
    const int lengths[] = {20, 12, 16};
    for (int i = 0; i < 3; ++i) {
        const QString clip = folder.filePath(QStringLiteral("title%1.mp4").arg(i + 1));
        if (!makeClip(clip, lengths[i])) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(clip));
            return 1;
        }
        const SourceProbe probe = ProbeSource(clip);
        project.titles << DiscTitle{clip, DefaultTitleName(clip), FactsOf(probe)};
    }
    // 48 s on 30 MB: about 4.7 Mbit/s, a full single-layer DVD of two hours.
    project.settings.capacityBytes = 30'000'000;
    const DiscPlan plan = PlanDisc(project);

    QList<double> wall[2];
    QList<double> cpu[2];
    std::printf("# One title at a time or two at once (bench/disc-parallel)\n\n");
    std::printf("| round | titles at once | wall-clock s | encoders' CPU s |\n|---|---|---|---|\n");
    for (int round = 1; round <= rounds; ++round) {
        for (const int parallel : {1, 2}) {
            const Timing t = runDisc(project, folder.filePath(QStringLiteral("DVD")), parallel);
            if (!t.succeeded)
                return 1;
            wall[parallel - 1] << t.wallSeconds;
            cpu[parallel - 1] << t.cpuSeconds;
            std::printf("| %d | %d | %.1f | %.1f |\n", round, parallel, t.wallSeconds, t.cpuSeconds);
            std::fflush(stdout);
        }
    }
    const double one = median(wall[0]);
    const double two = median(wall[1]);
    std::printf("\nThree titles (%d, %d and %d s, 1280x720 at 30 fps with grain, stereo) on a disc of %lld bytes "
                "filled at %d kbit/s, two passes each, %d threads per encoder, %d cores.\n\n",
                lengths[0], lengths[1], lengths[2], static_cast<long long>(project.settings.capacityBytes),
                plan.videoKbps, QThread::idealThreadCount(), QThread::idealThreadCount());
    std::printf("Median wall-clock: one at a time %.1f s, two at once %.1f s (%+.0f %%).\n\n", one, two,
                one > 0 ? 100.0 * (two - one) / one : 0.0);
    // Two at once is chosen only for a clear gain: it doubles the memory and the half-made files
    // a stop leaves to clean, and a difference within the runs' own spread is no gain.
    const bool twoFaster = two < one * (1.0 - kClearGain);
    std::printf("Choice: %s (DiscRunOptions::parallelEncodes = %d).\n",
                twoFaster ? "two titles at once, clearly faster" : "one title at a time, two at once is not clearly faster",
                twoFaster ? 2 : 1);
    return 0;
}
