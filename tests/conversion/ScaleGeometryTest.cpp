/*
 * Checks the "width:height" scale text produced for a source's width-to-height ratio under each TV
 * standard and DVD aspect choice. Each table row gives the four expected texts, and one
 * parameterised test computes the ratio once and asks ScaleTextFor for every cell. The other tests
 * pin the extended-precision constants and show that odd heights are raised to even, even below
 * zero. They also show that a zero ratio raises AppError for the fixed aspects, while Auto returns
 * the text it was given.
 */
#include "conversion/ScaleGeometry.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

namespace {

// One table row: the source's pixel size and the expected scale text for PAL 4:3, PAL 16:9, NTSC
// 4:3 and NTSC 16:9, in the order FourCells checks them.
struct Source {
    int width;
    int height;
    const char* pal4x3;
    const char* pal16x9;
    const char* ntsc4x3;
    const char* ntsc16x9;
};

class GeometryTable : public ::testing::TestWithParam<Source> {};

TEST_P(GeometryTable, FourCells)
{
    const Source s = GetParam();
    // The division runs in long double and is rounded to double only once. Rows such as 17323 x
    // 10000 sit close to the point where clamping gives way to narrowing, so the exact ratio
    // passed matters.
    const double ratio = static_cast<double>(static_cast<long double>(s.width) / s.height);
    // The fixed aspect choices are given "unused" as the fallback, and no expected text contains
    // it, so each cell must be computed rather than handed back.
    const QString unused = QStringLiteral("unused");
    EXPECT_EQ(ScaleTextFor(ratio, TvStandard::Pal, AspectChoice::Standard4x3, unused), QLatin1String(s.pal4x3));
    EXPECT_EQ(ScaleTextFor(ratio, TvStandard::Pal, AspectChoice::Wide16x9, unused), QLatin1String(s.pal16x9));
    EXPECT_EQ(ScaleTextFor(ratio, TvStandard::Ntsc, AspectChoice::Standard4x3, unused), QLatin1String(s.ntsc4x3));
    EXPECT_EQ(ScaleTextFor(ratio, TvStandard::Ntsc, AspectChoice::Wide16x9, unused), QLatin1String(s.ntsc16x9));
}

// Heights up to 5 % above the frame are clamped: 590 and 578 to 576, 492 and 482 to 480.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, GeometryTable,
                         ::testing::Values(Source{1920, 1080, "720:444", "720:576", "720:370", "720:480"},
                                           Source{640, 352, "720:434", "720:576", "720:360", "720:480"},
                                           Source{1920, 816, "720:336", "720:446", "720:278", "720:372"},
                                           Source{720, 480, "720:526", "592:576", "720:438", "592:480"},
                                           Source{640, 480, "720:576", "526:576", "720:480", "526:480"}));

// Heights further above the frame narrow the width instead: 720 x 576 / 700 (3:2 under PAL
// 16:9) is 592.6, rounded to the even 592.
INSTANTIATE_TEST_SUITE_P(NarrowPictures, GeometryTable,
                         ::testing::Values(Source{1080, 1920, "296:576", "222:576", "296:480", "222:480"},
                                           Source{720, 1280, "296:576", "222:576", "296:480", "222:480"},
                                           Source{480, 480, "526:576", "396:576", "526:480", "396:480"},
                                           Source{720, 576, "658:576", "494:576", "658:480", "494:480"},
                                           Source{1600, 1000, "720:492", "632:576", "720:410", "632:480"},
                                           // PAL 16:9 gives 604 (clamped) and 606 (narrowed);
                                           // NTSC 16:9 gives 504 (clamped) and 506 (narrowed).
                                           Source{1738, 1000, "720:454", "720:576", "720:378", "720:480"},
                                           Source{17323, 10000, "720:456", "684:576", "720:378", "684:480"}));

TEST(ScaleGeometry, ExtendedConstants)
{
    // Both NTSC widths are compared exactly with long double expressions, so the constants must
    // come from this same arithmetic in long double.
    EXPECT_EQ(kNtsc4x3Width, 720.0L * 4320 / 4739);
    EXPECT_EQ(kNtsc16x9Width, kNtsc4x3Width * 1.333L);
    // The PAL factors are the extended values of the decimals, not the nearest doubles.
    EXPECT_NE(kPal4x3Factor, static_cast<long double>(1.094));
    // Comparing with the double literal widened to long double fails if a factor was stored as the
    // nearest double.
    EXPECT_NE(kPal16x9Factor, static_cast<long double>(1.458));
}

TEST(ScaleGeometry, OddHeightsAreRaisedEvenWhenNegative)
{
    // 720 / -157.536 × 1.094 is -5.000: odd, raised to -4; nothing bounds a height from below.
    EXPECT_EQ(ScaleHeight(-157.536, TvStandard::Pal, AspectChoice::Standard4x3), -4);
    // 1920 x 816 under PAL 16:9 gives 446, even and below the bound: kept.
    EXPECT_EQ(ScaleHeight(1920.0 / 816, TvStandard::Pal, AspectChoice::Wide16x9), 446);
}

TEST(ScaleGeometry, NoSourceYetIsADivisionByZero)
{
    // All four fixed combinations must throw; ADD_FAILURE names the standard and aspect pair that
    // returned a text instead.
    for (TvStandard standard : {TvStandard::Pal, TvStandard::Ntsc})
        for (AspectChoice aspect : {AspectChoice::Standard4x3, AspectChoice::Wide16x9}) {
            try {
                ScaleTextFor(0.0, standard, aspect, QStringLiteral("720:576"));
                ADD_FAILURE() << "no error for " << int(standard) << "/" << int(aspect);
            } catch (const AppError& error) {
                // The exact message text is part of the contract, not only the exception type.
                EXPECT_EQ(error.message(), QStringLiteral("Floating point division by zero"));
            }
        }
    // With Auto the given text comes back unchanged even at ratio 0, so that path never divides.
    EXPECT_EQ(ScaleTextFor(0.0, TvStandard::Ntsc, AspectChoice::Auto, QStringLiteral("704:396")), QStringLiteral("704:396"));
}

} // namespace
