// A disc of several titles as a living-room player plays it (libdvdnav): from the first title
// through every one in the list's order, across title sets, and then the disc ends.

#include "DiscRunSupport.h"
#include "DvdPlayer.h"
#include "TestClips.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DiscPlayTest, TitlesPlayOneAfterTheOtherAcrossTitleSetsAndTheDiscEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DiscProject project;
    project.settings.fixedVideoKbps = 2000;
    project.settings.twoPass = false;
    // 4:3, 16:9, 4:3, 4:3: three title sets, the last holding two titles.
    const ClipSpec clips[] = {{.seconds = 1.5},
                              {.width = 640, .height = 360, .seconds = 1.5},
                              {.seconds = 1.5, .audioChannels = 2},
                              {.seconds = 2, .audioChannels = 2}};
    for (int i = 0; i < 4; ++i)
        project.titles << ProbedTitle(MakeClip(folder.filePath(QStringLiteral("t%1.mp4").arg(i)), clips[i]));
    const DiscPlan plan = PlanDisc(project);
    ASSERT_EQ(plan.titleSets.size(), 3);

    DiscRunOptions options;
    options.target = folder.filePath(QStringLiteral("DVD"));
    const DiscRunReport report = RunDisc(project, options);
    ASSERT_TRUE(report.result.succeeded) << report.result.error.toStdString();

    DvdPlayer player(options.target);
    ASSERT_TRUE(player.error().isEmpty()) << player.error().toStdString();
    player.runUntilWaiting();
    EXPECT_EQ(player.titlesPlayed(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(player.domain(), DvdPlayer::Domain::Stopped) << DomainName(player.domain()).toStdString();
}
