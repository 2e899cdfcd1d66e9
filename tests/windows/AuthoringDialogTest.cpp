/*
 * Widget tests for AuthoringDialog, each built against fake dialogs and a fake program starter in
 * a program folder of its own. They check the fixed layout, the file and folder pickers, and the
 * rule that ticking burn also ticks the image box. They also cover whole runs: dvdauthor building
 * VIDEO_TS from a test MPEG, mkisofs making tamsel.iso, and the burner named in burniso.txt being
 * started. Failure paths check what the dialog removes, keeps and reports in Memo1 and through the
 * fake dialogs. Runs are started by clicking Button4 and awaited by polling both runners until
 * neither is busy.
 */
#include "AuthoringTestSupport.h"
#include "FakeDialogs.h"

#include "authoring/AuthoringCommands.h"
#include "authoring/ImageSizeReport.h"
#include "authoring/ProjectFile.h"
#include "platform/ConsoleRunner.h"
#include "platform/ProgramStarter.h"
#include "windows/AuthoringDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The dialog on its own, with fake dialogs and starter and a program folder of its own.
struct AuthoringDialogTest : ProgramFolderTest<FakeStarter> {
    // Made anew in SetUp; a test may replace it with a dialog built on other services.
    std::unique_ptr<AuthoringDialog> form;

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        form = std::make_unique<AuthoringDialog>(services());
    }

    template <typename Widget>
    Widget* find(const char* name)
    {
        // A missing child records a failure but still returns nullptr, so callers that dereference
        // must be sure it exists.
        Widget* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return find<QCheckBox>(name); }
    QPlainTextEdit* memo() { return find<QPlainTextEdit>("Memo1"); }
    // Clicking through QAbstractButton works for push buttons and check boxes alike.
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    // A source and target for a real dvdauthor run.
    QString source;
    QString target;
    // Makes a real DVD MPEG with the given aspect and fills the dialog with it; "16:9" maps to
    // Wide16x9, any other text to 4:3.
    void prepareRun(const QString& aspect = "4:3")
    {
        source = MakeDvdStream(work.path() + "/film.mpg", aspect);
        target = work.path() + "/DVD";
        form->fill({source, target, "720x576", aspect == "16:9" ? DvdAspect::Wide16x9 : DvdAspect::Standard4x3, TvStandard::Pal});
        form->show(); // findDvdauthor finds dvdauthor
    }
    // Both runners must be idle, so a wait does not end between the dvdauthor run and the image
    // run that follows it.
    bool quiet() { return !form->dvdauthorRunner().isRunning() && !form->isoRunner().isRunning(); }
    void startAndWait()
    {
        click("Button4");
        // Gives the whole run up to two minutes.
        ASSERT_TRUE(WaitUntil([this] { return quiet(); }, 120000));
    }
    // The project file dvdauthor is given lives in the program folder as convert.xml.
    QString projectFile() const { return programFolder + "convert.xml"; }
};

struct Place {
    const char* name;
    QRect geometry;
    QString text;
};

} // namespace

TEST_F(AuthoringDialogTest, ControlsTheirPlacesCaptionsAndItems)
{
    EXPECT_EQ(form->windowTitle(), "DVDAuthor menu");
    EXPECT_EQ(form->size(), QSize(483, 216));
    EXPECT_TRUE(form->isModal());

    // The required layout: every control's objectName, place and starting text. Scripts and
    // users click at these places; a change here is a change users see.
    const QList<Place> places = {
        {"Label1", {16, 16, 25, 13}, "VOB:"},         {"Edit1", {48, 13, 313, 21}, ""},
        {"Button1", {360, 10, 75, 25}, "Open"},       {"Label2", {14, 42, 31, 13}, "Target"},
        {"Edit2", {51, 40, 302, 21}, ""},             {"Button2", {360, 40, 75, 25}, "Target"},
        {"Label3", {14, 72, 3, 13}, ""},              {"Label4", {146, 69, 27, 13}, "Lang:"},
        {"Edit4", {176, 66, 41, 21}, "de"},           {"Edit3", {219, 66, 78, 21}, ""},
        {"ComboBox2", {300, 66, 57, 21}, "4:3"},      {"ComboBox1", {368, 66, 57, 21}, "PAL"},
        {"Memo1", {8, 92, 457, 89}, ""},              {"Button4", {24, 184, 75, 25}, "Start"},
        {"CheckBox1", {128, 192, 89, 17}, "Make an ISO"}, {"CheckBox2", {256, 192, 97, 17}, "Burn the ISO"},
        {"Button3", {392, 184, 75, 25}, "Close"},
    };
    // Every listed control must exist, sit exactly at its geometry and show its starting text.
    for (const Place& p : places) {
        QWidget* widget = find<QWidget>(p.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        QString text;
        // Text is read according to the widget's type; a type not listed leaves it empty.
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            text = line->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            text = combo->currentText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            text = plain->toPlainText();
        EXPECT_EQ(text, p.text) << p.name;
    }

    // Both combo boxes must be fixed lists with their items in this order.
    for (const auto& [name, items] : {std::pair{"ComboBox2", QStringList{"4:3", "16:9"}},
                                      std::pair{"ComboBox1", QStringList{"PAL", "NTSC"}}}) {
        auto* combo = find<QComboBox>(name);
        EXPECT_FALSE(combo->isEditable()) << name;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        EXPECT_EQ(texts, items) << name;
    }
    EXPECT_FALSE(check("CheckBox1")->isChecked());
    EXPECT_FALSE(check("CheckBox2")->isChecked());
    // These settings stay empty until show or Start fill them.
    EXPECT_TRUE(form->dvdauthorPath.isEmpty());
    EXPECT_TRUE(form->burnProgram.isEmpty());
    EXPECT_TRUE(form->burnParams.isEmpty());

    const QStringList tabOrder = {"Edit1",     "Button1",   "Edit2",     "Button2",   "Memo1",
                                  "Button3",   "Button4",   "ComboBox1", "CheckBox1", "CheckBox2",
                                  "ComboBox2", "Edit3",     "Edit4"};
    QStringList chain;
    QWidget* widget = find<QWidget>("Edit1");
    // Walks the focus chain from Edit1 for at most 200 steps, taking each listed name the first
    // time it appears and skipping unlisted widgets. It stops once all 13 are found, and the bound
    // ends the walk on a chain that never reaches some of them.
    for (int i = 0; i < 200 && chain.size() < tabOrder.size(); ++i, widget = widget->nextInFocusChain())
        if (tabOrder.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
    EXPECT_EQ(chain, tabOrder);
}

TEST_F(AuthoringDialogTest, OpensCentredOverItsOwnerAndEscapeDoesNotCloseIt)
{
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    AuthoringDialog dialog(services(), &owner);
    // Centred on the owner already at construction, before show.
    EXPECT_EQ(dialog.geometry().center(), owner.geometry().center());

    dialog.show();
    // Escape is ignored; only Close (Button3) hides the dialog, and it does so with a Rejected
    // result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button3"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(AuthoringDialogTest, ShowingFindsDvdauthorBesideTheProgramFirst)
{
    form->show();
    // With nothing in the program folder, the dvdauthor found on the search path is used.
    EXPECT_EQ(form->dvdauthorPath, QStandardPaths::findExecutable("dvdauthor"));
    EXPECT_FALSE(form->dvdauthorPath.isEmpty());

    // A file without execute permission in the program folder is passed over.
    WriteFile(programFolder + "dvdauthor", "#!/bin/sh\n");
    AuthoringDialog second(services());
    second.show();
    EXPECT_EQ(second.dvdauthorPath, QStandardPaths::findExecutable("dvdauthor")) << "not executable: not taken";

    // Once executable, the program folder's copy wins over the search path.
    QFile::setPermissions(programFolder + "dvdauthor", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AuthoringDialog third(services());
    third.show();
    EXPECT_EQ(third.dvdauthorPath, programFolder + "dvdauthor");
}

TEST_F(AuthoringDialogTest, OpenTakesTheFileItsSizeAndProposesATarget)
{
    const QString folder = work.path() + "/video/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "film.vob");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 2097151 bytes, one short of 2 MiB: 2097151 / 1048576 ≈ 1.99, shown below as "1 MB", so the
    // size is rounded down.
    ASSERT_TRUE(file.resize(2097151));
    file.close();

    // An empty name stands for a cancelled file dialog: nothing changes.
    dialogs.filesToOpen = {""}; // cancelled
    click("Button1");
    // The open dialog is asked with this exact filter string.
    EXPECT_EQ(dialogs.openFilters, QStringList({"VOB (*.vob);;All files (*)"}));
    EXPECT_EQ(edit("Edit1")->text(), "");
    EXPECT_EQ(edit("Edit2")->text(), "");
    EXPECT_EQ(find<QLabel>("Label3")->text(), "");

    dialogs.filesToOpen = {folder + "film.vob"};
    click("Button1");
    EXPECT_EQ(edit("Edit1")->text(), folder + "film.vob");
    EXPECT_EQ(find<QLabel>("Label3")->text(), "File size: 1 MB");
    EXPECT_GT(find<QLabel>("Label3")->width(), 3) << "the label is sized to its text";
    // The proposed target is the chosen file's folder plus "DVD".
    EXPECT_EQ(edit("Edit2")->text(), folder + "DVD");

    // A file that cannot be opened: the name is taken, the rest stays.
    dialogs.filesToOpen = {work.path() + "/gone.vob"};
    // A name that cannot be opened is reported once; Edit1 takes it while the size label and
    // target keep their earlier values.
    click("Button1");
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith("Cannot open file \"" + work.path() + "/gone.vob\"."));
    EXPECT_EQ(edit("Edit1")->text(), work.path() + "/gone.vob");
    EXPECT_EQ(find<QLabel>("Label3")->text(), "File size: 1 MB");
    EXPECT_EQ(edit("Edit2")->text(), folder + "DVD");
}

TEST_F(AuthoringDialogTest, TheTargetPickerFillsOrEmptiesTheTarget)
{
    edit("Edit2")->setText("/somewhere/DVD");
    // Two answers queued, one used per click.
    dialogs.foldersToPick = {"/", ""};
    click("Button2");
    EXPECT_EQ(edit("Edit2")->text(), "/"); // the root keeps its final "/"
    click("Button2");
    EXPECT_EQ(edit("Edit2")->text(), ""); // cancelled: emptied
    // The same title is shown for each pick.
    EXPECT_EQ(dialogs.pickTitles, QStringList({"Target folder for the DVD", "Target folder for the DVD"}));
}

TEST_F(AuthoringDialogTest, BurningAlwaysMakesAnImage)
{
    QCheckBox* makeIso = check("CheckBox1");
    QCheckBox* burn = check("CheckBox2");
    // Ticking burn ticks the image box too.
    click("CheckBox2");
    EXPECT_TRUE(burn->isChecked());
    EXPECT_TRUE(makeIso->isChecked());
    click("CheckBox2");
    EXPECT_FALSE(burn->isChecked());
    EXPECT_TRUE(makeIso->isChecked()) << "unticking burn leaves the image";
    click("CheckBox1");
    EXPECT_FALSE(makeIso->isChecked());
    // Image on, burn on, image off: burn stays ticked with no image, the state
    // BurnWithTheImageUntickedStopsAfterFinish runs in.
    click("CheckBox1");
    click("CheckBox2");
    click("CheckBox1"); // an image can still be refused by hand
    EXPECT_TRUE(burn->isChecked());
    EXPECT_FALSE(makeIso->isChecked());
}

TEST_F(AuthoringDialogTest, EveryReportOfARunIsAMemoLine)
{
    struct Case {
        const char* name;
        QList<std::pair<QString, bool>> reports;
        QString memo;
    };
    const QList<Case> cases = {
        {"a line split over two blocks", {{"ab", true}, {"abcd", false}, {"", true}}, "ab\nabcd\n"},
        {"a last line without its end, twice", {{"xyz", true}, {"xyz", false}}, "xyz\nxyz"},
        {"an empty first line is kept", {{"", true}, {"next", false}}, "\nnext"},
        {"two empty lines", {{"", true}, {"", true}}, "\n"},
    };
    for (const Case& c : cases) {
        // A fresh dialog per case, so the memo starts empty.
        AuthoringDialog dialog(services());
        // In each case every report ends up as its own memo block, whatever the flag. toPlainText
        // joins blocks with "\n", so two empty reports read back as "\n".
        for (const auto& [text, startsOnNewLine] : c.reports)
            dialog.onIsoOutput(text, startsOnNewLine);
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("Memo1")->toPlainText(), c.memo) << c.name;
    }
}

TEST_F(AuthoringDialogTest, ATargetWithAVideoFolderIsRefusedAndNothingChanges)
{
    target = work.path() + "/DVD";
    ASSERT_TRUE(QDir().mkpath(target + "/VIDEO_TS"));
    // Burn settings and a ticked burn box are set up so the test shows the refusal comes before
    // they are read.
    WriteFile(programFolder + "burniso.txt", "/usr/bin/burner\n%s\n");
    form->fill({work.path() + "/film.mpg", target, "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    memo()->setPlainText("earlier output");
    click("CheckBox2");

    // The refusal is a plain message with no icon, shown once.
    click("Button4");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, "message");
    EXPECT_EQ(dialogs.shown.first().text, "Sorry this folder is not empty");
    EXPECT_EQ(dialogs.shown.first().icon, Dialogs::Icon::None);
    EXPECT_FALSE(QFileInfo::exists(projectFile()));
    EXPECT_EQ(memo()->toPlainText(), "earlier output");
    EXPECT_TRUE(form->burnProgram.isEmpty()) << "the burn settings are not read";
    EXPECT_FALSE(form->dvdauthorRunner().isRunning());
    // The target is left with just the VIDEO_TS folder it had.
    EXPECT_EQ(FolderEntries(target), QStringList({"VIDEO_TS"}));
}

TEST_F(AuthoringDialogTest, DvdauthorBuildsTheDvdFolderAndStopsWithoutAnImage)
{
    prepareRun("16:9");
    memo()->setPlainText("kept");
    startAndWait();

    const QStringList lines = MemoLines(memo());
    // A dvdauthor-only run keeps the earlier memo text; the image run clears it.
    EXPECT_EQ(lines.first(), "kept") << "the memo is not cleared";
    EXPECT_EQ(lines.last(), "Finish");
    EXPECT_TRUE(lines.contains("DVDAuthor::dvdauthor, version 0.7.2.")) << memo()->toPlainText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + "/VIDEO_TS/VIDEO_TS.IFO"));
    EXPECT_TRUE(QFileInfo::exists(target + "/VIDEO_TS/VTS_01_1.VOB"));
    EXPECT_TRUE(QFileInfo(target + "/AUDIO_TS").isDir());
    // The image box is not ticked, so no image is made.
    EXPECT_FALSE(QFileInfo::exists(target + "/tamsel.iso"));

    // The project file stays in the program's folder, as written from the boxes.
    EXPECT_EQ(form->projectFile(), projectFile());
    ProjectValues values{target, "PAL", "16:9", true, "720x576", "de", source};
    // The expected text comes from ProjectFileText with the values the boxes hold, Edit4's default
    // "de" among them, so the file must match byte for byte.
    EXPECT_EQ(ReadFile(projectFile()), ProjectFileText(values));
    // dvdauthor is run with -x on the project file.
    EXPECT_EQ(form->dvdauthorRunner().arguments(), QStringList({"-x", projectFile()}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(AuthoringDialogTest, AFailedDvdauthorRunIsReportedAndGoesNoFurther)
{
    // The source does not exist, so dvdauthor fails; burn is ticked to show nothing goes further.
    form->fill({work.path() + "/missing.mpg", work.path() + "/DVD", "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    click("CheckBox2");
    startAndWait();
    const QString target = work.path() + "/DVD";
    const QStringList lines = MemoLines(memo());
    ASSERT_GE(lines.size(), 4);
    // After the error line, the removals come children first and the target last.
    EXPECT_EQ(lines.mid(lines.size() - 4), QStringList({"DVDAuthor return an error", "Removed " + target + "/VIDEO_TS",
                                                        "Removed " + target + "/AUDIO_TS", "Removed " + target}));
    EXPECT_TRUE(memo()->toPlainText().contains("missing.mpg")) << "dvdauthor's own output tells why";
    EXPECT_FALSE(QFileInfo::exists(target)) << "the run made the target, and it went with the failure";
    // The project file stays after a failed run.
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(AuthoringDialogTest, AVobThatBreaksTheRulesIsNamedAndNoAuthorsNothing)
{
    source = MakeHighDefinitionMpeg2Stream(work.path() + "/camera.mpg");
    target = work.path() + "/DVD";
    WriteFile(programFolder + "burniso.txt", "/usr/bin/burner\n%s\n");
    form->fill({source, target, "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    click("CheckBox2");
    // The fake answers No to the question.
    dialogs.answers = {false};
    click("Button4");

    // The memo holds exactly one line per broken rule and nothing else.
    EXPECT_EQ(MemoLines(memo()),
              QStringList({"Picture size 1920x1080: a PAL DVD takes 720x576, 704x576, 352x576 or 352x288",
                           "Display aspect 16:9 at width 1920: a DVD takes 16:9 only at width 720 or 704",
                           "Maximum video bitrate 20000 kbit/s: a DVD takes at most 9800 kbit/s",
                           "Audio stream 1 sampling rate 44100 Hz: a DVD takes 48000 Hz"}));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().kind, "question");
    EXPECT_EQ(dialogs.shown.first().icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown.first().text.endsWith("Author it anyway?")) << dialogs.shown.first().text.toStdString();
    // Answering No leaves no run, no target, no project file and unread burn settings.
    EXPECT_FALSE(form->dvdauthorRunner().isRunning());
    EXPECT_FALSE(QFileInfo::exists(target)) << "no VIDEO_TS, nothing at all";
    EXPECT_FALSE(QFileInfo::exists(projectFile()));
    EXPECT_TRUE(form->burnProgram.isEmpty()) << "the burn settings are not read";

    // "Yes" hands it to dvdauthor all the same.
    click("CheckBox2");
    click("CheckBox1");
    dialogs.answers = {true};
    startAndWait();
    // The question is asked again, for two shown in all.
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(memo()->toPlainText().contains("DVDAuthor::dvdauthor, version 0.7.2."))
        << memo()->toPlainText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
}

TEST_F(AuthoringDialogTest, ASixMinuteTitleGetsTwoChaptersAndTheDiscTheTitlesName)
{
    // A 361-second stream, just over six minutes.
    source = MakeLongDvdStream(work.path() + "/Six minutes.mpg", 361);
    target = work.path() + "/DVD";
    form->fill({source, target, "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    // Image ticked without burn, so the run ends with the image and nothing is started.
    click("CheckBox1");
    startAndWait();

    const QString image = target + "/tamsel.iso";
    const QStringList lines = MemoLines(memo());
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({"ISO Finish", image, ImageSizeLines(QFileInfo(image).size()).join('\n')}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(FirstTitleChapters(image), 2) << "a mark at 0:00 and one at 5:00";
    // "Six minutes.mpg" gives the volume id "SIX_MINUTES": upper case, with the space turned into
    // an underscore.
    EXPECT_EQ(ImageVolumeId(image), "SIX_MINUTES");
}

TEST_F(AuthoringDialogTest, AfterAFailedRunOnlyWhatItMadeGoesAndStartWorksAgain)
{
    struct Case {
        const char* name;
        QByteArray source;        // what the failing run is given
        QStringList ownFolders;   // in the target before the run
    };
    const QByteArray stream = ReadFile(MakeDvdStream(work.path() + "/film.mpg"));
    // Over 300000 bytes, so 30% of it is still a sizable partial MPEG: 400000 bytes would leave
    // 120000.
    ASSERT_GT(stream.size(), 300000);
    const QList<Case> cases = {
        {"a file that is not MPEG", QByteArray(200000, 'x'), {}},
        {"a damaged MPEG that leaves a partial VOB", stream.left(stream.size() * 3 / 10), {"extras", "AUDIO_TS"}},
    };
    for (const Case& c : cases) {
        // The folder is named by the case's index, 0 or 1, from its place in the list.
        const QString folder = work.path() + "/" + QString::number(&c - cases.data());
        const QString bad = folder + "/bad.mpg";
        const QString target = folder + "/DVD";
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(bad, c.source);
        for (const QString& own : c.ownFolders) {
            ASSERT_TRUE(QDir().mkpath(target + "/" + own));
            WriteFile(target + "/" + own + "/mine.txt", "kept");
        }
        // Taken before the run, so the check after the failure shows only what the run made has
        // gone.
        const QStringList targetBefore = FolderEntries(target);

        AuthoringDialog dialog(services());
        dialog.fill({bad, target, "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
        dialog.show();
        // Only the dvdauthor runner is awaited, since the image box is never ticked here.
        const auto start = [&] {
            QTest::mouseClick(dialog.findChild<QPushButton*>("Button4"), Qt::LeftButton);
            return WaitUntil([&] { return !dialog.dvdauthorRunner().isRunning(); }, 120000);
        };
        auto* memo = dialog.findChild<QPlainTextEdit*>("Memo1");
        ASSERT_TRUE(start()) << c.name;
        const QStringList lines = MemoLines(memo);
        const qsizetype failed = lines.indexOf("DVDAuthor return an error");
        ASSERT_GE(failed, 0) << c.name << "\n" << memo->toPlainText().toStdString();
        // VIDEO_TS is the first thing removed after the error line.
        EXPECT_EQ(lines.value(failed + 1), "Removed " + target + "/VIDEO_TS") << c.name;
        // AUDIO_TS in the second case was there before the run, so it stays even though a run
        // makes one.
        EXPECT_EQ(FolderEntries(target), targetBefore) << c.name;
        for (const QString& own : c.ownFolders)
            EXPECT_EQ(ReadFile(target + "/" + own + "/mine.txt"), "kept") << c.name;
        // The check may have asked about the bad file (the fake says Yes); the good one passes.
        for (const FakeDialogs::Shown& box : dialogs.shown)
            EXPECT_EQ(box.kind, "question") << c.name << box.text.toStdString();
        // Cleared so the good run's check below sees only boxes shown after the retry.
        dialogs.shown.clear();

        // The same dialog is retried with the good file, to show Start works again after the
        // failure.
        dialog.findChild<QLineEdit*>("Edit1")->setText(work.path() + "/film.mpg");
        ASSERT_TRUE(start()) << c.name;
        EXPECT_EQ(MemoLines(memo).last(), "Finish") << c.name << "\n" << memo->toPlainText().toStdString();
        EXPECT_TRUE(QFileInfo::exists(target + "/VIDEO_TS/VTS_01_1.VOB")) << c.name;
        for (const QString& own : c.ownFolders)
            EXPECT_EQ(ReadFile(target + "/" + own + "/mine.txt"), "kept") << c.name;
        EXPECT_TRUE(dialogs.shown.isEmpty()) << c.name << dialogs.texts().join('|').toStdString();
    }
}

TEST_F(AuthoringDialogTest, TheImageReplacesTheDvdFolderAndGoesToTheBurner)
{
    prepareRun();
    // The program line starts with a %ProgramFiles% placeholder, and both lines end in CRLF.
    WriteFile(programFolder + "burniso.txt", "%ProgramFiles%/burner/burn\r\n-burn \"%s\" --eject\r\n");
    click("CheckBox2");
    startAndWait();

    const QString image = target + "/tamsel.iso";
    const QStringList lines = MemoLines(memo());
    ASSERT_GE(lines.size(), 4);
    // A small image: its size, and no word of another disc.
    const QString sizeLine = ImageSizeLines(QFileInfo(image).size()).join('\n');
    EXPECT_TRUE(sizeLine.startsWith("Image size: ")) << sizeLine.toStdString();
    EXPECT_FALSE(sizeLine.contains('\n'));
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"ISO Finish", image, sizeLine}));
    // The dvdauthor run's "Finish" is gone, because the memo is cleared before the image run.
    EXPECT_FALSE(lines.contains("Finish")) << "the memo was cleared for the image";
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();

    // After the image is made, only it remains in the target.
    EXPECT_EQ(FolderEntries(target), QStringList({"tamsel.iso"}));
    EXPECT_TRUE(ImageListing(image).contains("/VIDEO_TS/VTS_01_1.VOB;1")) << ImageListing(image).toStdString();
    // The project file is removed once the image is made.
    EXPECT_FALSE(QFileInfo::exists(projectFile()));
    EXPECT_EQ(QDir::currentPath() + "/", QDir(programFolder).canonicalPath() + "/");
    EXPECT_EQ(form->isoRunner().arguments(),
              QStringList({"-dvd-video", "-udf", "-V", "FILM", "-o", image, target}));
    // "film.mpg" gives the volume id "FILM".
    EXPECT_EQ(ImageVolumeId(image), "FILM") << "named after film.mpg";

    // The placeholder stands for a folder this platform does not have: it goes.
    ASSERT_EQ(starter.starts.size(), 1);
    EXPECT_EQ(starter.starts.first().program, "burner/burn");
    // The parameter line is split into arguments, its quotes dropped and %s replaced by the image
    // path.
    EXPECT_EQ(starter.starts.first().arguments, QStringList({"-burn", image, "--eject"}));
    // The burner is started with an empty working folder.
    EXPECT_EQ(starter.starts.first().workingFolder, "");
}

TEST_F(AuthoringDialogTest, ABurnerThatCannotStartIsNamedInTheMemo)
{
    // The real starter, with burners that cannot start: nothing runs whatever the case.
    DetachedProgramStarter realStarter;
    // The dialog is rebuilt on the real starter so that actual start failures reach the memo.
    form = std::make_unique<AuthoringDialog>(PlatformServices{dialogs, shutdown, realStarter, programFolder});
    const QString unexecutable = programFolder + "burner.sh";
    // A script without execute permission; if it ever ran it would leave a .ran file beside
    // itself.
    WriteFile(unexecutable, "#!/bin/sh\ntouch \"$0.ran\"\n");
    const struct {
        QString burner;
        QString reason;
    } cases[] = {
        {programFolder + "missing/burner", "No such file or directory"},
        {unexecutable, "Permission denied"},
    };
    prepareRun();
    click("CheckBox2");
    for (const auto& c : cases) {
        WriteFile(programFolder + "burniso.txt", c.burner.toUtf8() + "\n%s\n");
        // Each pass starts from a target without the previous pass's image.
        QFile::remove(target + "/tamsel.iso");
        startAndWait();
        const QString last = MemoLines(memo()).last();
        // The last memo line names the burner, followed by the reason the start failed.
        EXPECT_TRUE(last.startsWith("Cannot start the burner \"" + c.burner + "\": ")) << last.toStdString();
        EXPECT_TRUE(last.contains(c.reason)) << last.toStdString();
        const QString image = target + "/tamsel.iso";
        // The failure line comes straight after the image's finish, path and size lines.
        EXPECT_TRUE(memo()->toPlainText().contains("ISO Finish\n" + image + "\n"
                                                   + ImageSizeLines(QFileInfo(image).size()).join('\n') + "\n" + last))
            << memo()->toPlainText().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(unexecutable + ".ran"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(AuthoringDialogTest, BurnParametersThatAskForANumberFailAfterTheCleanUp)
{
    prepareRun();
    // %d asks for a number where only the image path is supplied.
    WriteFile(programFolder + "burniso.txt", "/usr/bin/burner\n-speed %d\n");
    click("CheckBox2");
    startAndWait();
    // The format error comes as an error box only after the image is made and the DVD folder
    // removed.
    EXPECT_EQ(dialogs.errors(), QStringList({"Format '-speed %d' invalid or incompatible with argument"}));
    const QStringList lines = MemoLines(memo());
    EXPECT_EQ(lines.mid(lines.size() - 2, 1), QStringList({target + "/tamsel.iso"}));
    EXPECT_TRUE(lines.last().startsWith("Image size: ")) << lines.last().toStdString();
    // The target holds only the image, and no burner is started.
    EXPECT_EQ(FolderEntries(target), QStringList({"tamsel.iso"}));
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(AuthoringDialogTest, BurnWithTheImageUntickedStopsAfterFinish)
{
    prepareRun();
    WriteFile(programFolder + "burniso.txt", "/usr/bin/burner\n%s\n");
    // Ticking burn ticks the image box, then that box is unticked, leaving burn on with no image.
    click("CheckBox2");
    click("CheckBox1");
    startAndWait();
    EXPECT_EQ(MemoLines(memo()).last(), "Finish");
    // The burn settings are read at Start even though no image is made.
    EXPECT_EQ(form->burnProgram, "/usr/bin/burner");
    EXPECT_EQ(FolderEntries(target), QStringList({"AUDIO_TS", "VIDEO_TS"}));
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
    // The DVD folder and project file stay, and no burner is started.
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(AuthoringDialogTest, AFailedImageKeepsTheDvdFolderAndTheProjectFile)
{
    prepareRun();
    WriteFile(programFolder + "burniso.txt", "/usr/bin/burner\n%s\n");
    // A folder with the image's name blocks mkisofs from writing the image file.
    ASSERT_TRUE(QDir().mkpath(target + "/tamsel.iso")); // mkisofs cannot write its image there
    click("CheckBox2");
    startAndWait();

    const QString last = MemoLines(memo()).last();
    EXPECT_TRUE(last.startsWith("mkisofs ended with exitcode ")) << last.toStdString();
    EXPECT_FALSE(last.startsWith("mkisofs ended with exitcode 0"));
    // No "ISO Finish" line; the DVD folder and project file are kept for a retry.
    EXPECT_FALSE(memo()->toPlainText().contains("ISO Finish"));
    EXPECT_TRUE(QFileInfo::exists(target + "/VIDEO_TS/VTS_01_1.VOB"));
    EXPECT_TRUE(QFileInfo(target + "/AUDIO_TS").isDir());
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(AuthoringDialogTest, AMissingMkisofsIsAnErrorAndTheDvdFolderStays)
{
    prepareRun();
    // dvdauthor beside the program, nothing along the search path.
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("dvdauthor"), programFolder + "dvdauthor"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", work.path().toUtf8());
    // Hiding and showing again repeats the search for dvdauthor under the changed PATH.
    form->hide();
    form->show();
    EXPECT_EQ(form->dvdauthorPath, programFolder + "dvdauthor");
    click("CheckBox1");
    click("Button4");
    const bool ended = WaitUntil([this] { return quiet(); }, 120000);
    // PATH is restored before the ASSERT, since a failing ASSERT returns at once and would leave
    // it changed.
    qputenv("PATH", path);
    ASSERT_TRUE(ended);

    ASSERT_EQ(dialogs.errors().size(), 1) << dialogs.texts().join('|').toStdString();
    // The failed start of mkisofs is reported once, as an error box.
    EXPECT_TRUE(dialogs.errors().first().startsWith("Cannot start the program \"mkisofs\"")) << dialogs.errors().first().toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + "/VIDEO_TS/VTS_01_1.VOB"));
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
}

TEST_F(AuthoringDialogTest, BurnSettingsAreReadAtEachStartWithBurnTicked)
{
    // A missing source with no target makes each Start fail quickly in dvdauthor.
    form->fill({work.path() + "/missing.mpg", QString(), "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    const QString settings = programFolder + "burniso.txt";
    int run = 0;
    const auto start = [&] {
        // A fresh target per start (DVD1, DVD2, ...), so no earlier run's folder stands in the
        // way.
        edit("Edit2")->setText(work.path() + QStringLiteral("/DVD%1").arg(++run));
        startAndWait();
    };

    WriteFile(settings, "/opt/first\n-a %s\n");
    start(); // not ticked: not read
    EXPECT_EQ(form->burnProgram, "");
    EXPECT_EQ(form->burnParams, "");

    click("CheckBox2");
    start();
    EXPECT_EQ(form->burnProgram, "/opt/first");
    EXPECT_EQ(form->burnParams, "-a %s");

    WriteFile(settings, "/opt/second\n");
    click("CheckBox2"); // unticked: what was read stays
    start();
    EXPECT_EQ(form->burnProgram, "/opt/first");
    EXPECT_EQ(form->burnParams, "-a %s");

    click("CheckBox2"); // the edit takes effect now
    start();
    EXPECT_EQ(form->burnProgram, "/opt/second");
    EXPECT_EQ(form->burnParams, "");

    ASSERT_TRUE(QFile::remove(settings));
    start(); // no file: the values stay
    EXPECT_EQ(form->burnProgram, "/opt/second");

    // A folder at the settings path exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(settings)); // there, but not readable as a file
    // Removed so that its absence afterwards proves nothing was written.
    QFile::remove(projectFile());
    edit("Edit2")->setText(work.path() + "/DVD-last");
    // Not awaited: the failed read stops Start before anything runs.
    click("Button4");
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(settings)) << dialogs.errors().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(projectFile())) << "nothing is written after a failed read";
    EXPECT_FALSE(form->dvdauthorRunner().isRunning());
}

TEST_F(AuthoringDialogTest, ASecondStartDuringARunIsRefusedAndClosingEndsTheRun)
{
    // dvdauthor waits for its source as long as nobody writes into this pipe.
    source = work.path() + "/waiting.mpg";
    // mkfifo makes a named pipe; with no writer, dvdauthor's read blocks and the run stays alive.
    ASSERT_EQ(RunProgram("mkfifo", {source}), 0);
    form->fill({source, work.path() + "/DVD", "720x576", DvdAspect::Standard4x3, TvStandard::Pal});
    form->show();
    click("CheckBox2");
    click("Button4");
    ASSERT_TRUE(form->dvdauthorRunner().isRunning());
    // Waits until dvdauthor's output naming the pipe is in the memo, so the run has truly begun.
    ASSERT_TRUE(WaitUntil([this] { return memo()->toPlainText().contains("waiting.mpg"); }, 60000));
    // The process id is kept to check afterwards that the process is gone.
    const qint64 pid = form->dvdauthorRunner().processId();

    edit("Edit2")->setText(work.path() + "/DVD2");
    click("Button4");
    // A second Start while running is refused with an error box and leaves the run as it was.
    EXPECT_EQ(dialogs.errors(), QStringList({"Cannot perform this operation when process is running"}));

    const QString before = memo()->toPlainText();
    click("Button3");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->dvdauthorRunner().isRunning());
    // No /proc entry for that id means the child was ended and reaped, not left behind.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) << "the child was ended and reaped";
    // Queued output events are flushed before the memo is compared, so any late handling would
    // show.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(memo()->toPlainText(), before) << "nothing of the run is handled after closing";
    // The project file written for the run stays after closing.
    EXPECT_TRUE(QFileInfo::exists(projectFile()));
    EXPECT_TRUE(starter.starts.isEmpty());
}
