#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"

#include "platform/LineRunner.h"
#include "RealConversion.h"

#include <gtest/gtest.h>

namespace {

// "Break" in the middle of a real encode, the same promise for every encoder.
struct BreakCase {
    const char* name;
    std::shared_ptr<const EncoderBackend> (*encoder)();
    ClipSpec clip;
    const char* container;
    AspectChoice aspect;
    // Slow enough that the encoder is still busy long after its first status line.
    Quality quality;
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class BreakConversion : public RealConversion, public ::testing::WithParamInterface<BreakCase> {
protected:
    BreakConversion() : RealConversion(GetParam().encoder()) {}
};

} // namespace

TEST_P(BreakConversion, StopsTheEncoderQuicklyAndLeavesAClosedFileAndNoHandOff)
{
    const BreakCase& c = GetParam();
    const QString source = MakeClip(work.path() + "/long." + c.container, c.clip);
    const QString target = work.path() + "/long-break-target.mpg";
    startConversion(source, target, TvStandard::Pal, c.aspect, "720:576", c.quality);
    ASSERT_TRUE(WaitUntil([this] { return highestGauge > 0; }, 60000));
    ASSERT_TRUE(h.form.conversionRunner().isRunning());

    const qint64 milliseconds = breakAndWait(2000);
    ASSERT_GE(milliseconds, 0) << "the encoder did not stop within 2 seconds";
    EXPECT_LT(milliseconds, 2000);
    EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
    EXPECT_EQ(ProcessesMentioning(target), 0);
    // A stopped encoder is no success: no hand-off.
    EXPECT_FALSE(memoText().contains("Finish with exitcode: 0")) << memoText().right(400).toStdString();
    EXPECT_EQ(modalCloser.closed(), 0);
    // The encoder finished the file on its way out.
    EXPECT_TRUE(BeginsWithMpeg2PackHeader(target));
    QString output;
    EXPECT_EQ(RunProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", target},
                         &output),
              0);
    EXPECT_GT(output.trimmed().toDouble(), 0.0) << output.toStdString();
}

// mencoder encodes no sound here (its AC-3 encoder refuses every channel layout), so its clip
// is silent and large enough to keep it busy.
INSTANTIATE_TEST_SUITE_P(
    BothEncoders, BreakConversion,
    ::testing::Values(
        BreakCase{"ffmpeg",
                  []() -> std::shared_ptr<const EncoderBackend> { return std::make_shared<FfmpegBackend>(); },
                  ClipSpec{.width = 320, .height = 240, .seconds = 60, .audioChannels = 2}, "mkv",
                  AspectChoice::Standard4x3, Quality::VeryHigh},
        BreakCase{"mencoder",
                  []() -> std::shared_ptr<const EncoderBackend> { return std::make_shared<MencoderBackend>(); },
                  ClipSpec{.width = 1920, .height = 1080, .seconds = 12}, "avi", AspectChoice::Wide16x9,
                  Quality::Good}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });
