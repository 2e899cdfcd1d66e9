#include "conversion/FfmpegBackend.h"
#include "conversion/FfmpegProgress.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

struct Step {
    const char* line;
    std::optional<int> percent;
};

// Fed to one reader in order; returns the line where the reading first differs.
void expectReadings(const std::vector<Step>& steps)
{
    FfmpegProgress reader;
    for (const Step& step : steps)
        EXPECT_EQ(reader.percentFor(QString::fromUtf8(step.line)), step.percent) << step.line;
}

} // namespace

// Recorded from ffmpeg 5.1 converting a 20-second 1280x720 clip with the program's PAL line;
// the status lines arrive ended by CR, which the runner has already split off.
TEST(FfmpegProgress, FollowsARecordedConversion)
{
    expectReadings({
        {"Input #0, matroska,webm, from 'long.mkv':", std::nullopt},
        {"  Metadata:", std::nullopt},
        {"    ENCODER         : Lavf59.27.100", std::nullopt},
        {"  Duration: 00:00:20.02, start: 0.000000, bitrate: 5477 kb/s", std::nullopt},
        {"  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p(progressive), 1280x720 [SAR 1:1 DAR 16:9], 25 fps, "
         "25 tbr, 1k tbn",
         std::nullopt},
        // Matroska's per-stream length is not the header's.
        {"      DURATION        : 00:00:20.023000000", std::nullopt},
        {"Stream mapping:", std::nullopt},
        {"Output #0, dvd, to 'long.mpg':", std::nullopt},
        {"frame=    2 fps=0.0 q=5.4 size=       0kB time=00:00:00.09 bitrate=   0.0kbits/s dup=1 drop=0 "
         "speed=7.49x    ",
         0},
        {"frame=   63 fps=0.0 q=2.0 size=    1024kB time=00:00:02.58 bitrate=3242.7kbits/s dup=1 drop=0 "
         "speed=4.94x    ",
         12},
        {"frame=  124 fps=121 q=2.0 size=    2304kB time=00:00:04.98 bitrate=3784.8kbits/s dup=1 drop=0 "
         "speed=4.87x    ",
         24},
        {"frame=  185 fps=121 q=2.0 size=    3584kB time=00:00:07.41 bitrate=3957.5kbits/s dup=1 drop=0 "
         "speed=4.87x    ",
         37},
        {"frame=  302 fps=119 q=1.6 size=    5888kB time=00:00:12.12 bitrate=3978.8kbits/s dup=1 drop=0 "
         "speed=4.79x    ",
         60},
        {"frame=  365 fps=120 q=2.0 size=    7168kB time=00:00:14.61 bitrate=4016.8kbits/s dup=1 drop=0 "
         "speed= 4.8x    ",
         72},
        {"frame=  485 fps=120 q=2.0 size=    9472kB time=00:00:19.45 bitrate=3989.3kbits/s dup=1 drop=0 "
         "speed= 4.8x    ",
         97},
        // The last frame ends a little after the header's length.
        {"frame=  501 fps=119 q=2.0 Lsize=   10064kB time=00:00:20.05 bitrate=4110.2kbits/s dup=1 drop=0 "
         "speed=4.78x    ",
         100},
        {"video:9368kB audio:470kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 2.291691%",
         std::nullopt},
    });
}

// Also recorded (a 5-second 1080p clip); the encoder's warnings between status lines show no percentage.
TEST(FfmpegProgress, IgnoresLinesBetweenStatusLines)
{
    expectReadings({
        {"  Duration: 00:00:05.00, start: 0.000000, bitrate: 11910 kb/s", std::nullopt},
        {"frame=    1 fps=0.0 q=0.0 size=       0kB time=00:00:00.05 bitrate=   0.0kbits/s speed=15.3x    ", 1},
        {"[mpeg2video @ 0x563ac850df80] ME_MAP size may be a little small for the selected diamond size",
         std::nullopt},
        {"frame=   43 fps=0.0 q=1.5 size=    1024kB time=00:00:01.75 bitrate=4780.7kbits/s speed=3.45x    ", 35},
        {"frame=   90 fps= 89 q=1.9 size=    2304kB time=00:00:03.64 bitrate=5181.5kbits/s speed=3.59x    ", 72},
        {"frame=  125 fps= 91 q=1.6 Lsize=    3310kB time=00:00:05.01 bitrate=5402.9kbits/s speed=3.65x    ", 100},
    });
}

TEST(FfmpegProgress, NeedsALengthBeforeItShowsAPercentage)
{
    expectReadings({
        // No header yet: a position alone means nothing.
        {"frame=   63 fps=0.0 q=2.0 size=    1024kB time=00:00:02.58 bitrate=3242.7kbits/s speed=4.94x", std::nullopt},
        // A stream of unknown length names none.
        {"  Duration: N/A, start: 0.000000, bitrate: N/A", std::nullopt},
        {"frame=   63 fps=0.0 q=2.0 size=    1024kB time=00:00:02.58 bitrate=3242.7kbits/s speed=4.94x", std::nullopt},
        // A zero length would divide by zero.
        {"  Duration: 00:00:00.00, start: 0.000000, bitrate: N/A", std::nullopt},
        {"frame=    1 fps=0.0 q=0.0 size=       0kB time=00:00:00.05 bitrate=   0.0kbits/s", std::nullopt},
        // Hours and minutes count; only the first header counts.
        {"  Duration: 01:40:00.00, start: 0.000000, bitrate: 4000 kb/s", std::nullopt},
        {"  Duration: 00:00:10.00, start: 0.000000, bitrate: 4000 kb/s", std::nullopt},
        {"frame=99999 fps=120 q=2.0 size= 1000000kB time=00:50:00.00 bitrate=4000.0kbits/s speed=4.8x", 50},
        {"frame=99999 fps=120 q=2.0 size= 1000000kB time=01:39:59.99 bitrate=4000.0kbits/s speed=4.8x", 99},
    });
}

TEST(FfmpegProgress, ReadsOnlyWhatIsThere)
{
    expectReadings({
        {"  Duration: 00:00:20.00, start: 0.000000, bitrate: 5477 kb/s", std::nullopt},
        // Before the first frame is muxed the position is unknown or slightly negative.
        {"frame=    0 fps=0.0 q=0.0 size=N/A time=N/A bitrate=N/A speed=N/A", std::nullopt},
        {"frame=    0 fps=0.0 q=0.0 size=       0kB time=-00:00:00.04 bitrate=N/A speed=N/A", 0},
        // The runner also reports the unfinished tail of a status line; an incomplete clock is no position.
        {"frame=  124 fps=121 q=2.0 size=    2304kB time=00:0", std::nullopt},
        {"frame=  124 fps=121 q=2.0 size=    2304kB time=00:00:05", 25},
        {"frame=  124 fps=121 q=2.0 size=    2304kB time=00:00:09.999", 49},
        // mencoder's kind of progress is not ffmpeg's.
        {"Pos:   1.0s     25f ( 5%) 40.00fps Trem:   0min   0mb  A-V:0.000 [0:0]", std::nullopt},
        {"", std::nullopt},
    });
}

TEST(FfmpegProgress, EachConversionGetsAFreshReader)
{
    const FfmpegBackend backend;
    std::unique_ptr<ProgressReader> first = backend.progressReader();
    EXPECT_EQ(first->percentFor("  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s"), std::nullopt);
    EXPECT_EQ(first->percentFor("frame=1 time=00:00:05.00 bitrate=1"), 50);
    std::unique_ptr<ProgressReader> second = backend.progressReader();
    EXPECT_EQ(second->percentFor("frame=1 time=00:00:05.00 bitrate=1"), std::nullopt);
}
