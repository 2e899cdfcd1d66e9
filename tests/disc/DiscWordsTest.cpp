// What the window and the command line say of a disc, from one place.

#include "disc/DiscWords.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

// The rows fix decimal units and a precision that narrows as the number grows. For example,
// 4'700'372'992 bytes is 4.70 GB (10^9 bytes per GB, not 2^30), 2'400'000 is 2.4 MB, and
// 850'400'000 loses its decimals as 850 MB.
TEST(DiscWordsTest, SizesSoundAndTimeLeftAreToldOneWay)
{
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0.0 MB"}, {2'400'000, "2.4 MB"}, {850'400'000, "850 MB"}, {4'700'372'992, "4.70 GB"},
                 {12'500'000'000, "12.5 GB"}};
    for (const auto& row : sizes)
        EXPECT_EQ(SizeText(row.bytes), QString::fromLatin1(row.text)) << row.bytes;

    // Counts with a name of their own get that name. Any other count, such as 4, falls back to "N
    // channels". Zero is the silent track a title without sound gets.
    const struct {
        int channels;
        const char* text;
    } layouts[] = {{0, "no sound (a silent track)"}, {1, "mono"}, {2, "stereo"}, {6, "5.1"}, {4, "4 channels"}};
    for (const auto& row : layouts)
        EXPECT_EQ(SoundLayoutText(row.channels), QString::fromLatin1(row.text)) << row.channels;

    // TimeLeftText takes milliseconds. From an hour up it gives hours and minutes, so 65 minutes
    // reads "1 h 5 min".
    EXPECT_EQ(TimeLeftText(40'000), "About 40 s left");
    EXPECT_EQ(TimeLeftText(12 * 60'000), "About 12 min left");
    EXPECT_EQ(TimeLeftText(65 * 60'000), "About 1 h 5 min left");
}

TEST(DiscWordsTest, TheQuestionsAreThePlansWarningsTheImageAndTheRoomOnTheDisk)
{
    DiscProject project;
    project.settings.name = QStringLiteral("Holiday");
    project.titles << DiscTitle{QStringLiteral("/videos/a.mp4"), QStringLiteral("a"), {}};
    DiscPlan plan;
    plan.predictedBytes = 4'000'000'000;
    plan.capacityBytes = 4'700'372'992;
    plan.videoKbps = 1500;
    plan.warnings << QStringLiteral("The video bitrate is 1500 kbit/s.");

    DiscTargetCheck roomy;
    roomy.freeBytes = 20'000'000'000;
    roomy.makesImage = true;
    const DiscPlanWords plain = DescribeDiscPlan(project, plan, roomy);
    // A plan warning becomes a yes/no question with "Make the disc anyway?" added. A title whose
    // facts are left default is described as 00:00:00, 4:3 and silent.
    EXPECT_EQ(plain.questions, QStringList{"The video bitrate is 1500 kbit/s.\nMake the disc anyway?"});
    EXPECT_FALSE(plain.replacesImage);
    EXPECT_TRUE(plain.lines.contains("Title 1: a (00:00:00, 4:3, no sound (a silent track)), about 0.0 MB, title set 0"))
        << plain.lines.join('\n').toStdString();

    DiscTargetCheck cramped = roomy;
    cramped.freeBytes = 9'000'000'000; // two copies of the titles fit, the image does not
    cramped.imageQuestion = QStringLiteral("Replace the image?");
    const DiscPlanWords tight = DescribeDiscPlan(project, plan, cramped);
    // The three questions are the warning, the room on the disk, and the image question, in that
    // order. The 12.0 GB needed is three times the 4.0 GB predicted, against 9.00 GB free.
    ASSERT_EQ(tight.questions.size(), 3) << tight.questions.join('\n').toStdString();
    EXPECT_TRUE(tight.questions[1].startsWith("The target's disk has 9.00 GB free, but making the disc takes about "
                                              "12.0 GB there at its fullest (the encoded titles, the DVD and its "
                                              "image)."))
        << tight.questions[1].toStdString();
    EXPECT_EQ(tight.questions[2], "Replace the image?");
    EXPECT_TRUE(tight.replacesImage);

    // Without an image, two copies take 8.0 GB, which fits in 9.00 GB. Only the plan's warning is
    // still asked.
    cramped.makesImage = false; // a DVD folder alone needs two copies
    cramped.imageQuestion.clear();
    EXPECT_EQ(DescribeDiscPlan(project, plan, cramped).questions.size(), 1);
}
