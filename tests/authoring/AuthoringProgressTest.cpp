/*
 * Feeds recorded status lines of the DVD authoring and image tools to their progress parsers and
 * checks which lines give a percent and which give none. DvdauthorProgress is built with the
 * stream size in bytes and folds its reading and fixing lines into one running figure.
 * MkisofsProgress needs no size and reads the percent straight from the line.
 */
#include "authoring/AuthoringProgress.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// dvdauthor 0.7.2's status lines on a stream of 16,480,256 bytes (15.7 MiB), as it printed them.
TEST(AuthoringProgress, DvdauthorReadsTheStreamThenFixesIt)
{
    DvdauthorProgress progress(16480256);
    EXPECT_EQ(progress.percentFor("STAT: Processing /tmp/a.mpg..."), std::nullopt);
    EXPECT_EQ(progress.percentFor("WARN: unknown mpeg2 aspect ratio 1"), std::nullopt);
    // The expected figures fit reading as 0 to 90 and fixing as 90 to 100, with MB taken as
    // 1,048,576 bytes. For example, 7 MB is 7,340,032 of 16,480,256 bytes, which is 44.5%, and 90
    // × 0.445 truncates to 40.
    EXPECT_EQ(progress.percentFor("STAT: VOBU 16 at 7MB, 1 PGCs"), 40);
    EXPECT_EQ(progress.percentFor("STAT: VOBU 34 at 15MB, 1 PGCs"), 85);
    // Fixing adds a tenth of its own percent to 90: 90 + 47/10 = 94.7, shown as 94.
    EXPECT_EQ(progress.percentFor("STAT: fixing VOBU at 7MB (17/34, 47%)"), 94);
    EXPECT_EQ(progress.percentFor("STAT: fixing VOBU at 14MB (33/34, 94%)"), 99);
    EXPECT_EQ(progress.percentFor("STAT: fixed 34 VOBUs                         "), std::nullopt);
    // Reading never claims more than its share, even past the size it was told.
    EXPECT_EQ(progress.percentFor("STAT: VOBU 99 at 40MB, 1 PGCs"), 90);
    // A size of zero gives no figure for reading lines.
    DvdauthorProgress unknownSize(0);
    EXPECT_EQ(unknownSize.percentFor("STAT: VOBU 16 at 7MB, 1 PGCs"), std::nullopt);
}

TEST(AuthoringProgress, MkisofsTellsWholePercentsDone)
{
    MkisofsProgress progress;
    // The fractional percent is cut, not rounded, so 58.73 gives 58 and 9.81 gives 9.
    EXPECT_EQ(progress.percentFor(" 58.73% done, estimate finish Sun Dec 13 04:42:37 2026"), 58);
    EXPECT_EQ(progress.percentFor("  9.81% done, estimate finish Sun Dec 13 04:42:37 2026"), 9);
    EXPECT_EQ(progress.percentFor("100.00% done, estimate finish Sun Dec 13 04:42:37 2026"), 100);
    EXPECT_EQ(progress.percentFor("8519 extents written (16 MB)"), std::nullopt);
    EXPECT_EQ(progress.percentFor("The pad was 26 for file VIDEO_TS.IFO"), std::nullopt);
}

} // namespace
