// The menu's video made by the real tools: a title's picture taken by ffmpeg, a page turned into
// a still MPEG-2 with silent AC-3, spumux muxing its buttons in, and the result read back by
// ffprobe and spuunmux: the streams a player needs and button colours it can show.

#include "MenuTestDisc.h"
#include "TestFiles.h"
#include "menu/MenuVideoCommands.h"
#include "menu/MenuPageFiles.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Three titles, which fit on one page in the PAL case below.
MenuLayout threeTitles(TvStandard standard, DvdAspect aspect)
{
    return LayOutMenu({{"Beach", "Snow day", "Zoo"}, standard, aspect});
}

int count(const QString& text, const QString& part)
{
    return int(text.count(part));
}

} // namespace

TEST(MenuVideoToolsTest, ATitlesPictureKeepsItsShapeOnSquarePixels)
{
    // Each case writes the same two paths in the temporary folder, and the grab's -y lets ffmpeg
    // overwrite them.
    QTemporaryDir work;
    struct Case {
        ClipSpec clip;
        QSize picture;
    };
    ClipSpec square;
    square.seconds = 3;
    ClipSpec wide = square; // 320x240 pixels shown 16:9
    wide.displayAspect = "16:9";
    // 320x240 on square pixels is 4:3, so 216 high is 288 wide; shown at 16:9 it is 216 × 16 / 9 =
    // 384 wide.
    for (const Case& c : {Case{square, QSize(288, 216)}, Case{wide, QSize(384, 216)}}) {
        const QString clip = MakeClip(work.filePath("clip.mkv"), c.clip);
        const QString picture = work.filePath("picture.png");
        // 3000 ms of clip, so the picture is taken 0.3 s in.
        const ToolCommand grab = MenuThumbnailCommand(clip, 3000, picture);
        QString output;
        ASSERT_EQ(RunProgram(grab.program, grab.arguments, &output), 0) << output.toStdString();
        EXPECT_EQ(QImage(picture).size(), c.picture);
    }
}

TEST(MenuVideoToolsTest, AThreeTitlePageBecomesAMenuVideoWithSoundAndButtons)
{
    QTemporaryDir work;
    const MenuLayout layout = threeTitles(TvStandard::Pal, DvdAspect::Standard4x3);
    MenuPageContent content;
    content.discTitle = "Summer";
    const WrittenMenu menu = WriteMenuPageFiles(layout, content, MenuAudio{}, work.path());
    ASSERT_FALSE(menu.failed()) << menu.error.toStdString();
    ASSERT_EQ(menu.pages.size(), 1);
    const MenuPageFiles& page = menu.pages[0];
    EXPECT_EQ(QImage(page.image).size(), QSize(720, 576));
    // A 4:3 page needs two steps: the still video, then one spumux pass.
    EXPECT_EQ(page.steps.size(), 2);
    QString output;
    // The steps run in order, each one taking what the step before it wrote.
    ASSERT_TRUE(RunMenuPageSteps(menu, &output)) << output.toStdString();

    const QMap<QString, StreamFacts> streams = StreamsByKind(page.video);
    EXPECT_EQ(streams["video"]["codec_name"], "mpeg2video");
    EXPECT_EQ(streams["video"]["width"], "720");
    EXPECT_EQ(streams["video"]["height"], "576");
    EXPECT_EQ(streams["video"]["display_aspect_ratio"], "4:3");
    EXPECT_EQ(streams["audio"]["codec_name"], "ac3");
    EXPECT_EQ(streams["audio"]["sample_rate"], "48000");
    EXPECT_EQ(streams["audio"]["channels"], "2");
    // 192000 b/s is the 192k in the video command's arguments.
    EXPECT_EQ(streams["audio"]["bit_rate"], "192000");
    EXPECT_EQ(streams["subtitle"]["codec_name"], "dvd_subtitle");

    // spuunmux gives the buttons back as spumux stored them, and their layers with the colours.
    const QString back = work.filePath("back");
    ASSERT_TRUE(QDir().mkpath(back));
    // spuunmux writes sub.xml and the layer pictures into back; -F PAL sets the standard it
    // decodes in.
    ASSERT_EQ(RunProgram("spuunmux", {"-F", "PAL", "-o", back + "/sub", page.video}, &output), 0) << output.toStdString();
    const QString xml = QString::fromUtf8(ReadFile(back + "/sub.xml"));
    ASSERT_FALSE(xml.isEmpty()) << FolderEntries(back).join(' ').toStdString() << output.toStdString();
    for (const MenuButton& button : layout.pages[0].buttons)
        EXPECT_TRUE(xml.contains(QStringLiteral("name=\"%1\"").arg(button.name))) << xml.toStdString();
    // Captures which layer an attribute names and the picture's file; only the file name is kept
    // and looked up in back.
    const QRegularExpression layer(QStringLiteral("(highlight|select)=\"([^\"]+)\""));
    int layers = 0;
    for (auto it = layer.globalMatch(xml); it.hasNext(); ++layers) {
        const QRegularExpressionMatch match = it.next();
        const QString file = QDir(back).absoluteFilePath(QFileInfo(match.captured(2)).fileName());
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        // Opaque colours of clearly different brightness: the band and its edges.
        QSet<int> grey;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255)
                    grey.insert(qGray(pixel));
            }
        }
        ASSERT_GE(grey.size(), 2) << match.captured(1).toStdString();
        EXPECT_GE(*std::max_element(grey.begin(), grey.end()) - *std::min_element(grey.begin(), grey.end()), 100)
            << match.captured(1).toStdString();
    }
    // Exactly one highlight and one select layer for a 4:3 page.
    EXPECT_EQ(layers, 2) << xml.toStdString();
}

TEST(MenuVideoToolsTest, AWidescreenNtscPageCarriesTheWidescreenAndLetterboxStreams)
{
    QTemporaryDir work;
    const MenuLayout layout = threeTitles(TvStandard::Ntsc, DvdAspect::Wide16x9);
    const WrittenMenu menu = WriteMenuPageFiles(layout, MenuPageContent{}, MenuAudio{}, work.path());
    ASSERT_FALSE(menu.failed()) << menu.error.toStdString();
    const MenuPageFiles& page = menu.pages[0];
    // 16:9 needs highlight and select for both the widescreen and the letterbox stream: four
    // layers, two XML files and three steps.
    EXPECT_EQ(page.layers.size(), 4);
    EXPECT_EQ(page.spumuxXml.size(), 2);
    ASSERT_EQ(page.steps.size(), 3);
    // Argument 3 is the value after -s: stream 0, then stream 1.
    EXPECT_EQ(page.steps[1].command.arguments[3], "0");
    EXPECT_EQ(page.steps[2].command.arguments[3], "1");
    // The second spumux reads the video that the first wrote.
    EXPECT_EQ(page.steps[2].standardInput, page.steps[1].standardOutput);
    QString output;
    ASSERT_TRUE(RunMenuPageSteps(menu, &output)) << output.toStdString();
    const QString facts = MediaFacts(page.video);
    // Two subpicture streams, one for each shape, and a single AC-3 stream.
    EXPECT_EQ(count(facts, "codec_name=\"dvd_subtitle\""), 2) << facts.toStdString();
    EXPECT_EQ(count(facts, "codec_name=\"ac3\""), 1);
    EXPECT_TRUE(facts.contains("height=480"));
    EXPECT_TRUE(facts.contains("r_frame_rate=\"30000/1001\""));
    EXPECT_TRUE(facts.contains("display_aspect_ratio=\"16:9\""));
}
