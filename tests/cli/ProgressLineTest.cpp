/*
 * Tests ProgressLine in its two modes, plus the helpers that compute the time left and format
 * durations. With false, as on a pipe, update returns a newline-ended line only when the whole
 * percent rises above the last one written, and finish completes any unfinished percent before its
 * "done in" line. With true, as on a terminal, it redraws one line using a carriage return and an
 * erase-to-end escape, skips text identical to the last drawing, and shows elapsed and estimated
 * remaining time. interrupt ends that line once.
 */
#include "cli/ProgressLine.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, OnAPipeWritesOneLinePerWholePercentReached)
{
    ProgressLine line(QStringLiteral("encode"), false);
    EXPECT_EQ(line.update(std::nullopt, 100), "");
    // An update with no percent writes nothing on a pipe, so 0% is the first line.
    EXPECT_EQ(line.update(0, 200), "encode 0%\n");
    EXPECT_EQ(line.update(0, 700), "");
    EXPECT_EQ(line.update(42, 4000), "encode 42%\n");
    EXPECT_EQ(line.update(42, 5000), "");
    // Any percent not above the last one written, here 30 after 42, stays silent.
    EXPECT_EQ(line.update(30, 5500), ""); // a second pass begins again: no news to a log
    // 150 is shown as 100%.
    EXPECT_EQ(line.update(150, 6000), "encode 100%\n");
    EXPECT_EQ(line.finish(63000), "encode done in 0:01:03\n");
}

TEST(ProgressLine, OnAPipeTheEndCompletesAPercentThatStoppedShort)
{
    ProgressLine line(QStringLiteral("image"), false);
    EXPECT_EQ(line.update(98, 1000), "image 98%\n");
    EXPECT_EQ(line.finish(2000), "image 100%\nimage done in 0:00:02\n");
    ProgressLine silent(QStringLiteral("author"), false);
    EXPECT_EQ(silent.finish(3000), "author done in 0:00:03\n");
}

TEST(ProgressLine, OnATerminalOneLineIsRedrawnWithTimeTakenAndLeft)
{
    ProgressLine line(QStringLiteral("encode"), true);
    EXPECT_EQ(line.update(std::nullopt, 1500), "\rencode  0:00:01 elapsed\x1b[K");
    EXPECT_EQ(line.update(std::nullopt, 1900), ""); // the same text is not drawn again
    EXPECT_EQ(line.update(25, 30000), "\rencode  25%  0:00:30 elapsed, about 0:01:30 left\x1b[K");
    // A silent moment keeps the percent and moves the clock.
    EXPECT_EQ(line.update(std::nullopt, 31000), "\rencode  25%  0:00:31 elapsed, about 0:01:33 left\x1b[K");
    // The percent is padded to three places, and at 0% RemainingMs gives nothing, so no estimate
    // is printed.
    EXPECT_EQ(line.update(0, 31000), "\rencode   0%  0:00:31 elapsed, time left unknown\x1b[K");
    EXPECT_EQ(line.interrupt(), "\n");
    EXPECT_EQ(line.interrupt(), ""); // nothing is drawn any more
    // finish still writes its line after an interrupt; 3723000 ms is 1 h 2 min 3 s.
    EXPECT_EQ(line.finish(3723000), "\rencode done in 1:02:03\x1b[K\n");
}

TEST(ProgressLine, TimeLeftFollowsThePaceSoFar)
{
    EXPECT_EQ(RemainingMs(0, 5000), std::nullopt);
    EXPECT_EQ(RemainingMs(50, 5000), 5000);
    // At 10% after 1000 ms, the remaining 90% at the same pace takes 1000 × 90 / 10 = 9000 ms.
    EXPECT_EQ(RemainingMs(10, 1000), 9000);
    EXPECT_EQ(RemainingMs(100, 5000), 0);
    EXPECT_EQ(DurationText(0), "0:00:00");
    // Milliseconds are cut off, not rounded up, so 59999 shows as 59 seconds.
    EXPECT_EQ(DurationText(59999), "0:00:59");
    EXPECT_EQ(DurationText(36000000 + 61000), "10:01:01");
}

} // namespace
