/*
 * Drives the real mencoder through the main window. Each test fills the source and target fields,
 * clicks Button3 to start, and waits for the memo to report "Finish with exitcode: ". One test
 * checks the written file with MediaFacts; the other clicks Button4 mid-run and checks that the
 * encoder is gone within two seconds. The fixture records the gauge's highest value and closes any
 * modal dialog every 50 ms, so a run never waits on a dialog.
 */
#include "MainWindowHarness.h"
#include "platform/DosCommand.h"
#include "TestClips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Processes whose command line mentions the text: what is left of an encoder writing a file.
int processesMentioning(const QString& text)
{
    // Counts only numeric /proc entries, since toInt() gives 0 for names like "self". A process
    // that ends during the scan fails to open and is not counted.
    int count = 0;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (entry.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8()))
            ++count;
    }
    return count;
}

struct RealMencoder : ::testing::Test {
    QTemporaryDir work;
    MainWindowHarness h{std::make_shared<MencoderBackend>()};
    // Keeps the highest value the gauge reached, so a test can tell the gauge moved even if it is
    // reset after the run.
    int highestGauge = 0;
    // Polls for a modal dialog rather than waiting for one, because the dialog opens inside the
    // conversion's own event handling.
    QTimer modalCloser;

    void SetUp() override
    {
        QObject::connect(h.find<QProgressBar>("Gauge1"), &QProgressBar::valueChanged,
                         [this](int value) { highestGauge = std::max(highestGauge, value); });
        // A good conversion opens the authoring dialog; this test only looks at the conversion.
        QObject::connect(&modalCloser, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        modalCloser.start(50);
    }

    QString memoText() { return h.find<QPlainTextEdit>("Memo1")->toPlainText(); }
};

} // namespace

TEST_F(RealMencoder, ConvertsAClipWithoutAudioToAPalProgramStream)
{
    ClipSpec spec;
    spec.width = 640;
    spec.height = 480;
    spec.seconds = 4;
    const QString source = MakeClip(work.path() + "/clip 4x3.avi", spec);
    const QString target = work.path() + "/clip 4x3.mpg";
    h.find<QLineEdit>("Edit1")->setText(source);
    h.find<QLineEdit>("Edit2")->setText(target);

    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    // Up to two minutes for a 4-second clip, allowing for a slow machine.
    ASSERT_TRUE(WaitUntil([this] { return memoText().contains("Finish with exitcode: "); }, 120000));

    EXPECT_TRUE(memoText().endsWith("Finish with exitcode: 0")) << memoText().right(300).toStdString();
    // A value above zero shows that the progress lines reached the gauge.
    EXPECT_GT(highestGauge, 0);
    const QString facts = MediaFacts(target);
    EXPECT_TRUE(facts.contains("format.format_name=\"mpeg\"")) << facts.toStdString();
    EXPECT_TRUE(facts.contains("codec_name=\"mpeg2video\"")) << facts.toStdString();
    // The 640x480 source must come out as a full 720x576 PAL frame.
    EXPECT_TRUE(facts.contains(".width=720")) << facts.toStdString();
    EXPECT_TRUE(facts.contains(".height=576")) << facts.toStdString();
    EXPECT_TRUE(facts.contains("r_frame_rate=\"25/1\"")) << facts.toStdString();
}

TEST_F(RealMencoder, BreakStopsTheEncoderQuicklyAndLeavesNothingRunning)
{
    ClipSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.seconds = 12;
    const QString source = MakeClip(work.path() + "/long.avi", spec);
    const QString target = work.path() + "/long-break-target.mpg";
    h.find<QLineEdit>("Edit1")->setText(source);
    h.find<QLineEdit>("Edit2")->setText(target);

    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    // Waits until progress appears, so the break lands on an encoder that is really working.
    ASSERT_TRUE(WaitUntil([this] { return highestGauge > 0; }, 60000));
    ASSERT_TRUE(h.form.conversionRunner().isRunning());

    QElapsedTimer sinceBreak;
    sinceBreak.start();
    QTest::mouseClick(h.find<QPushButton>("Button4"), Qt::LeftButton);
    // The break must end the run within two seconds, which is much shorter than the 12-second
    // 1080p encode would take.
    ASSERT_TRUE(WaitUntil([this] { return memoText().contains("Finish with exitcode: "); }, 2000));
    EXPECT_LT(sinceBreak.elapsed(), 2000);
    EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
    // The target path is on the encoder's command line, so zero matches means no encoder process
    // is left.
    EXPECT_EQ(processesMentioning(target), 0);
}
