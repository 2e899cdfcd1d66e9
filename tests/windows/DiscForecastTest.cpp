// The disc said before encoding: the predicted size after the probe and at "Start convert",
// the question before a title that does not fit, and a real image against the line shown.

#include "windows/ChoiceIndexes.h"
#include "AuthoringTestSupport.h"
#include "MainWindowHarness.h"

#include "authoring/AuthoringCommands.h"
#include "conversion/DiscSizeModel.h"
#include "conversion/FfmpegBackend.h"
#include "conversion/PlayTime.h"
#include "platform/LineRunner.h"
#include "windows/AuthoringDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kMissingEncoder = QStringLiteral("A required Program doesn't exist.");

struct DiscForecast : ::testing::Test {
    QTemporaryDir work;

    QString path(const char* name) const { return work.filePath(QString::fromLatin1(name)); }

    static QString memoText(MainWindowHarness& h) { return h.find<QPlainTextEdit>("Memo1")->toPlainText(); }
    static QString lastMemoLine(MainWindowHarness& h) { return memoText(h).section('\n', -1); }

    static void pick(MainWindowHarness& h, const QString& source)
    {
        h.dialogs.filesToOpen << source;
        QTest::mouseClick(h.find<QPushButton>("Button1"), Qt::LeftButton);
    }

    static void start(MainWindowHarness& h, const QString& videoBitrate)
    {
        h.find<QComboBox>("vbitrate")->setEditText(videoBitrate);
        QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    }

    // Three hours of a 16 x 16 picture at one frame a second, no sound: made in a moment.
    QString threeHourSource()
    {
        ClipSpec clip{.width = 16, .height = 16, .seconds = 3 * 3600, .frameRate = 1};
        return MakeClip(path("three hours.mkv"), clip);
    }
};

TEST_F(DiscForecast, AThreeHourSourceSaysItsSizeWhenPicked)
{
    MainWindowHarness h;
    pick(h, threeHourSource());
    ASSERT_TRUE(h.dialogs.shown.isEmpty()) << h.dialogs.texts().join('\n').toStdString();

    const QStringList lines = memoText(h).split('\n');
    ASSERT_GE(lines.size(), 5) << memoText(h).toStdString();
    EXPECT_EQ(lines.first(), "Recommend Bitrate: 3174");
    EXPECT_EQ(lines[1], " Playtime:   03:00:00");
    EXPECT_TRUE(lines[2].startsWith("Width and Height:16x16 / Frame:1.000")) << lines[2].toStdString();
    // 3174 kbit/s of video and the 192 of the sound chosen for a source without any fill 99 % of
    // the disc; with the 1 % the image may come out above its prediction, the recommendation is
    // just too much.
    EXPECT_EQ(lines.mid(3), QStringList({"Predicted size: 4657 MB (99% of a single-layer DVD)",
                                         "Fits a single-layer DVD up to video bitrate 3171"}));
    EXPECT_EQ(h.find<QComboBox>("vbitrate")->currentText(), "4000");
    EXPECT_EQ(h.find<QComboBox>("ComboBox3")->currentText(), "192");

    // The forecast follows the TV standard in force when the source is picked.
    h.find<QComboBox>("ComboBox2")->setCurrentIndex(IndexOf(TvStandard::Ntsc));
    pick(h, path("three hours.mkv"));
    EXPECT_TRUE(memoText(h).endsWith("\nFits a single-layer DVD up to video bitrate 3172")) << memoText(h).toStdString();
}

TEST_F(DiscForecast, StartAsksBeforeATitleThatDoesNotFit)
{
    MainWindowHarness h(std::make_shared<MencoderBackend>(path("missing-encoder")));
    pick(h, threeHourSource());
    h.find<QLineEdit>("Edit2")->setText(path("three hours.mpg"));

    // Below 3500 kbit/s the bitrate warning comes first; it is answered Yes.
    const QString lowBitrate = "VBitrate less than 3500 not recommend\r\nContinue?";
    struct Case {
        const char* videoBitrate;
        const char* sizeLine;
        bool asks;
    };
    const Case cases[] = {
        {"8000", "Predicted size: 11246 MB (239% of a single-layer DVD)", true},
        // The preset the probe selected for three hours.
        {"4000", "Predicted size: 5784 MB (123% of a single-layer DVD)", true},
        {"3174", "Predicted size: 4657 MB (99% of a single-layer DVD)", false},
        {"3171", "Predicted size: 4653 MB (99% of a single-layer DVD)", false},
    };
    for (const Case& c : cases) {
        const bool low = QString(c.videoBitrate).toInt() < 3500;
        h.dialogs.shown.clear();
        h.dialogs.answers = low ? std::deque<bool>{true, false} : std::deque<bool>{false};
        start(h, c.videoBitrate);
        EXPECT_EQ(lastMemoLine(h), c.sizeLine) << c.videoBitrate;
        const QStringList before = low ? QStringList{lowBitrate} : QStringList();
        if (!c.asks) {
            // No question: the start went on, and the missing encoder says so.
            EXPECT_TRUE(WaitUntil([&] { return h.dialogs.shown.size() > before.size(); }, 5000)) << c.videoBitrate;
            EXPECT_EQ(h.dialogs.texts(), before + QStringList{kMissingEncoder}) << c.videoBitrate;
            continue;
        }
        ASSERT_EQ(h.dialogs.shown.size(), before.size() + 1) << c.videoBitrate;
        const FakeDialogs::Shown& box = h.dialogs.shown.last();
        EXPECT_EQ(box.kind, "question");
        EXPECT_EQ(box.caption, "Description");
        EXPECT_EQ(box.icon, Dialogs::Icon::Warning);
        EXPECT_EQ(box.text, QStringLiteral("Fits a single-layer DVD up to video bitrate 3171\r\n"
                                           "At video bitrate %1 the result does not fit a single-layer DVD.\r\n")
                                    .arg(c.videoBitrate)
                                + c.sizeLine + "\r\nContinue?");
        // No starts nothing.
        EXPECT_FALSE(h.form.conversionRunner().isRunning());
        EXPECT_TRUE(h.find<QPushButton>("Button4")->isHidden());
    }

    // Yes goes on with the start.
    h.dialogs.shown.clear();
    h.dialogs.answers = {true};
    start(h, "8000");
    EXPECT_TRUE(WaitUntil([&] { return h.dialogs.shown.size() == 2; }, 5000));
    EXPECT_EQ(h.dialogs.texts().last(), kMissingEncoder);
}

TEST_F(DiscForecast, WithoutAPlayTimeNothingIsPredictedNorAsked)
{
    MainWindowHarness h(std::make_shared<MencoderBackend>(path("missing-encoder")));
    WriteFile(path("notes.txt"), "not a video\n");
    h.find<QLineEdit>("Edit1")->setText(path("notes.txt"));
    h.find<QLineEdit>("Edit2")->setText(path("notes.mpg"));
    start(h, "8000");
    EXPECT_EQ(memoText(h), "Predicted size: n/a");
    EXPECT_TRUE(WaitUntil([&] { return !h.dialogs.shown.isEmpty(); }, 5000));
    EXPECT_EQ(h.dialogs.texts(), QStringList{kMissingEncoder});
}

// A noise-rich clip, which the encoder fills to its bitrate, converted by the window and made
// into an image through the authoring dialog.
TEST_F(DiscForecast, ARealImageLandsWithinTwoPercentOfTheLineShown)
{
    CurrentFolderGuard folderGuard;
    const QString source = MakeClip(path("noise.avi"), NoiseRichClip(10));
    MainWindowHarness h(std::make_shared<FfmpegBackend>());
    h.form.show();
    pick(h, source);
    ASSERT_TRUE(h.dialogs.shown.isEmpty()) << h.dialogs.texts().join('\n').toStdString();
    // What the probe chose for a short clip: the highest preset, and the sound's own bitrate.
    const QString videoBitrate = h.find<QComboBox>("vbitrate")->currentText();
    const QString audioBitrate = h.find<QComboBox>("ComboBox3")->currentText();
    ASSERT_EQ(videoBitrate, "8000");

    QString image;
    QString dialogMemo;
    ModalWatcher<AuthoringDialog> watcher([&](AuthoringDialog& dialog) {
        image = IsoImageName(dialog.findChild<QLineEdit*>("Edit2")->text());
        QTest::mouseClick(dialog.findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton); // "Make an ISO"
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button4"), Qt::LeftButton);
        auto* memo = dialog.findChild<QPlainTextEdit*>("Memo1");
        WaitUntil([&] { return memo->toPlainText().contains("ISO Finish") || !h.dialogs.shown.isEmpty(); }, 120000);
        dialogMemo = memo->toPlainText();
        QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    });
    QTest::mouseClick(h.find<QPushButton>("Button3"), Qt::LeftButton);
    const QString shownLine = lastMemoLine(h);
    ASSERT_TRUE(WaitUntil([&] { return watcher.seen() && !QApplication::activeModalWidget(); }, 240000))
        << memoText(h).toStdString();
    EXPECT_TRUE(h.dialogs.shown.isEmpty()) << h.dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(dialogMemo.contains("ISO Finish")) << dialogMemo.toStdString();

    // The line is the model's prediction for the settings the conversion ran with.
    const std::optional<qint64> playTime = ReadPlayTime(source);
    ASSERT_TRUE(playTime.has_value());
    const qint64 predicted =
        PredictedImageSize({*playTime / 1000.0, videoBitrate.toInt(), audioBitrate.toInt(), TvStandard::Pal})
            .total();
    EXPECT_EQ(shownLine, PredictedSizeLine(predicted));
    const QRegularExpressionMatch shown = QRegularExpression("^Predicted size: (\\d+) MB ").match(shownLine);
    ASSERT_TRUE(shown.hasMatch()) << shownLine.toStdString();

    const qint64 imageBytes = QFileInfo(image).size();
    ASSERT_GT(imageBytes, 0) << image.toStdString();
    EXPECT_NEAR(double(imageBytes), double(predicted), 0.02 * double(predicted))
        << "image " << imageBytes << " bytes, predicted " << predicted;
    // The line's whole megabytes, give or take their rounding.
    const double shownBytes = shown.captured(1).toDouble() * 1e6;
    EXPECT_NEAR(double(imageBytes), shownBytes, 0.02 * shownBytes + 0.5e6) << shownLine.toStdString();
}

} // namespace
