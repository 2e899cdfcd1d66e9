/*
 * Drives the main window through its open dialog. Each test makes a short clip with MakeClip,
 * queues the clip's path and clicks Button1. It then checks the source and target edits, the memo
 * text, the frame, scale and bitrate controls and the facts the form keeps. PickWindow keeps every
 * text the memo holds during a pick, because the long probe report is cleared again before the
 * pick ends. The last two tests repeat the non-ASCII name check under the C locale: once inside
 * this process and once in a child run with no locale variables.
 */
#include "MainWindowHarness.h"
#include "TestClips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <clocale>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <string>

namespace {

// The window after one or more picks, with every text the memo has held on the way: the
// memo empties itself above 60 lines, so the report may be gone by the time the pick ends.
struct PickWindow : MainWindowHarness {
    // The memo is the context object, so the connection ends when the memo is destroyed and the
    // lambda never runs on a dead widget.
    PickWindow()
    {
        // contentsChange comes before the memo's own change handler sees the text.
        QObject::connect(memo()->document(), &QTextDocument::contentsChange, memo(),
                         [this](int, int, int) { memoTexts << memo()->toPlainText(); });
    }

    // Widgets are looked up by their object name on each call.
    QPlainTextEdit* memo() { return find<QPlainTextEdit>("Memo1"); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QComboBox* combo(const char* name) { return find<QComboBox>(name); }

    void pick(const QString& path)
    {
        // The path has to be queued before the click, because the click is what opens the dialog.
        // CancelChangesNothing queues an empty path instead.
        dialogs.filesToOpen << path;
        // Cleared here so that memoEverHeld sees only the texts of this pick, not those of earlier
        // picks in the same test.
        memoTexts.clear();
        QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    }

    // The user's choice in a list.
    void choose(const char* name, int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. The
        // signal is emitted by hand so the window's handlers run as they would for a click.
        combo(name)->setCurrentIndex(index);
        emit combo(name)->activated(index);
    }

    // The memo up to the disc size forecast that follows the probe's report.
    QString probeReport()
    {
        const QString text = memo()->toPlainText();
        // If the forecast line is missing, indexOf gives -1 and left(-1) returns the whole memo.
        return text.left(text.indexOf(QStringLiteral("\nPredicted size: ")));
    }

    bool memoEverHeld(const QString& text) const
    {
        // Any snapshot containing the text counts, so a text still counts after a later change
        // removed it.
        for (const QString& held : memoTexts)
            if (held.contains(text))
                return true;
        return false;
    }

    QStringList memoTexts;
};

// Every clip lasts 2 s, and the playtime check 00:00:02 and the size forecast in the tests depend
// on that.
ClipSpec clipSpec(int width, int height, int audioChannels, const QString& aspect = QString())
{
    ClipSpec clip{
        .width = width,
        .height = height,
        .seconds = 2,
        .audioChannels = audioChannels,
        .displayAspect = aspect};
    return clip;
}

class SourcePick : public ::testing::Test {
protected:
    // Each test gets a new folder, removed together with the fixture, so clips never collide
    // between tests. A failed assertion in SetUp stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SourcePick, WideClipWithStereoAudio)
{
    const QString clip = MakeClip(path("wide.mp4"), clipSpec(1920, 1080, 2, "16:9"));
    PickWindow w;
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    // One empty entry means the open dialog was asked exactly once, with no filter.
    EXPECT_EQ(w.dialogs.openFilters, QStringList{QString()});
    EXPECT_EQ(w.edit("Edit1")->text(), clip);
    // The target is the source's name with .mpg, in the same folder.
    EXPECT_EQ(w.edit("Edit2")->text(), path("wide.mpg"));

    // MediaInfo's own report reached the memo: the short one, then the complete one.
    EXPECT_TRUE(w.memoEverHeld(QStringLiteral("Complete name"))) << w.memoTexts.join("\n----\n").toStdString();
    EXPECT_TRUE(w.memoEverHeld(QStringLiteral("wide.mp4")));
    EXPECT_TRUE(w.memoEverHeld(QStringLiteral("Display aspect ratio")));
    // The complete report is far above 60 lines: the memo empties itself, and the lines
    // after it stand alone.
    const QString memo = w.memo()->toPlainText();
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Recommend Bitrate: 8000\n"))) << memo.toStdString();
    EXPECT_TRUE(memo.contains(QRegularExpression(QStringLiteral("\nAudio Bitrate: \\d+ kb/s\n")))) << memo.toStdString();
    // These 2 s feed the size forecast checked next: 8128 kbit/s × 2 s = 16256 kbit, about 2 MB,
    // and the pattern accepts 2 or 3.
    EXPECT_TRUE(memo.contains(QStringLiteral("\n Playtime:   00:00:02\nAudio Codec: AAC\n"))) << memo.toStdString();
    // Then what the recommendation makes of the disc: 2 s at 8000 + 128 kbit/s, and the DVD's
    // 9800 kbit/s less the sound as the largest that fits.
    EXPECT_TRUE(memo.contains(QRegularExpression(QStringLiteral(
        "\nWidth and Height:1920x1080 / Frame:25.000 / Ratio:16:9\n"
        "Predicted size: [23] MB \\(0% of a single-layer DVD\\)\n"
        "Fits a single-layer DVD up to video bitrate 9672$"))))
        << memo.toStdString();

    // A 16:9 source selects the 16:9 frame and fills it, so the scale is the full 720:576 and the
    // form keeps the same text.
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("16:9"));
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
    EXPECT_EQ(w.form.scaleText, QStringLiteral("720:576"));
    EXPECT_EQ(w.combo("vbitrate")->currentText(), QStringLiteral("8000"));
    EXPECT_EQ(w.combo("ComboBox3")->currentText(), QStringLiteral("128"));
    // The form keeps the pixel ratio and the display aspect separately. Here both are 16:9, unlike
    // the non-square clip below.
    EXPECT_DOUBLE_EQ(w.form.sourceRatio, 1920.0 / 1080);
    EXPECT_DOUBLE_EQ(w.form.displayAspect, 16.0 / 9);
    EXPECT_EQ(w.form.aspectText, QStringLiteral("16:9"));
    EXPECT_EQ(w.form.frameRateText, QStringLiteral("25.000"));

    // The 4:3 frame (index 0) scales the wide picture to 720:444 instead of the full frame.
    w.choose("ComboBox1", 0);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:444"));
    // Index 1 of ComboBox2 turns 576-line heights into 480-line ones: 444 × 480/576 = 370.
    w.choose("ComboBox2", 1);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:370"));
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(SourcePick, EveryPickShowsTheFullReport)
{
    const QString clip = MakeClip(path("again.mp4"), clipSpec(320, 240, 0));
    PickWindow w;
    // memoTexts is cleared by each pick, so every round has to produce the complete report again
    // on its own.
    for (int i = 0; i < 3; ++i) {
        w.pick(clip);
        EXPECT_TRUE(w.memoEverHeld(QStringLiteral("Complete name"))) << "pick " << i;
        EXPECT_FALSE(w.memoEverHeld(QStringLiteral("Width=")));
    }
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(SourcePick, StandardClipSelects4x3)
{
    const QString clip = MakeClip(path("standard.avi"), clipSpec(640, 480, 0, "4:3"));
    PickWindow w;
    // A stale ratio of 2.0, as if another source had come first. The probe has to overwrite it
    // along with the frame choice.
    w.form.sourceRatio = 2.0;
    w.choose("ComboBox1", 1); // a wide choice before: the probe replaces it
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("4:3 Standard TV"));
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
    EXPECT_EQ(w.form.aspectText, QStringLiteral("4:3"));
    EXPECT_TRUE(w.probeReport().endsWith(QStringLiteral("Width and Height:640x480 / Frame:25.000 / Ratio:4:3")))
        << w.memo()->toPlainText().toStdString();
}

TEST_F(SourcePick, NonSquarePixelsGiveTheShapeOnScreen)
{
    // 720 x 480 stored, shown 4:3: MediaInfo says "0.889" pixels and "4:3".
    const QString clip = MakeClip(path("ntsc43.mp4"), clipSpec(720, 480, 0, "4:3"));
    PickWindow w;
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    // The form takes the 4:3 display aspect as the source ratio, not 720/480 = 1.5 from the pixel
    // counts.
    EXPECT_DOUBLE_EQ(w.form.sourceRatio, 4.0 / 3);
    EXPECT_DOUBLE_EQ(w.form.displayAspect, 4.0 / 3);
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("4:3 Standard TV"));
    // The picture fills the 4:3 frame, where the pixel counts (3:2) gave 720:526.
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
    EXPECT_TRUE(w.probeReport().endsWith(QStringLiteral("Width and Height:720x480 / Frame:25.000 / Ratio:4:3")))
        << w.memo()->toPlainText().toStdString();

    // In a 16:9 frame it keeps its shape by narrowing.
    w.choose("ComboBox1", 1);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("526:576"));
    // At 480 lines only the height changes; the narrowed width of 526 stays.
    w.choose("ComboBox2", 1);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("526:480"));
    // Back in the 4:3 frame the picture fills it again, now at 480 lines.
    w.choose("ComboBox1", 0);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:480"));
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(SourcePick, PhoneClipHeldUprightIsTall)
{
    const QString clip = MakeClip(path("upright.mp4"), UprightPhoneClip(90));
    PickWindow w;
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    // A rotation of 90 swaps the stored 640 x 360, so the form sees 360 wide by 640 tall, a ratio
    // of 0.5625.
    EXPECT_DOUBLE_EQ(w.form.sourceRatio, 360.0 / 640);
    EXPECT_DOUBLE_EQ(w.form.displayAspect, 360.0 / 640);
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("4:3 Standard TV"));
    // A tall picture in the 4:3 frame keeps its shape by narrowing to 296 of the 720 columns.
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("296:576"));
    EXPECT_EQ(w.form.currentSettings().sourceRotation, 90);
    // The report keeps MediaInfo's own words: the stored size and its aspect.
    EXPECT_TRUE(w.probeReport().endsWith(QStringLiteral("Width and Height:640x360 / Frame:25.000 / Ratio:16:9")))
        << w.memo()->toPlainText().toStdString();
    w.choose("ComboBox2", 1);
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("296:480"));

    // The same clip turned the other way is just as tall.
    w.pick(MakeClip(path("upright270.mp4"), UprightPhoneClip(270)));
    // The 480-line choice made before this pick stays, so the 270 clip lands at 296:480 directly.
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("296:480"));
    EXPECT_EQ(w.form.currentSettings().sourceRotation, 270);
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(SourcePick, ASourceTypedAfterThePickHasNoKnownShape)
{
    const QString clip = MakeClip(path("upright.mp4"), UprightPhoneClip(90));
    PickWindow w;
    w.pick(clip);
    // Asserted first, so the zeros checked below show a reset and not a value that was never set.
    ASSERT_EQ(w.form.currentSettings().sourceRotation, 90);
    ASSERT_GT(w.form.currentSettings().sourceDisplayAspect, 0.0);
    // A typed path that was never probed has no rotation and no display aspect.
    w.edit("Edit1")->setText(path("other.mp4"));
    EXPECT_EQ(w.form.currentSettings().sourceRotation, 0);
    EXPECT_EQ(w.form.currentSettings().sourceDisplayAspect, 0.0);
    // Typing the picked path back restores rotation 90, so the probed facts stay tied to that
    // path.
    w.edit("Edit1")->setText(clip);
    EXPECT_EQ(w.form.currentSettings().sourceRotation, 90);
}

TEST_F(SourcePick, ClipWithoutAudio)
{
    const QString clip = MakeClip(path("silent.mp4"), clipSpec(320, 240, 0));
    PickWindow w;
    // 320 is set first so the test can see the pick replace it. Even with no audio stream, the
    // pick sets 192.
    w.combo("ComboBox3")->setCurrentIndex(w.combo("ComboBox3")->findText(QStringLiteral("320")));
    ASSERT_EQ(w.combo("ComboBox3")->currentText(), QStringLiteral("320"));
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(w.combo("ComboBox3")->currentText(), QStringLiteral("192"));
    const QString memo = w.memo()->toPlainText();
    EXPECT_FALSE(memo.contains(QStringLiteral("Audio Bitrate: "))) << memo.toStdString();
    EXPECT_FALSE(memo.contains(QStringLiteral("Audio Codec: "))) << memo.toStdString();
    // With the audio lines absent, the recommendation, playtime and size lines stand next to each
    // other.
    EXPECT_TRUE(memo.contains(QStringLiteral("Recommend Bitrate: 8000\n Playtime:   00:00:02\nWidth and Height:320x240")))
        << memo.toStdString();
    // No display aspect from MediaInfo: the pixels decide (4:3 here).
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("4:3 Standard TV"));
}

TEST_F(SourcePick, FileWithoutVideoEndsThePickWithTheConversionError)
{
    const QString video = MakeClip(path("first.mp4"), clipSpec(1920, 1080, 2, "16:9"));
    // Width and height are left to ClipSpec's defaults, and withVideo false makes a sound-only
    // file.
    ClipSpec audioOnly{.seconds = 2, .audioChannels = 2, .withVideo = false};
    const QString sound = MakeClip(path("sound.m4a"), audioOnly);

    PickWindow w;
    w.pick(video);
    ASSERT_TRUE(w.dialogs.errors().isEmpty());
    w.choose("ComboBox1", 0); // the user's 4:3: the scale now reads 720:444
    ASSERT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:444"));
    // Index 5 of the video bitrate list is 2800 and index 0 of the audio list is 384. Both must
    // survive the failing pick.
    w.combo("vbitrate")->setCurrentIndex(5);
    w.combo("ComboBox3")->setCurrentIndex(0);

    w.pick(sound);
    // The sound-only file ends the pick with exactly this one conversion message, yet the edits
    // and the memo still show the new file.
    EXPECT_EQ(w.dialogs.errors(), QStringList{QStringLiteral("'' is not a valid integer value")});
    EXPECT_EQ(w.edit("Edit1")->text(), sound);
    EXPECT_EQ(w.edit("Edit2")->text(), path("sound.mpg"));
    EXPECT_TRUE(w.memoEverHeld(QStringLiteral("sound.m4a")));
    EXPECT_FALSE(w.memo()->toPlainText().contains(QStringLiteral("Recommend Bitrate")));
    // The frame rate is replaced; the rest stays as the previous source left it.
    EXPECT_TRUE(w.form.frameRateText.isEmpty());
    EXPECT_DOUBLE_EQ(w.form.sourceRatio, 1920.0 / 1080);
    EXPECT_DOUBLE_EQ(w.form.displayAspect, 16.0 / 9);
    EXPECT_EQ(w.form.aspectText, QStringLiteral("16:9"));
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("4:3 Standard TV"));
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:444"));
    EXPECT_EQ(w.combo("vbitrate")->currentText(), QStringLiteral("2800"));
    EXPECT_EQ(w.combo("ComboBox3")->currentText(), QStringLiteral("384"));

    // The window stays usable, and the next pick shows MediaInfo's full report again.
    w.pick(video);
    // Still only the one earlier error: the later pick adds none.
    EXPECT_EQ(w.dialogs.errors().size(), 1);
    EXPECT_TRUE(w.memoEverHeld(QStringLiteral("Complete name")));
    // The fresh 16:9 probe chooses the frame again, so the user's 4:3 scale gives way to 720:576.
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
}

TEST_F(SourcePick, CancelChangesNothing)
{
    PickWindow w;
    w.edit("Edit1")->setText(QStringLiteral("typed"));
    w.memo()->setPlainText(QStringLiteral("earlier"));
    w.pick(QString()); // the fake's cancel
    EXPECT_EQ(w.edit("Edit1")->text(), QStringLiteral("typed"));
    // A cancelled pick derives no target, so Edit2 stays empty.
    EXPECT_TRUE(w.edit("Edit2")->text().isEmpty());
    EXPECT_EQ(w.memo()->toPlainText(), QStringLiteral("earlier"));
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
    EXPECT_TRUE(w.dialogs.errors().isEmpty());
}

TEST_F(SourcePick, MpgSourceIsNeverItsOwnTarget)
{
    const QString clip = MakeClip(path("movie.mpg"), clipSpec(320, 240, 0));
    PickWindow w;
    // Two picks, so the renaming has to hold for a repeated pick as well.
    for (int i = 0; i < 2; ++i) {
        w.pick(clip);
        const QString target = w.edit("Edit2")->text();
        // The target is the base name plus '_' and four letters or digits before .mpg, for example
        // movie_a1B2.mpg.
        EXPECT_NE(target, clip);
        EXPECT_TRUE(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(path("movie_"))
                                       + QStringLiteral("[0-9A-Za-z]{4}\\.mpg$"))
                        .match(target)
                        .hasMatch())
            << target.toStdString();
    }
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
}

// Blanks, an ampersand, an en dash, accented Latin letters and CJK characters. All of them must
// survive into the probe's report and the target name.
const QString kAwkwardName = QStringLiteral("Sommer & Ärger – ü ç 映画.mp4");

void expectAwkwardNameProbed(PickWindow& w, const QString& clip, const QString& folder)
{
    w.pick(clip);
    EXPECT_TRUE(w.dialogs.errors().isEmpty()) << w.dialogs.errors().join('\n').toStdString();
    EXPECT_EQ(w.edit("Edit1")->text(), clip);
    // The target keeps every character of the name and changes only the extension.
    EXPECT_EQ(w.edit("Edit2")->text(), folder + QStringLiteral("/Sommer & Ärger – ü ç 映画.mpg"));
    EXPECT_TRUE(w.memoEverHeld(kAwkwardName));
    EXPECT_TRUE(w.probeReport().endsWith(QStringLiteral("Width and Height:640x360 / Frame:25.000 / Ratio:16:9")))
        << w.memo()->toPlainText().toStdString();
    EXPECT_EQ(w.combo("ComboBox1")->currentText(), QStringLiteral("16:9"));
    EXPECT_EQ(w.edit("Edit4")->text(), QStringLiteral("720:576"));
}

TEST_F(SourcePick, NameWithBlanksAmpersandAndNonAsciiLetters)
{
    const QString clip = MakeClip(path(kAwkwardName), clipSpec(640, 360, 2));
    PickWindow w;
    expectAwkwardNameProbed(w, clip, dir.path());

    // Again with the character type of an environment without LANG: "C", not UTF-8.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    // Read under "C" so the check at the end can prove the character set really is not UTF-8,
    // which makes the second run a real non-UTF-8 case.
    const std::string codeset = nl_langinfo(CODESET);
    PickWindow c;
    expectAwkwardNameProbed(c, clip, dir.path());
    // Confirms the pick left LC_CTYPE at "C", so the second window really ran under it.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    // Puts the earlier locale back for the tests that run after this one.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(codeset, "UTF-8");
}

// A whole run without LANG, LC_ALL or LC_CTYPE, as a desktop session without a locale starts it.
TEST_F(SourcePick, NameProbedWithoutLocaleEnvironment)
{
    // The child runs only the other test because of the filter. This marker also keeps a child
    // from starting a child of its own.
    if (qEnvironmentVariableIsSet("TAMSEL_PROBE_CHILD"))
        GTEST_SKIP() << "already the child";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE and LC_MESSAGES are removed too, so no locale variable reaches the child at all.
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TAMSEL_PROBE_CHILD"), QStringLiteral("1"));
    // offscreen lets the child create windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merging the channels puts the child's stderr into the output that is printed on failure.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SourcePick.NameWithBlanksAmpersandAndNonAsciiLetters")});
    // Allows two minutes for the child's whole run; a hang fails the test here.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Checked besides the exit code, because a filter that matches no test also exits with 0.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
