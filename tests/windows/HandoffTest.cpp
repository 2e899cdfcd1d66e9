/*
 * Checks when the main window opens the authoring dialog, and what it puts into it. The dialog
 * opens after a conversion that ends with exit code 0 and shutdown not ticked, or on a
 * double-click of the memo. A ModalWatcher records the dialog's fields through look() while the
 * modal dialog is open. Each test then checks the Shown copy after the dialog has closed. The
 * Handoff fixture's convert() fills the source, target, TV standard, aspect and size controls,
 * starts the conversion, and waits up to two minutes for the memo's end line.
 */
#include "AuthoringTestSupport.h"
#include "FakeDialogs.h"

#include "windows/AuthoringDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the dialog showed while it was open.
struct Shown {
    // Holds the dialog's field texts, read out before the dialog closes and is destroyed.
    QString edit1, edit2, edit3, edit4, aspect, tvStandard;
    bool makeIso = true;
    bool burn = true;
};

Shown look(AuthoringDialog& dialog)
{
    Shown s;
    s.edit1 = dialog.findChild<QLineEdit*>("Edit1")->text();
    s.edit2 = dialog.findChild<QLineEdit*>("Edit2")->text();
    s.edit3 = dialog.findChild<QLineEdit*>("Edit3")->text();
    s.edit4 = dialog.findChild<QLineEdit*>("Edit4")->text();
    // In the dialog, ComboBox2 holds the aspect and ComboBox1 the TV standard, the reverse of the
    // main window.
    s.aspect = dialog.findChild<QComboBox*>("ComboBox2")->currentText();
    s.tvStandard = dialog.findChild<QComboBox*>("ComboBox1")->currentText();
    s.makeIso = dialog.findChild<QCheckBox*>("CheckBox1")->isChecked();
    s.burn = dialog.findChild<QCheckBox*>("CheckBox2")->isChecked();
    return s;
}

struct Handoff : MainWindowInProgramFolder<FakeStarter> {
    // Converts source into output with the main window's TV standard and aspect; returns
    // whether the authoring dialog opened, and what it showed.
    bool convert(const QString& source, const QString& output, int tvStandard, int aspect, Shown& shown)
    {
        find<QLineEdit>("Edit1")->setText(source);
        find<QLineEdit>("Edit2")->setText(output);
        // In the main window, ComboBox2 is the TV standard (0 PAL, 1 NTSC) and ComboBox1 the
        // aspect (0 4:3, 1 16:9, 2 Autoaspect).
        find<QComboBox>("ComboBox2")->setCurrentIndex(tvStandard);
        find<QComboBox>("ComboBox1")->setCurrentIndex(aspect);
        // The frame size follows the standard: 480 lines for NTSC, 576 for PAL.
        find<QLineEdit>("Edit4")->setText(tvStandard == 1 ? "720:480" : "720:576");
        find<QPlainTextEdit>("Memo1")->clear();
        ModalWatcher<AuthoringDialog> watcher([&](AuthoringDialog& dialog) { shown = look(dialog); });
        QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
        const bool ended = WaitUntil(
            [this] { return find<QPlainTextEdit>("Memo1")->toPlainText().contains("Finish with exitcode: "); }, 120000);
        EXPECT_TRUE(ended);
        // The dialog opens, and is closed, inside the completion handling that wrote the line.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Tells whether the dialog appeared at all during the run.
        return watcher.seen();
    }
};

} // namespace

TEST_F(Handoff, DoubleClickOnTheMemoOpensTheDialogAlmostEmpty)
{
    // The main window is set to NTSC and 16:9, yet the dialog shows PAL and 4:3, so none of these
    // settings reach it on a double-click.
    find<QComboBox>("ComboBox2")->setCurrentIndex(1); // NTSC
    find<QComboBox>("ComboBox1")->setCurrentIndex(1); // 16:9
    find<QLineEdit>("Edit2")->setText("/video/film.mpg");
    Shown shown;
    ModalWatcher<AuthoringDialog> watcher([&](AuthoringDialog& dialog) { shown = look(dialog); });
    QTest::mouseDClick(find<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
    ASSERT_TRUE(watcher.seen());
    EXPECT_EQ(shown.edit1, "");
    EXPECT_EQ(shown.edit2, "");
    EXPECT_EQ(shown.edit3, "720x576");
    EXPECT_EQ(shown.edit4, "de");
    EXPECT_EQ(shown.aspect, "4:3");
    EXPECT_EQ(shown.tvStandard, "PAL");
    EXPECT_FALSE(shown.makeIso);
    EXPECT_FALSE(shown.burn);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone after closing";
    EXPECT_TRUE(form->findChildren<AuthoringDialog*>().isEmpty()) << "and destroyed";
}

TEST_F(Handoff, AConversionThatEndedWellOpensTheDialogFilledFromIt)
{
    ClipSpec clip{.seconds = 1};
    // The clip's own 16:9 is what case 3 (aspect index 2) must arrive as.
    clip.displayAspect = "16:9"; // what "Autoaspect" finds when the conversion starts
    const QString source = MakeClip(work.path() + "/clip.avi", clip);

    struct Case {
        int tv;
        int aspect;
        QString size;
        QString aspectText;
        QString tvText;
    };
    const QList<Case> cases = {
        {0, 1, "720x576", "16:9", "PAL"},
        {1, 0, "720x480", "4:3", "NTSC"},
        {0, 2, "720x576", "16:9", "PAL"}, // "Autoaspect" arrives as the aspect it stood for
    };
    for (const Case& c : cases) {
        const QString output = work.path() + QStringLiteral("/film-%1-%2.mpg").arg(c.tv).arg(c.aspect);
        Shown shown;
        ASSERT_TRUE(convert(source, output, c.tv, c.aspect, shown)) << output.toStdString();
        EXPECT_EQ(shown.edit1, output);
        // The dialog's target is a DVD folder next to the converted output.
        EXPECT_EQ(shown.edit2, work.path() + "/DVD");
        EXPECT_EQ(shown.edit3, c.size);
        EXPECT_EQ(shown.edit4, "de");
        EXPECT_EQ(shown.aspect, c.aspectText) << c.aspect;
        EXPECT_EQ(shown.tvStandard, c.tvText);
        EXPECT_FALSE(shown.makeIso);
        EXPECT_FALSE(shown.burn);
    }
}

TEST_F(Handoff, AnOutputWithoutAFolderGivesTheBareTargetDVD)
{
    ClipSpec clip{.seconds = 1};
    const QString source = MakeClip(work.path() + "/clip.avi", clip);
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Shown shown;
    // A bare relative target name has no folder part, so the DVD target is just "DVD".
    ASSERT_TRUE(convert(source, "film.mpg", 0, 0, shown));
    EXPECT_EQ(shown.edit1, "film.mpg");
    EXPECT_EQ(shown.edit2, "DVD");
}

TEST_F(Handoff, NoDialogAfterAFailedConversionOrWithShutdownTicked)
{
    Shown shown;
    // A missing source ends without exit code 0, and no dialog opens.
    EXPECT_FALSE(convert(work.path() + "/no such clip.avi", work.path() + "/out.mpg", 0, 0, shown));
    EXPECT_FALSE(find<QPlainTextEdit>("Memo1")->toPlainText().contains("Finish with exitcode: 0"));

    ClipSpec clip{.seconds = 1};
    const QString source = MakeClip(work.path() + "/clip.avi", clip);
    find<QCheckBox>("CheckBox1")->setChecked(true); // after convert shutdown
    find<QLineEdit>("Edit1")->setText(source);
    find<QLineEdit>("Edit2")->setText(work.path() + "/shut.mpg");
    ModalWatcher<AuthoringDialog> watcher([](AuthoringDialog&) {});
    QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
    // The wait is on the shutdown request instead of the memo. Events are then processed so that a
    // dialog queued by the same completion would already have shown.
    ASSERT_TRUE(WaitUntil([this] { return shutdown.requests > 0; }, 120000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(watcher.seen());
}
