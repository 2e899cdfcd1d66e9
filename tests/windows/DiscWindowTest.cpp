/*
 * Exercises the disc window without running the encoder: adding, renaming, moving, deleting and
 * dropping titles, the fill bar and plan against a capacity, and saving, reopening and refusing
 * projects. It also covers odd files, the close question, the window's size and place kept in the
 * settings folder, shortcuts, tab order and the main window's Disc button. Each dialog is answered
 * from queues filled before the action that shows it, and the checks read back what the fake
 * dialogs recorded.
 */
#include "DiscWindowHarness.h"
#include "MainWindowHarness.h"
#include "ScopedVariable.h"
#include "TestFiles.h"

#include "disc/DiscProjectFile.h"
#include "windows/DiscFillBar.h"
#include "windows/DiscTitleView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

namespace {

struct DiscWindowTest : DiscWindowTestBase {
    // Three titles of different shapes: 4:3 without sound, 16:9 in stereo, 4:3 in mono.
    void addThree()
    {
        dialogs.fileListsToOpen << QStringList{
            clip("alpha.mp4"),
            clip("beta.mkv", ClipSpec{.seconds = 2, .audioChannels = 2, .displayAspect = "16:9"}),
            clip("gamma.avi", ClipSpec{.seconds = 1, .audioChannels = 1}),
        };
        // Triggering the action opens the fake file dialog, which hands back the queued list; all
        // three clips must become rows.
        find<QAction>("addVideosAction")->trigger();
        ASSERT_EQ(window->titleModel().rowCount(), 3) << dialogs.texts().join('\n').toStdString();
    }

    // Focus-dependent key presses and in-place editing need the window shown and really active
    // before they run.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The model cell's display text, as the view shows it; data() with no role given reads the
    // display role.
    QString cell(int row, int column) const
    {
        const DiscTitleModel& model = window->titleModel();
        return model.data(model.index(row, column)).toString();
    }

    // Chooses a capacity by the start of its text, such as "DVD-5" or "Bytes", so tests need not
    // know the full wording; an unknown prefix fails the test instead of setting index -1.
    void pick(const QString& capacityText)
    {
        auto* capacity = find<QComboBox>("capacityCombo");
        const int index = capacity->findText(capacityText, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << capacityText.toStdString();
        capacity->setCurrentIndex(index);
    }
};

} // namespace

TEST_F(DiscWindowTest, AddedVideosBecomeTitlesAndOneThatCannotBeReadIsNamed)
{
    WriteFile(path("notes.txt"), "not a video\n");
    // The unreadable text file sits between two clips, so the good files on either side are still
    // added, and in order.
    dialogs.fileListsToOpen << QStringList{clip("alpha.mp4"), path("notes.txt"),
                                           clip("beta.mkv", ClipSpec{.seconds = 2, .audioChannels = 2,
                                                                     .displayAspect = "16:9"})};
    find<QAction>("addVideosAction")->trigger();

    // Titles are named after the file without its suffix; notes.txt gave no title.
    EXPECT_EQ(names(), (QStringList{"alpha", "beta"}));
    // The first file dialog was offered the video filter.
    EXPECT_EQ(dialogs.openFilters.value(0), kVideoFilter);
    // alpha was made without sound and is shown with a silent track; beta is 16:9 stereo, as it
    // was made.
    const struct {
        int row;
        QString playTime, picture, sound;
    } rows[] = {{0, "0:01", "4:3", "no sound (a silent track)"}, {1, "0:02", "16:9", "stereo"}};
    for (const auto& r : rows) {
        EXPECT_EQ(cell(r.row, DiscTitleModel::PlayTimeColumn), r.playTime) << r.row;
        EXPECT_EQ(cell(r.row, DiscTitleModel::PictureColumn), r.picture) << r.row;
        EXPECT_EQ(cell(r.row, DiscTitleModel::SoundColumn), r.sound) << r.row;
        // The share column is a percentage ending in " %"; its value depends on the plan, so only
        // the form is checked.
        EXPECT_TRUE(cell(r.row, DiscTitleModel::ShareColumn).endsWith(" %")) << r.row;
    }
    // Exactly one warning box, and it names the file that could not be read.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_TRUE(dialogs.shown[0].text.contains(path("notes.txt"))) << dialogs.shown[0].text.toStdString();
    // The target is proposed beside the first video, and the plan is shown.
    EXPECT_EQ(find<QLineEdit>("targetEdit")->text(), path("DVD"));
    EXPECT_TRUE(find<QLabel>("planLabel")->text().startsWith("Predicted size:"))
        << find<QLabel>("planLabel")->text().toStdString();
    // Adding titles marks the window as having unsaved changes.
    EXPECT_TRUE(window->hasUnsavedChanges());

    // A cancelled dialog adds nothing.
    find<QAction>("addVideosAction")->trigger();
    // With no list queued, the file dialog returns nothing and the row count stays at two.
    EXPECT_EQ(window->titleModel().rowCount(), 2);
}

TEST_F(DiscWindowTest, ATitleIsRenamedInPlace)
{
    addThree();
    showActive();
    auto* list = find<DiscTitleView>("titleList");
    // The name column of the second title; F2 on the current index opens the in-place editor,
    // which is then the focus widget.
    const QModelIndex second = window->titleModel().index(1, DiscTitleModel::NameColumn);
    list->setCurrentIndex(second);
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Summer at the lake");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_EQ(names(), (QStringList{"alpha", "Summer at the lake", "gamma"}));

    // An empty name keeps the old one.
    list->setCurrentIndex(second);
    QTest::keyClick(list, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Clearing the text and pressing Return commits an empty name, which must leave the previous
    // name in place.
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    EXPECT_EQ(names().value(1), "Summer at the lake");
}

TEST_F(DiscWindowTest, TitlesMoveWithControlArrowsAndByDragging)
{
    addThree();
    showActive();
    auto* list = find<DiscTitleView>("titleList");
    list->setFocus();
    // The selection moves with the row, so the second Ctrl+Down moves alpha again.
    list->selectRows({0});
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"beta", "alpha", "gamma"}));
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"beta", "gamma", "alpha"}));
    // At the end it stays.
    EXPECT_FALSE(find<QAction>("moveDownAction")->isEnabled());
    // With alpha last, the move-down action is disabled and the shortcut changes nothing.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"beta", "gamma", "alpha"}));
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(names(), (QStringList{"beta", "alpha", "gamma"}));
    // After Ctrl+Up the selection has followed alpha to row 1.
    EXPECT_EQ(list->selectedRowNumbers(), (QList<int>{1}));

    // Dragged rows: the first to below the last, then the last two above the first.
    DiscTitleModel& model = window->titleModel();
    // Drags go through the model's mime data. Row 3 with an invalid parent means after the last of
    // three rows, so beta, alpha, gamma becomes alpha, gamma, beta.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0, 0)}));
    ASSERT_TRUE(model.canDropMimeData(dragged.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    EXPECT_EQ(names(), (QStringList{"alpha", "gamma", "beta"}));
    // Rows 2 (beta) and 1 (gamma) are picked by cells in different columns and listed out of
    // order. Dropped at row 0 they come first as gamma, beta: each row counts once, and moved rows
    // keep their order in the list.
    dragged.reset(model.mimeData({model.index(2, 0), model.index(1, 3)}));
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_EQ(names(), (QStringList{"gamma", "beta", "alpha"}));
    // Dropped on a row: before it.
    dragged.reset(model.mimeData({model.index(2, 0)}));
    // Row and column -1 with a valid parent is a drop onto that row: alpha from row 2 lands before
    // beta at row 1.
    ASSERT_TRUE(model.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(1, 0)));
    EXPECT_EQ(names(), (QStringList{"gamma", "alpha", "beta"}));
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(DiscWindowTest, DeleteRemovesTheSelectedTitles)
{
    addThree();
    showActive();
    auto* list = find<DiscTitleView>("titleList");
    list->setFocus();
    // Rows 0 and 2 (alpha and gamma) are removed with one key press, leaving beta.
    list->selectRows({0, 2});
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(names(), (QStringList{"beta"}));
    // Delete in the disc's name edits the name, not the list.
    auto* name = find<QLineEdit>("discNameEdit");
    // With focus in the name edit, Home then Delete removes only the first letter, so the list's
    // Delete shortcut does not fire outside the list.
    name->setFocus();
    QTest::keyClicks(name, "Holiday");
    QTest::keyClick(name, Qt::Key_Home);
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(name->text(), "oliday");
    EXPECT_EQ(names(), (QStringList{"beta"}));
    list->setFocus();
    list->selectRows({0});
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(names().isEmpty());
    // An empty list disables Make disc.
    EXPECT_FALSE(find<QPushButton>("makeDiscButton")->isEnabled());
}

TEST_F(DiscWindowTest, FilesDroppedFromAFileManagerBecomeTitlesWhereTheyFall)
{
    addThree();
    QMimeData dropped;
    // File URLs such as a file manager sends, dropped at row 1 with Copy: both clips are probed
    // and put before beta in their given order.
    dropped.setUrls({QUrl::fromLocalFile(clip("delta.mp4")), QUrl::fromLocalFile(clip("epsilon.mp4"))});
    DiscTitleModel& model = window->titleModel();
    ASSERT_TRUE(model.canDropMimeData(&dropped, Qt::CopyAction, 1, 0, QModelIndex()));
    ASSERT_TRUE(model.dropMimeData(&dropped, Qt::CopyAction, 1, 0, QModelIndex()));
    EXPECT_EQ(names(), (QStringList{"alpha", "delta", "epsilon", "beta", "gamma"}));

    // Text that names no file is not a drop.
    QMimeData text;
    text.setText("hello");
    // Plain text without URLs is refused before any drop.
    EXPECT_FALSE(model.canDropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
}

TEST_F(DiscWindowTest, TheFillBarTurnsRedWhenThePlanDoesNotFit)
{
    addThree();
    // A fixed size and a shown window let grab() paint the bar with real pixels.
    window->resize(900, 650);
    window->show();
    auto* bar = find<DiscFillBar>("fillBar");
    auto* capacityBytes = find<QLineEdit>("capacityBytesEdit");
    // A pixel 6 px from the left at mid-height, inside the filled part, shows that the painted
    // colour matches fillColor() and not only the property.
    const auto fillPixel = [bar] { return bar->grab().toImage().pixelColor(6, bar->height() / 2); };
    EXPECT_FALSE(bar->overfull());
    // To start with, the bar is not overfull and its fill is not red (red channel under 128).
    EXPECT_LT(bar->fillColor().red(), 128);

    // A fixed bitrate on a disc twice the image's size, then on one of half its size.
    find<QRadioButton>("fixedBitrateRadio")->setChecked(true);
    find<QSpinBox>("bitrateSpin")->setValue(8000);
    // The plan's predicted size at 8000 kbit/s is the yardstick: a capacity twice that shows "(50
    // %)", and half of it overfills the bar and shows the warnings label.
    const qint64 predicted = window->plan().predictedBytes;
    ASSERT_GT(predicted, 0);
    pick("Bytes");
    capacityBytes->setText(QString::number(predicted * 2));
    EXPECT_FALSE(bar->overfull()) << bar->text().toStdString();
    EXPECT_EQ(fillPixel(), bar->fillColor());
    EXPECT_TRUE(bar->text().contains("(50 %)")) << bar->text().toStdString();
    EXPECT_TRUE(find<QLabel>("warningsLabel")->isHidden());

    capacityBytes->setText(QString::number(predicted / 2));
    EXPECT_TRUE(bar->overfull()) << bar->text().toStdString();
    EXPECT_GT(bar->fillColor().red(), 200);
    EXPECT_EQ(fillPixel(), bar->fillColor());
    EXPECT_TRUE(bar->text().contains("does not fit")) << bar->text().toStdString();
    EXPECT_FALSE(find<QLabel>("warningsLabel")->isHidden());

    // Filling a disc of 100 kB: no bitrate fits, and the plan's refusal is shown.
    find<QRadioButton>("fillDiscRadio")->setChecked(true);
    // In fill-disc mode the bitrate is chosen to fit the capacity. At 100000 bytes no bitrate
    // fits, so the plan is refused and the plan label shows the refusal text itself.
    capacityBytes->setText("100000");
    EXPECT_TRUE(bar->overfull());
    ASSERT_TRUE(window->plan().refused());
    EXPECT_EQ(find<QLabel>("planLabel")->text(), window->plan().refusal);
    EXPECT_EQ(fillPixel(), bar->fillColor());

    // A DVD-5 holds them again.
    pick("DVD-5");
    EXPECT_FALSE(bar->overfull()) << bar->text().toStdString();
    EXPECT_FALSE(window->plan().refused());
}

TEST_F(DiscWindowTest, ASavedProjectOpensWithTheSameTitlesAndSettings)
{
    addThree();
    QTest::keyClicks(find<QLineEdit>("discNameEdit"), "Summer 2025");
    find<QComboBox>("tvStandardCombo")->setCurrentIndex(1);
    pick("DVD-9");
    find<QRadioButton>("fixedBitrateRadio")->setChecked(true);
    find<QSpinBox>("bitrateSpin")->setValue(3500);
    find<QCheckBox>("twoPassCheck")->setChecked(false);
    find<QComboBox>("qualityCombo")->setCurrentIndex(1);
    // Renames the third title and moves it up one, so that the saved names and order differ from
    // those in which the clips were added.
    window->titleModel().setData(window->titleModel().index(2, 0), "The lake");
    window->titleModel().shiftRows({2}, -1);
    // The project as it stands is kept, to compare with what a second window reads back.
    const DiscProject saved = window->project();

    showActive();
    dialogs.filesToSave << path("summer"); // the suffix is added
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(path("summer.tamseldisc"))) << dialogs.texts().join('\n').toStdString();
    // The save dialog proposed a name made from the disc's name and the project suffix.
    EXPECT_EQ(dialogs.proposedSaves.value(0), path("Summer 2025.tamseldisc"));
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->projectFile(), path("summer.tamseldisc"));
    EXPECT_TRUE(window->windowTitle().startsWith("summer.tamseldisc"));

    // A second window with the same fake services opens the saved file, and its project must match
    // the saved one title by title.
    auto reopened = makeWindow();
    dialogs.filesToOpen << path("summer.tamseldisc");
    reopened->findChild<QAction*>("openProjectAction")->trigger();
    EXPECT_EQ(dialogs.openFilters.last(), kDiscProjectFilter);
    const DiscProject opened = reopened->project();
    ASSERT_EQ(opened.titles.size(), saved.titles.size());
    for (int i = 0; i < saved.titles.size(); ++i) {
        EXPECT_EQ(opened.titles[i].source, saved.titles[i].source);
        EXPECT_EQ(opened.titles[i].name, saved.titles[i].name);
        EXPECT_EQ(opened.titles[i].facts.playTimeMs, saved.titles[i].facts.playTimeMs);
        EXPECT_EQ(opened.titles[i].facts.audioChannels, saved.titles[i].facts.audioChannels);
    }
    EXPECT_EQ(opened.settings.name, "Summer 2025");
    // Combo index 1 of the TV standard reads back as NTSC, and "DVD-9" as the dual-layer capacity,
    // which the reopened combo shows at index 1.
    EXPECT_EQ(opened.settings.tvStandard, TvStandard::Ntsc);
    EXPECT_EQ(opened.settings.capacityBytes, kDualLayerDvdBytes);
    EXPECT_EQ(opened.settings.fixedVideoKbps, std::optional<int>(3500));
    EXPECT_FALSE(opened.settings.twoPass);
    EXPECT_EQ(opened.settings.quality, Quality::Good);
    EXPECT_FALSE(reopened->hasUnsavedChanges());
    EXPECT_EQ(reopened->findChild<QComboBox*>("capacityCombo")->currentIndex(), 1);

    // Ctrl+S again writes to the same file without asking.
    find<QComboBox>("qualityCombo")->setCurrentIndex(0);
    // find reads the first window, so this change is made in the window that already has a project
    // file.
    EXPECT_TRUE(window->hasUnsavedChanges());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    // Still only one proposed name, so the second Ctrl+S asked nothing; quality index 0 reads back
    // from the file as VeryHigh.
    EXPECT_EQ(dialogs.proposedSaves.size(), 1);
    EXPECT_EQ(ReadDiscProject(path("summer.tamseldisc")).project->settings.quality, Quality::VeryHigh);
}

TEST_F(DiscWindowTest, ABrokenProjectIsRefusedWithABoxThatNamesIt)
{
    addThree();
    const QStringList before = names();
    // Three broken files are made from one good JSON: cut in half, a format number of 99, and a
    // source that does not exist. Each replace is asserted to have changed something, so no case
    // quietly equals the good file.
    const QByteArray good = DiscProjectJson(window->project());
    QByteArray newer = good;
    newer.replace("\"format\": " + QByteArray::number(kDiscProjectFormat), "\"format\": 99");
    ASSERT_NE(newer, good);
    QByteArray gone = good;
    gone.replace(path("beta.mkv").toUtf8(), path("gone.mkv").toUtf8());
    ASSERT_NE(gone, good);
    const struct {
        const char* file;
        QByteArray contents;
    } cases[] = {
        {"broken.tamseldisc", good.left(good.size() / 2)},
        {"newer.tamseldisc", newer},
        {"gone.tamseldisc", gone},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        WriteFile(path(c.file), c.contents);
        dialogs.answers = {true}; // drop the unsaved titles
        dialogs.filesToOpen << path(c.file);
        window->findChild<QAction*>("openProjectAction")->trigger();
        // Each time there are two boxes: the question about dropping the unsaved titles, then an
        // error that names the file; the titles and the empty project file stay as they were.
        ASSERT_EQ(dialogs.shown.size(), 2) << c.file << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.shown[0].kind, "question");
        const FakeDialogs::Shown& box = dialogs.shown[1];
        EXPECT_EQ(box.icon, Dialogs::Icon::Error) << c.file;
        EXPECT_TRUE(box.text.contains(path(c.file))) << box.text.toStdString();
        EXPECT_EQ(names(), before) << c.file;
        EXPECT_TRUE(window->projectFile().isEmpty());
    }

    // The good one opens.
    WriteFile(path("good.tamseldisc"), good);
    // The good file opens and gives the same titles, now tied to that file.
    dialogs.filesToOpen << path("good.tamseldisc");
    window->findChild<QAction*>("openProjectAction")->trigger();
    EXPECT_EQ(window->projectFile(), path("good.tamseldisc"));
    EXPECT_EQ(names(), before);
}

TEST_F(DiscWindowTest, ClosingWithUnsavedChangesAsksFirst)
{
    addThree();
    window->show();
    // No to the unsaved-changes question keeps the window open and visible; Yes afterwards closes
    // it.
    dialogs.answers = {false};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_TRUE(dialogs.shown[0].text.contains("not saved"));

    dialogs.answers = {true};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());

    // A window with nothing changed closes without a word.
    auto fresh = makeWindow();
    fresh->show();
    dialogs.shown.clear();
    EXPECT_TRUE(fresh->close());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(DiscWindowTest, KeepsItsSizeAndPlaceBetweenRuns)
{
    window->show();
    window->resize(777, 555);
    window->move(40, 30);
    ASSERT_TRUE(window->close());
    // The geometry is read after the close, so the check compares with what the window really had,
    // including any change the window manager made to the requested size and place.
    const QRect closedAt = window->geometry();
    EXPECT_TRUE(QFileInfo::exists(settingsFolder.path() + "/Tamsel/Tamsel.conf"));

    auto next = makeWindow();
    next->show();
    EXPECT_EQ(next->size(), QSize(777, 555));
    EXPECT_EQ(next->geometry(), closedAt);
    // Resizable, not fixed.
    EXPECT_LT(next->minimumWidth(), 777);
    EXPECT_GT(next->maximumWidth(), 2000);
}

TEST_F(DiscWindowTest, EveryActionShowsItsShortcutInItsTooltip)
{
    // Each action's shortcut in portable text form; its tooltip must end with that text in
    // brackets, e.g. "(Ctrl+S)".
    const struct {
        const char* action;
        QString shortcut;
    } cases[] = {
        {"addVideosAction", "Ctrl+O"},       {"removeTitlesAction", "Del"},
        {"moveUpAction", "Ctrl+Up"},         {"moveDownAction", "Ctrl+Down"},
        {"openProjectAction", "Ctrl+Shift+O"}, {"saveProjectAction", "Ctrl+S"},
        {"makeDiscAction", "Ctrl+Return"},  {"breakAction", "Ctrl+."},
        {"checkDiscAction", "Ctrl+K"},      {"playDiscAction", "Ctrl+P"},
    };
    for (const auto& c : cases) {
        auto* action = find<QAction>(c.action);
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(action->shortcut().toString(), c.shortcut) << c.action;
        EXPECT_TRUE(action->toolTip().endsWith("(" + c.shortcut + ")")) << action->toolTip().toStdString();
    }
    EXPECT_TRUE(find<QPushButton>("makeDiscButton")->toolTip().endsWith("(Ctrl+Return)"));
    // Each of these buttons exists under its object name.
    for (const char* button : {"addVideosButton", "removeTitlesButton", "moveUpButton", "moveDownButton",
                               "openProjectButton", "saveProjectButton", "targetBrowseButton", "breakButton",
                               "checkDiscButton", "playDiscButton", "stopCheckButton"})
        EXPECT_NE(find<QWidget>(button), nullptr) << button;
}

// Tab walks the controls as they are read: the titles, the disc's settings, the tracks, the menu,
// then the run and its log.
TEST_F(DiscWindowTest, TabWalksTheControlsInReadingOrder)
{
    // The expected stops in full and in order, so an extra or a missing stop fails the comparison.
    const QStringList expected = {
        "titleList", "discNameEdit", "settingsScroll", "tvStandardCombo", "capacityCombo", "capacityBytesEdit",
        "fillDiscRadio", "fixedBitrateRadio", "bitrateSpin", "twoPassCheck", "qualityCombo", "targetEdit",
        "targetBrowseButton", "makeIsoCheck", "burnCheck", "trackTable", "trackUpButton", "trackDownButton",
        "applyTracksToAllButton", "shownSubtitleCombo", "menuCheck", "menuTitleEdit", "menuThemeCombo",
        "menuBackgroundEdit", "menuBackgroundBrowseButton", "menuPreviousPageButton", "menuNextPageButton",
        "playDiscButton", "breakButton", "makeDiscButton", "bottomTabs", "logPane", "stopCheckButton", "checkTree"};
    QStringList walked;
    QWidget* widget = find<QWidget>("titleList");
    ASSERT_NE(widget, nullptr);
    // Follows the focus chain from the title list; the 500-step bound ends the walk if the chain
    // loops before all names are found.
    for (int step = 0; step < 500 && walked.size() < expected.size(); ++step) {
        // The parts a control is made of (a spin box's line) are not stops of their own.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().startsWith("qt_"))
            walked << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(DiscWindowTest, TheMainWindowBuildsTheDiscWindowOnlyWhenDiscIsClicked)
{
    MainWindowHarness main;
    // At start the main window has no disc window, neither as a pointer nor as a child.
    EXPECT_EQ(main.form.discWindow(), nullptr);
    EXPECT_TRUE(main.form.findChildren<DiscWindow*>().isEmpty());
    auto* button = main.find<QPushButton>("discButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Disc...");
    // In the free space right of "Threads", above the gauge, clear of every other control.
    EXPECT_EQ(button->geometry(), QRect(310, 236, 75, 25));
    for (QWidget* other : main.form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button && other->isVisibleTo(&main.form)) {
            EXPECT_FALSE(other->geometry().intersects(button->geometry())) << other->objectName().toStdString();
        }
    }

    main.form.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(main.form.discWindow(), nullptr);
    EXPECT_TRUE(main.form.discWindow()->isVisible());
    DiscWindow* first = main.form.discWindow();
    first->close();
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click shows the same object again instead of building a new window.
    EXPECT_EQ(main.form.discWindow(), first); // the same window again, as it was left
    EXPECT_TRUE(first->isVisible());
    first->close();
}

TEST_F(DiscWindowTest, SaveAsNeverReplacesWhatIsNotAProjectAndAsksBeforeAnotherProject)
{
    const QString video = clip("alpha.mp4");
    dialogs.fileListsToOpen << QStringList{video};
    find<QAction>("addVideosAction")->trigger();
    ASSERT_EQ(names(), QStringList{"alpha"});
    WriteFile(path("notes.txt"), "my notes\n");
    const QByteArray videoBytes = ReadFile(video);

    // A video and a text file are each offered as the Save as target. Each is refused with an
    // error box and left byte for byte as it was, and the window stays without a project file and
    // unsaved.
    for (const QString& other : {video, path("notes.txt")}) {
        const QByteArray before = ReadFile(other);
        dialogs.shown.clear();
        dialogs.filesToSave << other;
        find<QAction>("saveProjectAsAction")->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Error);
        EXPECT_EQ(dialogs.shown[0].text, "The disc project is not saved: " + other
                                             + " is there and is not a disc project, and it is kept as it is");
        EXPECT_EQ(ReadFile(other), before);
        EXPECT_TRUE(window->projectFile().isEmpty());
        EXPECT_TRUE(window->hasUnsavedChanges());
    }
    EXPECT_EQ(ReadFile(video), videoBytes);

    // Another project: replaced only after a Yes.
    const QString other = path("other.tamseldisc");
    // An empty project saved as a real project file; an empty error string means the save worked.
    ASSERT_EQ(SaveDiscProject(other, DiscProject{}), "");
    const QByteArray otherBefore = ReadFile(other);
    dialogs.shown.clear();
    // No to replacing: the file is unchanged and the window still has no project file.
    dialogs.answers = {false};
    dialogs.filesToSave << other;
    find<QAction>("saveProjectAsAction")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_EQ(dialogs.shown[0].text, "The disc project " + other + " is there already. Replace it?");
    EXPECT_EQ(ReadFile(other), otherBefore);
    EXPECT_TRUE(window->projectFile().isEmpty());

    dialogs.shown.clear();
    // Yes: still one box, the question, and the file now holds the window's one title.
    dialogs.answers = {true};
    dialogs.filesToSave << other;
    find<QAction>("saveProjectAsAction")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(window->projectFile(), other);
    EXPECT_EQ(ReadDiscProject(other).project->titles.size(), 1);
    EXPECT_FALSE(window->hasUnsavedChanges());

    // The window's own project is saved again without a question, by Save and by Save as.
    dialogs.shown.clear();
    // Once the window owns that file, Save writes to it and Save as to the same path writes again,
    // with no question; the rename reaching the file shows the saves happened.
    window->titleModel().setData(window->titleModel().index(0, 0), "Renamed");
    find<QAction>("saveProjectAction")->trigger();
    dialogs.filesToSave << other;
    find<QAction>("saveProjectAsAction")->trigger();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(ReadDiscProject(other).project->titles[0].name, "Renamed");
}

TEST_F(DiscWindowTest, WhatIsNoVideoIsNamedForWhatItIs)
{
    ASSERT_TRUE(QDir().mkpath(path("folder.mp4")));
    // A named pipe with a video suffix. Probing it must not block, and the 20-second bound below
    // checks that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp4")).constData(), 0600), 0);
    WriteFile(path("notes.txt"), "not a video\n");
    // A folder, a pipe, a device and a text file come before the one real clip. Only the clip is
    // added, and one box lists the rest in the order given, each with its own reason.
    dialogs.fileListsToOpen << QStringList{path("folder.mp4"), path("pipe.mp4"), "/dev/null", path("notes.txt"),
                                           clip("alpha.mp4")};
    QElapsedTimer clock;
    clock.start();
    find<QAction>("addVideosAction")->trigger();
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(names(), QStringList{"alpha"});
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              "These videos cannot be read, so they were not added:\n" + path("folder.mp4")
                  + " is a folder, not a video file\n" + path("pipe.mp4")
                  + " is a named pipe (FIFO), not a video file\n/dev/null is a device, not a video file\n"
                  + path("notes.txt") + " is not a video: MediaInfo recognises no video or sound format in it");

    // A project that names them says which title is which.
    WriteFile(path("odd.tamseldisc"),
              R"({"kind": "tamsel-disc", "format": 2, "titles": [{"source": "alpha.mp4"}, {"source": "pipe.mp4", "name": "Pipe"}]})");
    // The project gives relative sources and a title name for the pipe. Opening it asks about the
    // unsaved title, then refuses, naming the title and its source resolved in the project's
    // folder.
    dialogs.shown.clear();
    dialogs.answers = {true};
    dialogs.filesToOpen << path("odd.tamseldisc");
    find<QAction>("openProjectAction")->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.shown[1].text, "Cannot open the disc project \"" + path("odd.tamseldisc") + "\": title \"Pipe\": "
                                         + path("pipe.mp4") + " is a named pipe (FIFO), not a video file");
}

TEST_F(DiscWindowTest, AVideoWhoseNameIsNotUtf8BecomesATitleAndItsDvdGoesBesideIt)
{
    // "Vidéos/café.mp4" as a Latin-1 system wrote it; the dialog hands it over decoded, with
    // replacement characters.
    const NonUtf8Video video(work.path(), clip("clean.mp4"));
    // The helper reports whether it could make the file; folder and file are the raw byte names.
    ASSERT_TRUE(video.made);
    const QByteArray& folder = video.folder;
    const QByteArray& source = video.file;

    // The dialog's list holds the name as QFile::decodeName gives it, and the title must still be
    // made from it and named.
    dialogs.fileListsToOpen << QStringList{QFile::decodeName(source)};
    find<QAction>("addVideosAction")->trigger();
    ASSERT_EQ(names(), QStringList{"café"}) << dialogs.texts().join('\n').toStdString();
    struct stat facts {};
    ASSERT_EQ(::stat(source.constData(), &facts), 0);
    // The title's source reaches the same file: its size matches what stat sees at the raw byte
    // path.
    EXPECT_EQ(QFileInfo(window->titleModel().titles()[0].source).size(), qint64(facts.st_size));
    // The DVD folder is proposed in the video's own folder, reached by a name that can be opened.
    const QString target = find<QLineEdit>("targetEdit")->text();
    EXPECT_TRUE(target.endsWith("/Vidéos/DVD")) << target.toStdString();
    // Making the proposed folder through Qt must create it at the raw folder bytes plus "/DVD",
    // where stat finds it; the folder is removed afterwards.
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_EQ(::stat((folder + "/DVD").constData(), &facts), 0);
    ::rmdir((folder + "/DVD").constData());
}
