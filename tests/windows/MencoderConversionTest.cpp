/*
 * Runs the real mencoder backend through the shared conversion fixture and checks what it writes.
 * A plain 4:3 clip must become an MPEG-2 program stream at PAL size and frame rate. An upright
 * phone clip must get a narrowed scale in Edit4 and a padded picture that keeps its shape.
 */
#include "platform/LineRunner.h"
#include "RealConversion.h"

#include <gtest/gtest.h>

namespace {

struct RealMencoder : RealConversion {
    RealMencoder() : RealConversion(std::make_shared<MencoderBackend>()) {}
};

} // namespace

TEST_F(RealMencoder, ConvertsAClipWithoutAudioToAPalProgramStream)
{
    ClipSpec clip{.width = 640, .height = 480, .seconds = 4};
    const QString source = MakeClip(work.path() + "/clip 4x3.avi", clip);
    const QString target = work.path() + "/clip 4x3.mpg";
    // The scale 720:576 is the full PAL frame, so the probed width, height and 25/1 rate below
    // must match it.
    startConversion(source, target, TvStandard::Pal, AspectChoice::Standard4x3, "720:576");
    ASSERT_TRUE(waitForTheEnd());

    expectFinishedWithZero();
    EXPECT_GT(highestGauge, 0);
    EXPECT_TRUE(BeginsWithMpeg2PackHeader(target));
    const StreamFacts video = StreamsByKind(target).value("video");
    EXPECT_EQ(video.value("codec_name"), "mpeg2video");
    EXPECT_EQ(video.value("width"), "720");
    EXPECT_EQ(video.value("height"), "576");
    EXPECT_EQ(video.value("r_frame_rate"), "25/1");
}

TEST_F(RealMencoder, AnUprightPhoneClipStaysUprightAndKeepsItsShape)
{
    const QString source = MakeClip(work.path() + "/phone.mp4", UprightPhoneClip(270));
    const QString target = pickAndConvert(source, AspectChoice::Standard4x3);
    // The window fills Edit4 as soon as the source is picked, before the encode ends, so this
    // check comes before the wait.
    ASSERT_EQ(h.find<QLineEdit>("Edit4")->text(), "296:576");
    ASSERT_TRUE(waitForTheEnd());
    // mencoder turns it the way ffmpeg shows it, and its expand centres the narrow picture.
    expectPictureIn(target, source, "4:3", "296:576:212:0");
}
