// The main window with ffmpeg weighs a picked source by samples in the background: the memo's
// forecast comes from them, the window answers while they run, and the conversion's question
// uses them; a new pick or closing the window ends them.

#include "MainWindowHarness.h"
#include "TestClips.h"

#include "conversion/FfmpegBackend.h"
#include "conversion/PlayTime.h"
#include "conversion/SizeForecast.h"
#include "conversion/SizeSamplingStep.h"
#include "platform/LineRunner.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kSampling = QStringLiteral("Sampling the source for the size forecast...");

class SizeSamplingWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(work.isValid()); }

    QString memoText() { return h.find<QPlainTextEdit>("Memo1")->toPlainText(); }
    QStringList memoLines() { return memoText().split('\n'); }

    void pick(const QString& source)
    {
        h.dialogs.filesToOpen << source;
        QTest::mouseClick(h.find<QPushButton>("Button1"), Qt::LeftButton);
    }

    // Twenty seconds of a small, soft picture with sound: easy footage, far below 8000 kbit/s.
    QString easyClip(const char* name)
    {
        ClipSpec clip{.width = 320, .height = 240, .seconds = 20, .audioChannels = 2};
        return MakeClip(work.filePath(name), clip);
    }

    QTemporaryDir work;
    MainWindowHarness h{std::make_shared<FfmpegBackend>()};
};

TEST_F(SizeSamplingWindow, TheMemoSaysTheSampledSizeAndTheWindowAnswersMeanwhile)
{
    const QString source = easyClip("easy.mkv");
    h.form.show();
    pick(source);
    ASSERT_TRUE(h.dialogs.shown.isEmpty()) << h.dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(memoLines().last(), kSampling);
    EXPECT_EQ(h.find<QComboBox>("vbitrate")->currentText(), "8000");

    // While the samples run (seconds of encoding), the event loop turns: a 20 ms timer ticks on,
    // if not every 20 ms on a machine as busy as a shared build leaves it. Samples waited for on
    // the window's thread would let it tick about once per sample.
    QElapsedTimer clock;
    qint64 longestGap = 0;
    qint64 last = 0;
    qint64 samplingMs = 0;
    int samplingTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Only while the samples run: the memo's own lines at their end cost what a probe's do.
        if (h.form.sizeSampling() != nullptr) {
            longestGap = std::max(longestGap, clock.elapsed() - last);
            samplingMs += clock.elapsed() - last;
            ++samplingTicks;
        }
        last = clock.elapsed();
    });
    clock.start();
    ticker.start(20);
    ASSERT_TRUE(WaitUntil([&] { return h.form.sizeSampling() != nullptr; }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return memoText().contains("\nPredicted size: "); }, 120000)) << memoText().toStdString();
    ticker.stop();
    EXPECT_LT(longestGap, 1500);
    EXPECT_GT(samplingMs, 200);
    EXPECT_GE(samplingTicks * 1000, 10 * samplingMs) << samplingTicks << " ticks in " << samplingMs << " ms";
    EXPECT_EQ(h.form.sizeSampling(), nullptr);

    // The forecast's two lines, after the line that said the samples run. The easy clip stops far
    // below the bitrate, so the size is well under what the bitrate alone says.
    const QStringList lines = memoLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 3], kSampling);
    const QRegularExpressionMatch shown =
        QRegularExpression("^Predicted size: (\\d+) MB \\(0% of a single-layer DVD\\)$").match(lines[lines.size() - 2]);
    ASSERT_TRUE(shown.hasMatch()) << memoText().toStdString();
    // Footage this easy fits at any bitrate the DVD allows beside its sound.
    const int audioKbps = h.find<QComboBox>("ComboBox3")->currentText().toInt();
    EXPECT_EQ(lines.last(), QStringLiteral("Fits a single-layer DVD up to video bitrate %1").arg(9800 - audioKbps));
    const SizeForecast plain = ForecastSize(ReadPlayTime(source), 8000, audioKbps, TvStandard::Pal);
    EXPECT_LT(shown.captured(1).toDouble() * 1e6, 0.85 * double(plain.imageBytes)) << memoText().toStdString();

    // "Start convert" with the same settings says the same line.
    const QString sampledLine = lines[lines.size() - 2];
    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.shown.isEmpty()) << h.dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(memoText().endsWith("\n" + sampledLine)) << memoText().toStdString();
    EXPECT_TRUE(h.form.conversionRunner().isRunning());
    h.form.conversionRunner().stop();

    // Another bitrate was not weighed: the bitrate alone speaks for it.
    h.find<QComboBox>("vbitrate")->setEditText("9000");
    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    const SizeForecast at9000 = ForecastSize(ReadPlayTime(source), 9000, audioKbps, TvStandard::Pal);
    EXPECT_TRUE(memoText().endsWith("\n" + at9000.sizeLine())) << memoText().toStdString();
    h.form.conversionRunner().stop();
}

TEST_F(SizeSamplingWindow, ANewPickOrClosingTheWindowEndsTheSamples)
{
    const QString first = easyClip("first.mkv");
    const QString second = easyClip("second.mkv");
    h.form.show();
    pick(first);
    ASSERT_TRUE(WaitUntil([&] { return ProcessesMentioning(first) > 0; }, 10000));
    // The pick of another source ends the samples of the first; the second's begin.
    pick(second);
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(first) == 0; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return ProcessesMentioning(second) > 0; }, 10000));

    h.form.close();
    EXPECT_EQ(h.form.sizeSampling(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(second) == 0; }, 10000));
    // Nothing more comes to the memo.
    const QString closed = memoText();
    EXPECT_FALSE(WaitUntil([&] { return memoText() != closed; }, 1000));
    EXPECT_TRUE(closed.endsWith(kSampling)) << closed.toStdString();
}

TEST_F(SizeSamplingWindow, AConversionStartedRightAfterThePickIsNotJoinedBySamples)
{
    const QString source = easyClip("easy.mkv");
    h.form.show();
    pick(source);
    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_TRUE(h.form.conversionRunner().isRunning()) << h.dialogs.texts().join('\n').toStdString();
    // The samples asked for by the pick never begin: the conversion has the processor.
    EXPECT_FALSE(WaitUntil([&] { return h.form.sizeSampling() != nullptr; }, 1000));
    const SizeForecast plain = ForecastSize(ReadPlayTime(source), 8000,
                                            h.find<QComboBox>("ComboBox3")->currentText().toInt(), TvStandard::Pal);
    EXPECT_TRUE(memoText().contains(kSampling + "\n" + plain.sizeLine())) << memoText().toStdString();
    h.form.conversionRunner().stop();
}

} // namespace
