#include "disc/DiscProjectFile.h"

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DiscProjectFileTest : public ::testing::Test {
protected:
    QString touch(const QString& name)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QString path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(DiscProjectFileTest, ASavedProjectReadsBackTheSame)
{
    DiscProject project;
    project.titles = {{touch("a.mp4"), QStringLiteral("Beach, day 1 <&> \"ü\""), {}},
                      {touch("b c.mkv"), QStringLiteral("Mountains"), {}}};
    DiscSettings& s = project.settings;
    s.name = QStringLiteral("Holiday 2026");
    s.tvStandard = TvStandard::Ntsc;
    s.capacityBytes = 123'456'789;
    s.fixedVideoKbps = 4500;
    s.audioKbps = 224;
    s.quality = Quality::Good;
    s.twoPass = false;
    s.chapterMinutes = 10;
    s.menu = {MenuChoice::Off, QStringLiteral("Our summer \"26\""), QStringLiteral("sunset"), touch("sky.jpg")};

    const QString file = path("disc.tamseldisc");
    ASSERT_EQ(SaveDiscProject(file, project), QString());
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    ASSERT_EQ(read.project->titles.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read.project->titles[i].source, project.titles[i].source);
        EXPECT_EQ(read.project->titles[i].name, project.titles[i].name);
    }
    const DiscSettings& r = read.project->settings;
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.tvStandard, s.tvStandard);
    EXPECT_EQ(r.capacityBytes, s.capacityBytes);
    EXPECT_EQ(r.fixedVideoKbps, s.fixedVideoKbps);
    EXPECT_EQ(r.audioKbps, s.audioKbps);
    EXPECT_EQ(r.quality, s.quality);
    EXPECT_EQ(r.twoPass, s.twoPass);
    EXPECT_EQ(r.chapterMinutes, s.chapterMinutes);
    EXPECT_EQ(r.menu, s.menu);

    // Filling the disc comes back as filling, not as a bitrate.
    project.settings.fixedVideoKbps.reset();
    project.settings.capacityBytes = kDualLayerDvdBytes;
    ASSERT_EQ(SaveDiscProject(file, project), QString());
    const DiscProjectRead again = ReadDiscProject(file);
    ASSERT_TRUE(again.project) << again.error.toStdString();
    EXPECT_TRUE(again.project->settings.fillsDisc());
    EXPECT_EQ(again.project->settings.capacityBytes, kDualLayerDvdBytes);
}

TEST_F(DiscProjectFileTest, SourcesNamedRelativeToTheProjectAreFoundBesideIt)
{
    touch("clip.mp4");
    const QString file = write("rel.tamseldisc", R"({"kind": "tamsel-disc", "format": 1,
        "titles": [{"source": "clip.mp4"}]})");
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    EXPECT_EQ(read.project->titles[0].source, path("clip.mp4"));
    EXPECT_EQ(read.project->titles[0].name, QStringLiteral("clip"));
    EXPECT_TRUE(read.project->settings.fillsDisc());
}

TEST_F(DiscProjectFileTest, BrokenProjectsAreRefusedNamingFileAndCause)
{
    touch("there.mp4");
    struct Case {
        const char* name;
        QByteArray text;
        const char* cause;
    };
    const Case cases[] = {
        {"broken.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "titles": [)", "it is not a disc project ("},
        {"other.tamseldisc", R"({"format": 1, "titles": []})", "it is not a disc project"},
        {"newer.tamseldisc", R"({"kind": "tamsel-disc", "format": 7, "titles": []})",
         "saved by a newer Tamsel (format 7; this one reads up to 2)"},
        {"menu.tamseldisc", R"({"kind": "tamsel-disc", "format": 2, "disc": {"menu": {"show": "maybe"}}, "titles": []})",
         "the menu's \"show\" should be \"automatic\", \"on\" or \"off\""},
        {"menukind.tamseldisc", R"({"kind": "tamsel-disc", "format": 2, "disc": {"menu": "on"}, "titles": []})",
         "the disc's \"menu\" should be an object"},
        {"missing.tamseldisc",
         R"({"kind": "tamsel-disc", "format": 1, "titles": [{"source": "there.mp4"}, {"source": "gone.mp4"}]})",
         "these videos are missing:\ntitle 2: "},
        {"kinds.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "disc": {"audioBitrate": "loud"}, "titles": []})",
         "the disc's \"audioBitrate\" should be a whole number from 32 to 448"},
        {"capacity.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "disc": {"capacity": "blu-ray"}, "titles": []})",
         "\"capacity\" should be"},
        {"nosource.tamseldisc", R"({"kind": "tamsel-disc", "format": 1, "titles": [{"name": "x"}]})",
         "title 1's \"source\" should be the video's path"},
    };
    for (const Case& c : cases) {
        const QString file = write(QString::fromLatin1(c.name), c.text);
        const DiscProjectRead read = ReadDiscProject(file);
        EXPECT_FALSE(read.project) << c.name;
        EXPECT_TRUE(read.error.contains(file)) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.cause))) << c.name << ": " << read.error.toStdString();
        // Reading never changes what it reads.
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), c.text);
    }
    const DiscProjectRead none = ReadDiscProject(path("nothing.tamseldisc"));
    EXPECT_TRUE(none.error.contains(path("nothing.tamseldisc"))) << none.error.toStdString();
}

TEST_F(DiscProjectFileTest, AProjectOfTheFirstFormatGetsTheMenuANewProjectGets)
{
    touch("a.mp4");
    const QString file = write("old.tamseldisc", R"({"kind": "tamsel-disc", "format": 1,
        "disc": {"name": "Old", "tvStandard": "PAL"}, "titles": [{"source": "a.mp4"}, {"source": "a.mp4"}]})");
    const DiscProjectRead read = ReadDiscProject(file);
    ASSERT_TRUE(read.project) << read.error.toStdString();
    EXPECT_EQ(read.project->settings.menu, DiscMenuSettings{});
    EXPECT_TRUE(WantsMenu(read.project->settings.menu, 2));

    // A background named relative to the project is found beside it.
    const QString relative = write("rel.tamseldisc", R"({"kind": "tamsel-disc", "format": 2,
        "disc": {"menu": {"show": "on", "background": "pictures/sky.png"}}, "titles": [{"source": "a.mp4"}]})");
    const DiscProjectRead withMenu = ReadDiscProject(relative);
    ASSERT_TRUE(withMenu.project) << withMenu.error.toStdString();
    EXPECT_EQ(withMenu.project->settings.menu.choice, MenuChoice::On);
    EXPECT_EQ(withMenu.project->settings.menu.background, path("pictures/sky.png"));
}

TEST_F(DiscProjectFileTest, ASaveThatCannotBeWrittenSaysWhy)
{
    DiscProject project;
    project.titles = {{touch("a.mp4"), QStringLiteral("A"), {}}};
    const QString file = path("no/such/folder/disc.tamseldisc");
    const QString error = SaveDiscProject(file, project);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot save the disc project ") + file)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
