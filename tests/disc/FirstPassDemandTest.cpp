// What a title's first pass says it needs, and a filled disc shared by it: hard titles get more
// than easy ones, an easy one no more than it uses, and the disc still lands on its aim.

#include "conversion/FfmpegQualityOptions.h"
#include "disc/DiscLanding.h"
#include "disc/DiscPlan.h"
#include "disc/FirstPassDemand.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr double kPal = 25;

double qcompress()
{
    return FfmpegQcompress(Quality::VeryHigh, EncodePass::Second);
}

// Pictures in closed groups of 15 as a PAL disc encodes them (I, then P B runs in coded order),
// each of the given texture bits at quantizer 5.
FirstPassDemand demandOf(int pictures, int textureBits)
{
    FirstPassDemand demand;
    for (int i = 0; i < pictures; ++i) {
        const int inGroup = i % 15;
        const int type = inGroup == 0 ? 1 : inGroup % 2 == 1 ? 2 : 3;
        const QByteArray line = QStringLiteral("in:%1 out:%1 type:%2 q:590 itex:%3 ptex:%4 mv:400 misc:300 fcode:1 "
                                               "bcode:1 mc-var:0 var:0 icount:0 skipcount:0 hbits:100;\n")
                                    .arg(i)
                                    .arg(type)
                                    .arg(type == 1 ? textureBits * 3 : 0)
                                    .arg(type == 1 ? 0 : textureBits)
                                    .toLatin1();
        EXPECT_TRUE(demand.addLine(line)) << line.constData();
    }
    return demand;
}

DiscProject titlesOf(const QList<int>& seconds, qint64 capacity)
{
    DiscProject project;
    project.settings.capacityBytes = capacity;
    for (const int s : seconds) {
        DiscTitle title;
        title.facts.playTimeMs = s * 1000;
        title.facts.ratio = 4.0 / 3.0;
        title.facts.audioChannels = 2;
        project.titles << title;
    }
    return project;
}

} // namespace

TEST(FirstPassDemandTest, ReadsFfmpegsPassLogAndRefusesWhatIsNotOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        QByteArray text;
        qsizetype pictures; // -1: refused
    };
    const QByteArray picture = "in:0 out:0 type:1 q:598 itex:202421 ptex:0 mv:0 misc:4693 fcode:1 bcode:1 mc-var:0 "
                               "var:457790 icount:1620 skipcount:0 hbits:414;\n";
    const Case cases[] = {
        {"two pictures", picture + picture, 2},
        {"a blank last line", picture + "\n", 1},
        {"nothing", "", -1},
        {"a line of something else", picture + "frame=12 fps=3\n", -1},
        {"a negative quantizer", "in:0 out:0 type:1 q:-5 itex:1 ptex:0 mv:0 misc:0;\n", -1},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        QString why;
        const std::optional<FirstPassDemand> demand = ReadFirstPassDemand(path, &why);
        EXPECT_EQ(demand ? demand->pictures() : -1, c.pictures) << c.name;
        EXPECT_EQ(why.isEmpty(), c.pictures > 0) << c.name << ": " << why.toStdString();
    }
    QString why;
    EXPECT_FALSE(ReadFirstPassDemand(folder.filePath("missing-0.log"), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(FirstPassDemandTest, MoreBitsAtALargerRateFactorUntilTheFinestQuantizer)
{
    const FirstPassDemand demand = demandOf(250, 200'000);
    double previous = 0;
    for (const double factor : {0.02, 0.05, 0.1, 0.2}) {
        const double kbps = demand.kbpsAt(factor, kPal, qcompress());
        EXPECT_GT(kbps, previous) << factor;
        previous = kbps;
    }
    // At the finest quantizer an I- or P-picture takes its texture at quantizer 5 five times
    // over, a B-picture (quantizer 2.5 at best) twice. 250 pictures in groups of 15: 17 I,
    // 117 P, 116 B, over 10 s.
    const double finest = demand.kbpsAt(1e6, kPal, qcompress());
    EXPECT_EQ(finest, demand.kbpsAt(1e9, kPal, qcompress()));
    const double bits = 17 * 600'000.0 * 5 + 117 * 200'000.0 * 5 + 116 * 200'000.0 * 2 + 250 * 700.0;
    EXPECT_NEAR(finest, bits / 10 / 1000, 0.01);
}

TEST(FirstPassDemandTest, AFilledDiscGivesHardTitlesMoreAndEasyOnesWhatTheyUse)
{
    const DiscProject project = titlesOf({60, 60, 60}, 100'000'000);
    const DiscPlan plan = PlanDisc(project);
    DiscLanding landing(project.titles, project.settings, plan.videoKbps);
    landing.setDemand(0, demandOf(1500, 100'000)); // hard
    landing.setDemand(1, demandOf(1500, 60'000));  // middling
    landing.setDemand(2, demandOf(1500, 400));     // nearly still: little to spend bits on

    const int hard = landing.rateForNext(0);
    const int middling = landing.rateForNext(1);
    const int easy = landing.rateForNext(2);
    EXPECT_GT(hard, middling);
    EXPECT_GT(middling, easy);
    EXPECT_LT(easy, plan.videoKbps / 4);
    EXPECT_GT(hard, plan.videoKbps);
    // The easy title is given no more than it takes at the finest quantizer.
    const FirstPassDemand easyDemand = demandOf(1500, 400);
    EXPECT_LE(easy, easyDemand.kbpsAt(1e9, kPal, qcompress()));
    EXPECT_NEAR(double(landing.projectedImageBytes()), double(landing.aimBytes()), 0.002 * 100'000'000);

    // The first one started and came out as aimed: the others keep their shares.
    landing.setRunning(0, hard);
    landing.setFinished(0, landing.predictedBytes(0, hard));
    EXPECT_NEAR(landing.rateForNext(1), middling, 2);
}

TEST(FirstPassDemandTest, WithoutEveryWaitingTitlesDemandTheyShareOneBitrate)
{
    const DiscProject project = titlesOf({60, 60}, 120'000'000);
    const DiscPlan plan = PlanDisc(project);
    DiscLanding landing(project.titles, project.settings, plan.videoKbps);
    landing.setDemand(0, demandOf(1500, 100'000));
    EXPECT_NEAR(landing.rateForNext(0), plan.videoKbps, 2);
    EXPECT_EQ(landing.rateForNext(0), landing.rateForNext(1));
}

// A title 10 % over its share is encoded again only when that would take bits from a title to
// come: one whose pictures are at the finest quantizer already loses nothing to it.
TEST(FirstPassDemandTest, AnOvershootIsKeptWhenTheTitlesToComeLoseNothingByIt)
{
    const DiscProject project = titlesOf({60, 60}, 100'000'000);
    const DiscPlan plan = PlanDisc(project);
    for (const bool secondIsStill : {true, false}) {
        SCOPED_TRACE(secondIsStill);
        DiscLanding landing(project.titles, project.settings, plan.videoKbps);
        landing.setDemand(0, demandOf(1500, 100'000));
        landing.setDemand(1, demandOf(1500, secondIsStill ? 400 : 100'000));
        const int rate = landing.rateForNext(0);
        landing.setRunning(0, rate);
        const qint64 share = landing.predictedBytes(0, rate);
        EXPECT_EQ(landing.correction(0, rate, share * 110 / 100, 0, 0).has_value(), !secondIsStill);
    }
}
