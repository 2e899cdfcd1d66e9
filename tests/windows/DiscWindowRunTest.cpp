/*
 * Runs the disc window end to end with the real encoder and disc tools. Each test queues answers
 * in the fake dialogs, then starts a run with the Ctrl+Return shortcut or the Make disc button. It
 * then polls isRunning() with WaitUntil before checking the log, result label, progress, check
 * tree and the files on disk. The cases cover a two-title disc read back with lsdvd, stopping with
 * Break, closing during a run, refused targets, replacing an existing image only after Yes, and
 * asking the same questions as the command-line plan, in the same order.
 */
#include "DiscWindowHarness.h"
#include "TestFiles.h"

#include "cli/DiscCommandPlan.h"
#include "windows/DiscCheckTree.h"
#include "windows/DiscTitleView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

// The disc window driven as a user would, with the real encoder, dvdauthor and mkisofs.
struct DiscWindowRun : DiscWindowTestBase {
    // Titles added through the file dialog; a small fixed bitrate in one pass keeps the run short
    // (and at 2000 kbit/s no question asks whether the picture may suffer).
    void addTitles(const QStringList& sources)
    {
        // The fake file dialog must hold the list before the click opens it; if a clip is refused,
        // the row-count assertion prints every dialog text so the reason shows.
        dialogs.fileListsToOpen << sources;
        QTest::mouseClick(find<QWidget>("addVideosButton"), Qt::LeftButton);
        ASSERT_EQ(window->titleModel().rowCount(), sources.size()) << dialogs.texts().join('\n').toStdString();
        // Fixed bitrate is chosen first so that the 2000 set next is the bitrate the run uses;
        // with two-pass off, each title is encoded once instead of twice.
        QTest::mouseClick(find<QRadioButton>("fixedBitrateRadio"), Qt::LeftButton);
        find<QSpinBox>("bitrateSpin")->setValue(2000);
        find<QCheckBox>("twoPassCheck")->setChecked(false);
        // BreakStopsTheRun switches to index 0 and calls it the slow encoder, so index 1 keeps
        // these runs shorter.
        find<QComboBox>("qualityCombo")->setCurrentIndex(1);
    }

    // Key clicks, F2 editing and focus checks need a shown window that is really active; without
    // the wait they would race the window manager.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The log is used both as evidence in failure messages and to check that the tools' output was
    // kept.
    QString log() const { return find<QPlainTextEdit>("logPane")->toPlainText(); }
};

} // namespace

TEST_F(DiscWindowRun, MakesTheDiscOfTwoTitlesAndSaysWhatItMade)
{
    // The first clip lasts two seconds (16:9, stereo) and the second lasts one, so the lengths
    // lsdvd reports tell which title came first after the move.
    addTitles({clip("first.mp4", ClipSpec{.seconds = 2, .audioChannels = 2, .displayAspect = "16:9"}),
               clip("second.mp4", ClipSpec{.seconds = 1})});
    // Renamed in place and turned round, as a user would.
    auto* list = find<DiscTitleView>("titleList");
    showActive();
    list->setFocus();
    // Row 1 is "second". F2 opens the in-place editor, which takes the focus, so the focused
    // widget is that editor.
    list->selectRows({1});
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Opening");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    // Ctrl+Up moves the selected row, now "Opening", one place up to the front.
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(names(), (QStringList{"Opening", "first"}));
    QTest::keyClicks(find<QLineEdit>("discNameEdit"), "Two titles");
    // Ticking the ISO box makes the run write an image file into the target folder, which is
    // checked further down.
    QTest::mouseClick(find<QCheckBox>("makeIsoCheck"), Qt::LeftButton);
    const QString target = path("DVD");
    // The proposed target is a DVD folder beside the first video, inside the work folder.
    ASSERT_EQ(find<QLineEdit>("targetEdit")->text(), target);

    // Ctrl+Return starts the run at once, so isRunning() is already true on the next line, and
    // while the run lasts Make disc and the disc settings group are disabled.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(window->isRunning()) << dialogs.texts().join('\n').toStdString();
    EXPECT_FALSE(find<QPushButton>("makeDiscButton")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("breakButton")->isEnabled());
    EXPECT_FALSE(find<QWidget>("discGroup")->isEnabled());
    // The run gets up to 240000 ms (four minutes) for encoding, authoring, imaging and the playing
    // check; if it times out, the log is printed.
    ASSERT_TRUE(WaitUntil([&] { return !window->isRunning(); }, 240000)) << log().toStdString();

    const QString image = target + "/tamsel.iso";
    ASSERT_TRUE(QFileInfo(image).size() > 0) << log().toStdString() << dialogs.texts().join('\n').toStdString();
    const QString result = find<QLabel>("resultLabel")->text();
    EXPECT_TRUE(result.startsWith("Made " + image + " (")) << result.toStdString();
    // The label ends with the size in megabytes, whole or with one decimal place, e.g. "(12 MB)"
    // or "(3.5 MB)".
    EXPECT_TRUE(result.contains(QRegularExpression(R"(\(\d+(\.\d)? MB\)$)"))) << result.toStdString();
    EXPECT_EQ(find<QProgressBar>("discProgressBar")->value(), 100);
    // Each title's own progress reaches 100, not only the disc's bar.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(window->titleModel().progress(row), 100) << row;
    // No box at all: 2000 kbit/s raised no question and nothing failed.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
    // The tools' output is kept.
    EXPECT_TRUE(log().contains("ffmpeg")) << log().toStdString();
    EXPECT_TRUE(log().contains("dvdauthor")) << log().toStdString();
    EXPECT_TRUE(find<QPushButton>("makeDiscButton")->isEnabled());
    EXPECT_TRUE(find<QWidget>("discGroup")->isEnabled());
    // The run played the disc before calling it done; its result is in the check's tree, and the
    // image is the disc Play opens.
    EXPECT_EQ(find<QLabel>("checkSummaryLabel")->text(), "The disc plays as planned");
    // placeItem finds a row of the check tree by key: column 0 of "titles" holds the label with
    // the count, and column 1 of "disc" holds the image that was checked.
    auto* checkTree = find<DiscCheckTree>("checkTree");
    ASSERT_NE(checkTree->placeItem("titles"), nullptr);
    EXPECT_EQ(checkTree->placeItem("titles")->text(0), "Titles (2)");
    EXPECT_EQ(checkTree->placeItem("disc")->text(1), image);
    EXPECT_EQ(window->playableDisc(), image);
    EXPECT_TRUE(find<QPushButton>("playDiscButton")->isEnabled());

    // A player reads both titles, in the list's order.
    QString dvd;
    // lsdvd reads the image itself, and exit code 0 means it was read as a DVD. Title 01 lasting
    // one second is the renamed second clip, which shows the move reached the disc; no third title
    // exists.
    ASSERT_EQ(RunProgram("lsdvd", {image}, &dvd), 0) << dvd.toStdString();
    EXPECT_TRUE(dvd.contains(QRegularExpression("Title: 01, Length: 00:00:01"))) << dvd.toStdString();
    EXPECT_TRUE(dvd.contains(QRegularExpression("Title: 02, Length: 00:00:02"))) << dvd.toStdString();
    EXPECT_FALSE(dvd.contains("Title: 03")) << dvd.toStdString();
}

TEST_F(DiscWindowRun, BreakStopsTheRun)
{
    // Two 30-second clips give the encoder enough work that the run is still going when Break is
    // pressed.
    addTitles({clip("long.mp4", NoiseRichClip(30)), clip("other.mp4", NoiseRichClip(30))});
    find<QComboBox>("qualityCombo")->setCurrentIndex(0); // the slow encoder, so that there is time to stop it
    showActive();
    QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
    ASSERT_TRUE(window->isRunning()) << dialogs.texts().join('\n').toStdString();
    // Waits until encoding has visibly begun (progress of the first title above 0) or the run has
    // ended. The next assertion tells these apart, so a run that ends too soon fails with a clear
    // message instead of testing nothing.
    ASSERT_TRUE(WaitUntil([&] { return window->titleModel().progress(0) > 0 || !window->isRunning(); }, 60000));
    ASSERT_TRUE(window->isRunning()) << "the run ended before it could be stopped";

    QTest::mouseClick(find<QPushButton>("breakButton"), Qt::LeftButton);
    // Stopping may take up to 30 seconds while the running tools are ended.
    ASSERT_TRUE(WaitUntil([&] { return !window->isRunning(); }, 30000));
    EXPECT_TRUE(find<QLabel>("resultLabel")->text().startsWith("Stopped")) << find<QLabel>("resultLabel")->text().toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
    // A stopped run leaves no VIDEO_TS in the target. Within ten seconds no process should still
    // mention the source path, so the encoder did not outlive the run.
    EXPECT_FALSE(QFileInfo::exists(path("DVD/VIDEO_TS")));
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(path("long.mp4")) == 0; }, 10000));
    EXPECT_TRUE(find<QPushButton>("makeDiscButton")->isEnabled());
}

TEST_F(DiscWindowRun, ClosingDuringARunAsksAndStopsIt)
{
    addTitles({clip("long.mp4", NoiseRichClip(30))});
    find<QComboBox>("qualityCombo")->setCurrentIndex(0);
    // Clears the unsaved mark so that the close question below can only be about the disc being
    // made, not about unsaved titles.
    window->setWindowModified(false);
    showActive();
    QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
    ASSERT_TRUE(window->isRunning());

    // No to the question: close() returns false, the run goes on, and exactly one box was shown,
    // the one about the disc being made.
    dialogs.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isRunning());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("being made"));

    // Yes: the window closes and the run stops, and then the encoder working on the source ends
    // too.
    dialogs.answers = {true};
    EXPECT_TRUE(window->close());
    ASSERT_TRUE(WaitUntil([&] { return !window->isRunning(); }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return ProcessesMentioning(path("long.mp4")) == 0; }, 10000));
}

TEST_F(DiscWindowRun, TargetsAreCheckedBeforeMakeDiscAndAnImageThereIsReplacedOnlyWhenAsked)
{
    addTitles({clip("first.mp4")});
    auto* targetEdit = find<QLineEdit>("targetEdit");
    // A plain file to offer as a target, and below it a folder that already holds VIDEO_TS; with
    // "/" these are the three refused targets.
    QFile notes(path("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    ASSERT_TRUE(QDir().mkpath(path("full/VIDEO_TS")));
    const struct {
        QString target;
        QString refusalPart;
    } refusals[] = {
        {path("notes.txt"), path("notes.txt") + " is a file, not a folder"},
        {"/", "cannot be the root folder /"},
        {path("full"), path("full") + " already holds a DVD (VIDEO_TS)"},
    };
    // Each bad target is refused before anything starts, with one box that names the reason; shown
    // is cleared first so each row counts only its own box.
    for (const auto& row : refusals) {
        dialogs.shown.clear();
        targetEdit->setText(row.target);
        QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
        EXPECT_FALSE(window->isRunning());
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown.first().text.contains(row.refusalPart)) << dialogs.shown.first().text.toStdString();
    }

    // An image already there: No leaves it as it is and makes nothing; Yes replaces it.
    const QString target = path("DVD");
    ASSERT_TRUE(QDir().mkpath(target));
    WriteFile(target + "/tamsel.iso", QByteArray(4096, 'o'));
    targetEdit->setText(target);
    find<QCheckBox>("makeIsoCheck")->setChecked(true);
    dialogs.shown.clear();
    // No to replacing: nothing runs and the old image keeps its 4096 bytes.
    dialogs.answers = {false};
    QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
    EXPECT_FALSE(window->isRunning());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown.first().text.contains("already holds an image, " + target + "/tamsel.iso"))
        << dialogs.shown.first().text.toStdString();
    EXPECT_EQ(QFileInfo(target + "/tamsel.iso").size(), 4096);

    dialogs.shown.clear();
    // Yes: the run goes ahead and ends with a larger image, and the replace question stays the
    // only box, so the run raised nothing more.
    dialogs.answers = {true};
    QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
    ASSERT_TRUE(window->isRunning()) << dialogs.texts().join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !window->isRunning(); }, 240000)) << log().toStdString();
    EXPECT_GT(QFileInfo(target + "/tamsel.iso").size(), 4096) << log().toStdString();
    EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join('\n').toStdString();
}

TEST_F(DiscWindowRun, AsksTheQuestionsTheCommandLineAsksForTheSamePlan)
{
    addTitles({clip("first.mp4")});
    // A low bitrate and an image already in the target: two questions.
    find<QRadioButton>("fixedBitrateRadio")->setChecked(true);
    // 1500 kbit/s is low enough to draw the picture question that 2000 in addTitles avoids; the
    // existing image draws the second question.
    find<QSpinBox>("bitrateSpin")->setValue(1500);
    find<QCheckBox>("makeIsoCheck")->setChecked(true);
    const QString target = path("DVD");
    ASSERT_TRUE(QDir().mkpath(target));
    WriteFile(target + "/tamsel.iso", QByteArray(4096, 'o'));
    find<QLineEdit>("targetEdit")->setText(target);

    // The same target and ISO choice are given to the command-line planner together with the
    // window's project; its plan must hold no refusal and exactly two questions.
    DiscOptions options;
    options.dvdFolder = target;
    options.iso = true;
    const DiscCommandPlan command = PlanDiscCommand(options, window->project());
    ASSERT_TRUE(command.refusal.isEmpty()) << command.refusal.toStdString();
    ASSERT_EQ(command.questions.size(), 2) << command.questions.join('\n').toStdString();

    // Yes to the first, No to the second: both asked, in the command line's words and order.
    dialogs.answers = {true, false};
    // The No to the second question stops the run before it starts, and the texts of the boxes
    // must equal the planner's questions word for word and in order.
    QTest::mouseClick(find<QPushButton>("makeDiscButton"), Qt::LeftButton);
    EXPECT_FALSE(window->isRunning());
    QStringList asked;
    for (const auto& shown : dialogs.shown)
        asked << shown.text;
    EXPECT_EQ(asked, command.questions);
}
