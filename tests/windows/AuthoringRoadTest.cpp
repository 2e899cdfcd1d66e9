#include "authoring/ImageSizeReport.h"
#include "AuthoringTestSupport.h"
#include "FakeDialogs.h"

#include "platform/ProgramStarter.h"
#include "windows/AuthoringDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// From a clip to a burned image: the main window converts, the authoring dialog opens filled,
// "Start" with "Burn the ISO" builds the DVD folder, packs it into an image, clears the folder
// away and starts the burner, here a script that writes down what it was given.
struct AuthoringRoad : MainWindowInProgramFolder<DetachedProgramStarter> {
    void SetUp() override
    {
        MainWindowInProgramFolder::SetUp();
        const QString burner = programFolder + "burner.sh";
        // The script writes to a ".part" file and renames it, so the test's wait below never reads
        // a half-written argument list.
        WriteFile(burner, "#!/bin/sh\n"
                          "out=\"$(dirname \"$0\")/burner-args\"\n"
                          "printf '%s\\n' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out.txt\"\n");
        // Without the owner execute bit the starter could not run the script.
        QFile::setPermissions(burner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The burner's command line comes from this file: the script's path, then a quoted
        // placeholder.
        WriteFile(programFolder + "burniso.txt", burner.toUtf8() + "\n\"%s\"\n");
    }

    void travel(const QString& folder, const QString& name, const QString& discName)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        ClipSpec clip{.seconds = 1, .audioChannels = 2, .displayAspect = "16:9"};
        const QString source = MakeClip(folder + "/" + name + ".avi", clip);
        const QString output = folder + "/" + name + ".mpg";
        const QString target = folder + "/DVD";
        const QString image = target + "/tamsel.iso";
        find<QLineEdit>("Edit1")->setText(source);
        find<QLineEdit>("Edit2")->setText(output);
        find<QComboBox>("ComboBox1")->setCurrentIndex(1); // 16:9

        QString memoAtEnd;
        QString shownSource, shownTarget, shownAspect;
        ModalWatcher<AuthoringDialog> watcher([&](AuthoringDialog& dialog) {
            shownSource = dialog.findChild<QLineEdit*>("Edit1")->text();
            shownTarget = dialog.findChild<QLineEdit*>("Edit2")->text();
            shownAspect = dialog.findChild<QComboBox*>("ComboBox2")->currentText();
            QTest::mouseClick(dialog.findChild<QCheckBox*>("CheckBox2"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>("Button4"), Qt::LeftButton);
            auto* memo = dialog.findChild<QPlainTextEdit*>("Memo1");
            // Waits for the memo to name the image or for any message dialog, up to two minutes,
            // so a failing run ends early instead of timing out.
            WaitUntil([&] { return memo->toPlainText().contains(image) || !dialogs.shown.isEmpty(); }, 120000);
            memoAtEnd = memo->toPlainText();
            // Closing the dialog lets the main window's modal wait below finish.
            QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);
        // The timeout is double the inner wait, since conversion also runs first; on failure the
        // main memo is printed.
        ASSERT_TRUE(WaitUntil([&] { return watcher.seen() && !QApplication::activeModalWidget(); }, 240000))
            << find<QPlainTextEdit>("Memo1")->toPlainText().toStdString();

        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();
        // The dialog's source must be the main window's converted output, not the original clip.
        EXPECT_EQ(shownSource, output);
        EXPECT_EQ(shownTarget, target);
        EXPECT_EQ(shownAspect, "16:9");
        EXPECT_TRUE(memoAtEnd.endsWith("ISO Finish\n" + image + "\n" + ImageSizeLines(QFileInfo(image).size()).join('\n')))
            << memoAtEnd.toStdString();
        EXPECT_EQ(ImageVolumeId(image), discName);

        // Packing the image must remove the DVD folder's contents, leaving only the image.
        EXPECT_EQ(FolderEntries(target), QStringList({"tamsel.iso"})) << "VIDEO_TS and AUDIO_TS are gone";
        const QString listing = ImageListing(image);
        EXPECT_TRUE(listing.contains("/VIDEO_TS/VIDEO_TS.IFO;1")) << listing.toStdString();
        EXPECT_TRUE(listing.contains("/VIDEO_TS/VTS_01_1.VOB;1")) << listing.toStdString();
        EXPECT_FALSE(QFileInfo::exists(programFolder + "convert.xml"));

        const QString arguments = programFolder + "burner-args.txt";
        // The burner is started detached, so its argument file may appear only after the dialog
        // has closed.
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(arguments); }, 30000));
        // Exactly one argument, the full image path, even when the path holds blanks or quotes.
        EXPECT_EQ(QString::fromUtf8(ReadFile(arguments)), image + "\n");
    }
};

} // namespace

TEST_F(AuthoringRoad, FromAClipToTheBurner)
{
    travel(work.path() + "/video", "film", "FILM");
}

TEST_F(AuthoringRoad, NamesWithBlanksQuotesAmpersandsAndAccents)
{
    // Folder and clip names carry blanks, quotes, ampersands, angle brackets and accents that must
    // survive each step and the burner call.
    travel(work.path() + QString::fromUtf8("/Vidéo & \"Co\" <1>"), QString::fromUtf8("Film 'ü' & \"Ærø\""),
           "FILM_________R__");
}
