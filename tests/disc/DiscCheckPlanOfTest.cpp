// What the check of a made disc compares it with, from the run's plan and menus.

#include "disc/DiscCheckPlanOf.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(DiscCheckPlanOfTest, EachTitleWithItsDiscNumberLengthLanguagesAndButton)
{
    DiscProject project;
    for (const char* name : {"first", "second", "third"})
        project.titles << DiscTitle{QStringLiteral("/videos/%1.mkv").arg(QLatin1String(name)), QLatin1String(name), {}};
    DiscPlan plan;
    // Titles 1 and 3 share a set with English and German sound and French subtitles; title 2
    // stands alone with sound of no known language.
    TitleSetPlan shared;
    shared.titles = {0, 2};
    shared.tracks.audio = {AudioSlot{QStringLiteral("en"), 2}, AudioSlot{QStringLiteral("de"), 2}};
    shared.tracks.subtitles = {QStringLiteral("fr")};
    TitleSetPlan alone;
    alone.titles = {1};
    alone.tracks.audio = {AudioSlot{QString(), 2}};
    plan.titleSets = {shared, alone};

    AuthoredMenus menus;
    menus.titleButtons = {{1, 1}, {1, 2}, {2, 1}};
    menus.playAllButton = {1, 3};
    const DiscCheckPlan checked = DiscCheckPlanOf(project, plan, {2000, 3500, 61'250}, &menus);
    ASSERT_EQ(checked.titles.size(), 3);
    // dvdauthor numbers the titles set by set: 1 and 3 first.
    EXPECT_EQ(checked.titles[0].title, 1);
    EXPECT_EQ(checked.titles[1].title, 3);
    EXPECT_EQ(checked.titles[2].title, 2);
    EXPECT_EQ(checked.titles[2].label, "third");
    EXPECT_DOUBLE_EQ(checked.titles[2].seconds, 61.25);
    EXPECT_EQ(checked.titles[0].audio, QStringList({"en", "de"}));
    EXPECT_EQ(checked.titles[0].subtitles, QStringList{"fr"});
    EXPECT_TRUE(checked.titles[1].audio.isEmpty()) << "a track of no known language is not asked for";
    EXPECT_EQ(checked.titles[2].page, 2);
    EXPECT_EQ(checked.titles[2].button, 1);
    EXPECT_EQ(checked.playAllPage, 1);
    EXPECT_EQ(checked.playAllButton, 3);

    const DiscCheckPlan plain = DiscCheckPlanOf(project, plan, {2000, 3500, 61'250}, nullptr);
    EXPECT_EQ(plain.titles[0].page, 0) << "no menu, no buttons";
    EXPECT_EQ(plain.playAllPage, 0);
}
