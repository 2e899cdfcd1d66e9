// The menu's commands as argument lists: where a title's picture is taken, the still menu
// video in the disc's frame with silent AC-3 in the titles' format, spumux with its stream.

#include "menu/MenuVideoCommands.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(MenuVideoCommandsTest, ATitlesPictureIsTakenATenthIntoIt)
{
    // ThumbnailSeconds takes milliseconds and returns a tenth of them in seconds, so 95'000 ms
    // gives the "9.500" below, printed with three decimals.
    EXPECT_DOUBLE_EQ(ThumbnailSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(ThumbnailSeconds(5000), 0.5);
    EXPECT_DOUBLE_EQ(ThumbnailSeconds(3'600'000), 360.0);
    const ToolCommand grab = MenuThumbnailCommand("/videos/beach.mp4", 95'000, "/work/title-1.png");
    EXPECT_EQ(grab.program, "ffmpeg");
    // The frame is scaled to 216 high, with the width taken from the display aspect and rounded
    // down to an even number; setsar=1 makes the pixels square, so a 4:3 clip gives 288x216.
    EXPECT_EQ(grab.arguments,
              QStringList({"-nostdin", "-hide_banner", "-v", "error", "-y", "-ss", "9.500", "-i", "/videos/beach.mp4",
                           "-map", "0:V:0", "-frames:v", "1", "-vf", "scale=w=trunc(dar*216/2)*2:h=216,setsar=1",
                           "-update", "1", "/work/title-1.png"}));
    // The rendered line quotes only the file paths.
    EXPECT_EQ(grab.rendered, "ffmpeg -nostdin -hide_banner -v error -y -ss 9.500 -i \"/videos/beach.mp4\" -map 0:V:0 "
                             "-frames:v 1 -vf scale=w=trunc(dar*216/2)*2:h=216,setsar=1 -update 1 \"/work/title-1.png\"");
    // Names that ffmpeg would read as an option or a protocol stay file names.
    const ToolCommand odd = MenuThumbnailCommand("-rf.mp4", 1000, "http:x.png", 120, "/opt/ffmpeg");
    EXPECT_EQ(odd.program, "/opt/ffmpeg");
    EXPECT_EQ(odd.arguments[odd.arguments.indexOf("-i") + 1], "file:-rf.mp4");
    EXPECT_EQ(odd.arguments.constLast(), "file:http:x.png");
    EXPECT_TRUE(odd.arguments.contains("scale=w=trunc(dar*120/2)*2:h=120,setsar=1"));
}

TEST(MenuVideoCommandsTest, TheMenuVideoHasTheDiscsFrameAndSilentSound)
{
    const ToolCommand pal =
        MenuVideoCommand("/work/menu-1.png", TvStandard::Pal, DvdAspect::Standard4x3, MenuAudio{}, "/work/menu-1-still.mpg");
    EXPECT_EQ(pal.arguments,
              QStringList({"-nostdin", "-hide_banner", "-y", "-loop", "1", "-framerate", "25", "-i", "/work/menu-1.png",
                           "-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-map", "0:v:0", "-map", "1:a:0", "-t", "1",
                           "-vf", "scale=720:576", "-r", "25", "-pix_fmt", "yuv420p", "-c:v", "mpeg2video", "-g", "15",
                           "-b:v", "6000k", "-maxrate", "8000k", "-bufsize", "1835k", "-aspect", "4:3", "-c:a", "ac3",
                           "-ar", "48000", "-ac", "2", "-b:a", "192k", "-f", "dvd", "-muxrate", "10080k", "-packetsize",
                           "2048", "/work/menu-1-still.mpg"}));

    const ToolCommand ntsc =
        MenuVideoCommand("menu.png", TvStandard::Ntsc, DvdAspect::Wide16x9, MenuAudio{6, 448}, "menu.mpg");
    const QStringList& a = ntsc.arguments;
    const auto after = [&](const QString& option) { return a.value(a.indexOf(option) + 1); };
    EXPECT_EQ(after("-framerate"), "30000/1001");
    EXPECT_EQ(after("-r"), "30000/1001");
    EXPECT_EQ(after("-g"), "18");
    EXPECT_EQ(after("-vf"), "scale=720:480");
    EXPECT_EQ(after("-aspect"), "16:9");
    EXPECT_EQ(after("-ac"), "6");
    EXPECT_EQ(after("-b:a"), "448k");
    EXPECT_TRUE(a.contains("anullsrc=r=48000:cl=5.1"));
    // Five places after -loop is the input after "-loop 1 -framerate X -i"; these relative names
    // get file:, while the absolute ones above do not.
    EXPECT_EQ(a[a.indexOf("-loop") + 5], "file:menu.png");
    EXPECT_EQ(a.constLast(), "file:menu.mpg");
}

TEST(MenuVideoCommandsTest, SpumuxReadsTheVideoOnItsInputAndWritesItsOutput)
{
    // The stream number is 0 for the full shape and 1 for letterbox; "--" ends the options, so
    // "-odd.xml" stays a file name, and the video goes through standard input and output.
    const MenuStep wide = SpumuxStep("/work/menu-1-spumux.xml", SubpictureShape::Full, "/work/still.mpg", "/work/s0.mpg");
    EXPECT_EQ(wide.command.program, "spumux");
    EXPECT_EQ(wide.command.arguments, QStringList({"-m", "dvd", "-s", "0", "--", "/work/menu-1-spumux.xml"}));
    EXPECT_EQ(wide.standardInput, "/work/still.mpg");
    EXPECT_EQ(wide.standardOutput, "/work/s0.mpg");
    const MenuStep letterbox = SpumuxStep("-odd.xml", SubpictureShape::Letterbox, "in.mpg", "out.mpg", "/opt/spumux");
    EXPECT_EQ(letterbox.command.program, "/opt/spumux");
    EXPECT_EQ(letterbox.command.arguments, QStringList({"-m", "dvd", "-s", "1", "--", "-odd.xml"}));
    // The rendered line names spumux even when program is a path, and quotes the XML file.
    EXPECT_EQ(letterbox.command.rendered, "spumux -m dvd -s 1 -- \"-odd.xml\"");
}
