// The disc window's menu: on by default for two titles or more, its heading, theme and picture
// kept in the project, and a preview of each page that follows the titles and the text and is the
// very picture `tamsel disc --menu-preview` draws without a display.

#include "DiscWindowHarness.h"
#include "TestFiles.h"
#include "tests/cli/TamselRun.h"

#include "disc/DiscProjectFile.h"
#include "windows/DiscMenuPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <cstdlib>

namespace {

struct DiscMenuPanelTest : DiscWindowTestBase {
    void add(const QStringList& files)
    {
        dialogs.fileListsToOpen << files;
        find<QAction>("addVideosAction")->trigger();
    }
    DiscMenuPanel& panel() { return window->menuPanel(); }
    QImage page() { return panel().shownPageImage(); }
    void type(const char* edit, const QString& text)
    {
        auto* line = find<QLineEdit>(edit);
        line->selectAll();
        QTest::keyClicks(line, text);
    }
};

// The same picture, whatever format it was read or drawn in.
bool samePicture(const QImage& a, const QImage& b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(DiscMenuPanelTest, TheMenuFollowsTheTitlesAndTheText)
{
    auto* menuCheck = find<QCheckBox>("menuCheck");
    auto* preview = find<QLabel>("menuPreviewLabel");
    ASSERT_TRUE(menuCheck && preview);

    add({clip("alpha.mp4")});
    EXPECT_FALSE(menuCheck->isChecked()); // one title needs no choosing
    EXPECT_EQ(panel().pageCount(), 0);
    EXPECT_TRUE(preview->text().startsWith("No menu")) << preview->text().toStdString();

    add({clip("beta.mp4")});
    EXPECT_TRUE(menuCheck->isChecked());
    ASSERT_EQ(panel().pageCount(), 1);
    EXPECT_EQ(page().size(), QSize(768, 576)); // a 4:3 page as a 4:3 screen shows it
    EXPECT_FALSE(preview->pixmap().isNull());
    EXPECT_EQ(window->project().settings.menu.choice, MenuChoice::Automatic);
    EXPECT_GT(window->plan().menuBytes, 0);

    // The disc's name is the heading until the menu has one of its own; each change is drawn.
    const QImage first = page();
    type("discNameEdit", "Summer");
    const QImage named = page();
    EXPECT_NE(named, first);
    type("menuTitleEdit", "Our summer by the sea");
    const QImage titled = page();
    EXPECT_NE(titled, named);
    EXPECT_EQ(window->project().settings.menu.title, "Our summer by the sea");
    auto* theme = find<QComboBox>("menuThemeCombo");
    theme->setCurrentIndex(theme->findData("forest"));
    EXPECT_NE(page(), titled);
    EXPECT_EQ(window->project().settings.menu.theme, "forest");
    EXPECT_TRUE(window->hasUnsavedChanges());

    // A picture of the user's behind the pages.
    QImage sky(640, 480, QImage::Format_RGB32);
    sky.fill(QColor(0x30, 0x90, 0xe0));
    ASSERT_TRUE(sky.save(path("sky.png")));
    const QImage themed = page();
    dialogs.filesToOpen << path("sky.png");
    find<QPushButton>("menuBackgroundBrowseButton")->click();
    EXPECT_EQ(dialogs.openFilters.constLast(), kMenuBackgroundFilter);
    EXPECT_EQ(find<QLineEdit>("menuBackgroundEdit")->text(), path("sky.png"));
    EXPECT_EQ(window->project().settings.menu.background, path("sky.png"));
    EXPECT_NE(page(), themed);

    // Nine titles: two pages, switched with the buttons.
    QStringList more;
    for (int i = 0; i < 7; ++i)
        more << clip(QStringLiteral("more%1.mp4").arg(i));
    add(more);
    ASSERT_EQ(panel().pageCount(), 2);
    auto* next = find<QPushButton>("menuNextPageButton");
    auto* previous = find<QPushButton>("menuPreviousPageButton");
    EXPECT_FALSE(previous->isEnabled());
    const QImage pageOne = page();
    next->click();
    EXPECT_EQ(panel().shownPage(), 1);
    EXPECT_EQ(find<QLabel>("menuPageLabel")->text(), "Page 2 of 2");
    EXPECT_NE(page(), pageOne);
    EXPECT_FALSE(next->isEnabled());

    // Off: no menu, and the plan counts none.
    menuCheck->click();
    EXPECT_EQ(window->project().settings.menu.choice, MenuChoice::Off);
    EXPECT_EQ(panel().pageCount(), 0);
    EXPECT_EQ(window->plan().menuBytes, 0);
    EXPECT_FALSE(find<QLineEdit>("menuTitleEdit")->isEnabled());

    // What the project keeps comes back into the controls.
    DiscSettings kept = window->project().settings;
    kept.menu = {MenuChoice::On, "Kept", "paper", QString()};
    window->setWindowModified(false);
    ASSERT_TRUE(window->openProjectFile([&] {
        DiscProject project = window->project();
        project.settings = kept;
        const QString file = path("kept.tamseldisc");
        EXPECT_EQ(SaveDiscProject(file, project), QString());
        return file;
    }()));
    EXPECT_TRUE(menuCheck->isChecked());
    EXPECT_EQ(find<QLineEdit>("menuTitleEdit")->text(), "Kept");
    EXPECT_EQ(theme->currentData().toString(), "paper");
    EXPECT_EQ(window->project().settings.menu, kept.menu);
}

TEST_F(DiscMenuPanelTest, ThePreviewIsThePageTamselDiscDrawsWithoutADisplay)
{
    const QStringList sources = {clip("harbour.mp4", ClipSpec{.seconds = 2}),
                                 clip("lighthouse.mp4", ClipSpec{.width = 640, .height = 360, .seconds = 2})};
    add(sources);
    type("discNameEdit", "Coast");
    type("menuTitleEdit", "Along the coast");
    // The titles' pictures are taken in the background; the page is drawn again with them.
    ASSERT_TRUE(WaitUntil([&] { return !panel().takingPictures(); }, 30000));
    const QImage shown = page();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(1024, 576)); // half the titles are 16:9: a 16:9 menu

    TamselRun run(QStringList{"disc", "--name", "Coast", "--menu-title", "Along the coast", "--menu-preview",
                              path("pages")}
                      + sources,
                  path("config"));
    ASSERT_EQ(run.exitCode(), 0) << run.transcript();
    const QImage drawn(path("pages/menu-page-1.png"));
    EXPECT_TRUE(samePicture(shown, drawn));
}

// The preview shows the whole page at the display's shape, scaled down to the room it has: at the
// window's first size, and again after the window or the splitter beside it changes that room.
TEST_F(DiscMenuPanelTest, ThePreviewShowsTheWholePageAtAnySize)
{
    auto* preview = find<QLabel>("menuPreviewLabel");
    auto* scroll = find<QScrollArea>("settingsScroll");
    auto* splitter = find<QSplitter>("contentSplitter");
    ASSERT_TRUE(preview && scroll && splitter);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const auto expectWholePage = [&](const QString& when) {
        SCOPED_TRACE(when.toStdString());
        QCoreApplication::processEvents(); // the layouts settle
        const QImage page = this->page();
        const QPixmap shown = preview->pixmap();
        ASSERT_FALSE(page.isNull());
        ASSERT_FALSE(shown.isNull());
        const QSizeF size = shown.deviceIndependentSize();
        const QSize room = preview->contentsRect().size();
        // The page's shape within a pixel, inside the label, and as large as the label allows.
        EXPECT_NEAR(size.width() * page.height() / page.width(), size.height(), 1.0)
            << size.width() << "x" << size.height() << " for " << page.width() << "x" << page.height();
        EXPECT_LE(size.width(), room.width());
        EXPECT_LE(size.height(), room.height());
        EXPECT_TRUE(size.width() >= room.width() - 1 || size.height() >= room.height() - 1
                    || size.toSize() == page.size())
            << size.width() << "x" << size.height() << " in " << room.width() << "x" << room.height();
        // The page itself, scaled down: hardly a pixel differs by more than a trace.
        const QImage drawn = shown.toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = page.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        qint64 differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24
                    || std::abs(qBlue(a) - qBlue(b)) > 24)
                    ++differing;
            }
        }
        EXPECT_LT(differing, qint64(drawn.width()) * drawn.height() / 100);
        // Scrolled to, the whole label is in sight: nothing of it hides past the panel's edge.
        scroll->ensureWidgetVisible(preview, 0, 0);
        QCoreApplication::processEvents();
        const QRect inView(preview->mapTo(scroll->viewport(), QPoint()), preview->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
            << inView.x() << "," << inView.y() << " " << inView.width() << "x" << inView.height() << " in "
            << scroll->viewport()->width() << "x" << scroll->viewport()->height();
    };

    add({clip("alpha.mp4"), clip("beta.mp4")});
    ASSERT_EQ(page().size(), QSize(768, 576));
    expectWholePage("a 4:3 page at the window's first size");
    const QSize first = window->size();
    window->resize(first.width() * 3 / 2, first.height() * 5 / 4);
    expectWholePage("a 4:3 page in a larger window");
    splitter->setSizes({200, 800});
    expectWholePage("a 4:3 page with the splitter moved to give the settings room");
    window->resize(first.width() * 4 / 5, first.height() * 4 / 5);
    expectWholePage("a 4:3 page in a smaller window");

    window->resize(first);
    add({clip("wide1.mp4", ClipSpec{.seconds = 1, .displayAspect = "16:9"}),
         clip("wide2.mp4", ClipSpec{.seconds = 1, .displayAspect = "16:9"})});
    ASSERT_EQ(page().size(), QSize(1024, 576));
    expectWholePage("a 16:9 page at the first size");
    window->resize(first.width() * 3 / 2, first.height());
    expectWholePage("a 16:9 page in a wider window");
}
