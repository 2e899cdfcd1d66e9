// What a title's first pass says it needs: read from ffmpeg's pass log, the bitrate it takes at
// a rate factor.

#include "MadeUpDemand.h"

#include "disc/FirstPassDemand.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    const FirstPassDemand demand = MadeUpDemand(250, 200'000);
    double previous = 0;
    for (const double factor : {0.02, 0.05, 0.1, 0.2}) {
        const double kbps = demand.kbpsAt(factor, kMadeUpFramesPerSecond, MadeUpQcompress());
        EXPECT_GT(kbps, previous) << factor;
        previous = kbps;
    }
    // At the finest quantizer an I- or P-picture takes its texture at quantizer 5 five times
    // over, a B-picture (quantizer 2.5 at best) twice. 250 pictures in groups of 15: 17 I,
    // 117 P, 116 B, over 10 s.
    const double finest = demand.kbpsAt(1e6, kMadeUpFramesPerSecond, MadeUpQcompress());
    EXPECT_EQ(finest, demand.kbpsAt(1e9, kMadeUpFramesPerSecond, MadeUpQcompress()));
    const double bits = 17 * 600'000.0 * 5 + 117 * 200'000.0 * 5 + 116 * 200'000.0 * 2 + 250 * 700.0;
    EXPECT_NEAR(finest, bits / 10 / 1000, 0.01);
}
