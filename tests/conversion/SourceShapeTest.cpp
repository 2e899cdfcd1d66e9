/*
 * Checks how a video's stored pixel counts, pixel aspect text, display aspect text and rotation
 * text become the shape shown on screen. A table of rows goes through ShapeOnScreen, and each
 * result's ratio, displayAspect and rotation are compared with the row. Other tests pin down how
 * QuarterTurnFor maps angle text to a quarter turn, which DVD aspect a turned source selects, and
 * the AppError messages when the stored height is zero.
 */
#include "conversion/ProbeArithmetic.h"
#include "conversion/SourceShape.h"
#include "platform/AppError.h"

#include "QtPrinting.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// MediaInfo 23.04's answers for a video stream, and the shape they make.
struct Answers {
    const char* what;
    int width;
    int height;
    const char* pixelAspect;
    const char* aspect;
    const char* rotation;
    // Expected values are long double so that literals like 1920.0L / 1080 keep full precision
    // until they are narrowed to double for the comparison.
    long double ratio;
    long double displayAspect;
    int turn;
};

// Lets gtest name a failing row by its label rather than printing the struct's bytes.
void PrintTo(const Answers& answers, std::ostream* out)
{
    *out << answers.what;
}

class ShapeRows : public ::testing::TestWithParam<Answers> {};

TEST_P(ShapeRows, ShapeOnScreen)
{
    const Answers a = GetParam();
    const SourceShape shape = ShapeOnScreen(a.width, a.height, a.pixelAspect, a.aspect, a.rotation);
    // EXPECT_DOUBLE_EQ allows about 4 ULPs, so 1.818L narrowed to double must match the parsed
    // aspect text almost exactly.
    EXPECT_DOUBLE_EQ(shape.ratio, static_cast<double>(a.ratio)) << a.what;
    EXPECT_DOUBLE_EQ(shape.displayAspect, static_cast<double>(a.displayAspect)) << a.what;
    EXPECT_EQ(shape.rotation, a.turn) << a.what;
}

constexpr long double kWide = 16.0L / 9;
constexpr long double kStandard = 4.0L / 3;

// With square pixels the ratio is the pixel counts, e.g. 640 / 352 = 1.818..., and the aspect text
// only fills displayAspect. Otherwise both fields follow the aspect text, or width times pixel
// aspect over height when that text is empty: 720 * 0.889 / 480 = 1.3335. A turn of 90 or 270
// inverts both, so 16:9 becomes 0.5625, and -90 is reported as 270.
INSTANTIATE_TEST_SUITE_P(
    LibraryAnswers, ShapeRows,
    ::testing::Values(
        // Square pixels: the pixel counts decide, exactly as before, whatever the aspect text.
        Answers{"HD", 1920, 1080, "1.000", "16:9", "0.000", 1920.0L / 1080, kWide, 0},
        Answers{"640x352", 640, 352, "1.000", "1.818", "", 640.0L / 352, 1.818L, 0},
        Answers{"PAL square", 720, 576, "1.000", "5:4", "", 1.25L, 1.25L, 0},
        Answers{"no pixel aspect", 720, 480, "", "4:3", "", 1.5L, kStandard, 0},
        Answers{"no aspect at all", 320, 240, "", "", "", kStandard, kStandard, 0},
        // Pixels that are not square: the display aspect, as the picture is shown.
        Answers{"NTSC 4:3", 720, 480, "0.889", "4:3", "0.000", kStandard, kStandard, 0},
        Answers{"NTSC 16:9", 720, 480, "1.185", "16:9", "", kWide, kWide, 0},
        Answers{"PAL 4:3", 720, 576, "1.067", "4:3", "", kStandard, kStandard, 0},
        Answers{"PAL 16:9", 720, 576, "1.422", "16:9", "", kWide, kWide, 0},
        Answers{"odd aspect", 720, 576, "0.909", "1.136", "", 1.136L, 1.136L, 0},
        Answers{"HD in 1088 lines", 1920, 1088, "1.007", "16:9", "", kWide, kWide, 0},
        Answers{"pixels without aspect", 720, 480, "0.889", "", "", 720.0L * 0.889L / 480, 720.0L * 0.889L / 480, 0},
        Answers{"fraction text", 720, 576, "1.422", "16/9", "", 1.77778L, 1.77778L, 0},
        // A quarter turn: the upright picture is as wide as the stored one is high.
        Answers{"phone upright", 1920, 1080, "1.000", "16:9", "90.000", 1.0L / (1920.0L / 1080), 1 / kWide, 90},
        Answers{"phone upright, other way", 1920, 1080, "1.000", "16:9", "270.000", 1.0L / (1920.0L / 1080),
                1 / kWide, 270},
        Answers{"turned NTSC 4:3", 720, 480, "0.889", "4:3", "270.000", 1 / kStandard, 1 / kStandard, 270},
        Answers{"turned, no aspect", 640, 360, "1.000", "", "90.000", 1.0L / (640.0L / 360), 1.0L / (640.0L / 360),
                90},
        Answers{"negative angle", 1920, 1080, "1.000", "16:9", "-90.000", 1.0L / (1920.0L / 1080), 1 / kWide, 270},
        // Half turns and odd angles keep the shape.
        Answers{"upside down", 1920, 1080, "1.000", "16:9", "180.000", 1920.0L / 1080, kWide, 180},
        Answers{"odd angle", 1920, 1080, "1.000", "16:9", "45.000", 1920.0L / 1080, kWide, 0},
        Answers{"full turn", 1920, 1080, "1.000", "16:9", "360.000", 1920.0L / 1080, kWide, 0}));

TEST(SourceShape, QuarterTurns)
{
    // "89.9" rounds to 90 but "45.000" gives 0; "-270" and "450" wrap to 90; empty or unreadable
    // text gives 0.
    const QList<QPair<QString, int>> cases = {{"", 0},       {"0.000", 0},     {"90.000", 90},  {"90", 90},
                                              {"89.9", 90},  {"180.000", 180}, {"270.000", 270}, {"-90", 270},
                                              {"-270", 90},  {"450", 90},      {"45.000", 0},   {"abc", 0}};
    for (const auto& [text, turn] : cases)
        EXPECT_EQ(QuarterTurnFor(text), turn) << text.toStdString();
}

TEST(SourceShape, TurnedSourcesSelect4x3)
{
    // Turning a 16:9 source makes its display aspect 9/16 = 0.5625, which is nearer to 4:3 than to
    // 16:9.
    EXPECT_EQ(NearestDvdAspect(ShapeOnScreen(1920, 1080, "1.000", "16:9", "").displayAspect), DvdAspect::Wide16x9);
    EXPECT_EQ(NearestDvdAspect(ShapeOnScreen(1920, 1080, "1.000", "16:9", "90.000").displayAspect),
              DvdAspect::Standard4x3);
}

TEST(SourceShape, HeightZeroFailsAsTheDivision)
{
    // 1920 / 0 fails as a division by zero, while 0 / 0 fails as an invalid operation; each is
    // thrown as an AppError with that text.
    const QList<QPair<int, QString>> cases = {{1920, "Floating point division by zero"},
                                              {0, "Invalid floating point operation"}};
    for (const auto& [width, message] : cases) {
        try {
            ShapeOnScreen(width, 0, "1.000", "16:9", "90.000");
            // Reached only when ShapeOnScreen returns instead of throwing.
            ADD_FAILURE() << "no error for width " << width;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
    // Nothing stored is nothing turned: no new error.
    EXPECT_EQ(ShapeOnScreen(0, 1080, "", "", "90.000").ratio, 0.0);
}

} // namespace
