/*
 * Builds the disc window's menu group: a check box, fields for the heading, theme and background,
 * and a paged preview of the menu as DrawDiscMenuPages draws it. A change the user makes goes
 * through redraw and then the edited signal. Settings pushed in through showSettings raise
 * showing_, so the widgets' own change signals are not echoed back as edits. showDisc keeps a copy
 * of the project and plan, asks DiscMenuPictures for the titles' pictures and redraws; each
 * pictureTaken redraws again with the pictures gathered so far.
 */
#include "windows/DiscMenuPanel.h"

#include "disc/DiscMenuMaker.h"
#include "menu/DrawnDiscMenus.h"
#include "menu/MenuTheme.h"
#include "windows/Dialogs.h"
#include "windows/DiscMenuPictures.h"
#include "windows/FittedPictureLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wide enough to read the titles' names, small enough to leave the settings room; a wide page's
// shape until there is one.
constexpr QSize kPreviewRoom(320, 180);

} // namespace

// pictures_ is given the panel as its parent. The widgets are created without a parent and are
// taken over by the panel when the layout is installed on the group box.
DiscMenuPanel::DiscMenuPanel(Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QGroupBox(QStringLiteral("Menu"), parent), dialogs_(dialogs), pictures_(new DiscMenuPictures(programFolder, this))
{
    setObjectName(QStringLiteral("menuGroup"));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    menuCheck_ = new QCheckBox(QStringLiteral("A &menu for the remote"));
    menuCheck_->setObjectName(QStringLiteral("menuCheck"));
    menuCheck_->setToolTip(QStringLiteral("On by default for two titles or more. Every title comes back to the "
                                          "menu when it ends; \"Play all\" plays them in order."));
    form->addRow(menuCheck_);

    titleEdit_ = new QLineEdit;
    titleEdit_->setObjectName(QStringLiteral("menuTitleEdit"));
    titleEdit_->setToolTip(QStringLiteral("The heading of every page; empty: the disc's name."));
    form->addRow(QStringLiteral("&Heading:"), titleEdit_);

    themeCombo_ = new QComboBox;
    themeCombo_->setObjectName(QStringLiteral("menuThemeCombo"));
    // Each item's data holds the theme's name and its text holds the caption. settings() and
    // showSettings() go by the data, and index 0 stands for no choice.
    for (const MenuTheme& theme : BuiltInMenuThemes())
        themeCombo_->addItem(theme.caption, theme.name);
    form->addRow(QStringLiteral("T&heme:"), themeCombo_);

    backgroundEdit_ = new QLineEdit;
    backgroundEdit_->setObjectName(QStringLiteral("menuBackgroundEdit"));
    backgroundEdit_->setPlaceholderText(QStringLiteral("The theme's"));
    backgroundEdit_->setToolTip(QStringLiteral("A picture of your own behind the menu, filled without stretching; "
                                               "empty: the theme's background."));
    backgroundBrowseButton_ = new QPushButton(QStringLiteral("&Picture..."));
    backgroundBrowseButton_->setObjectName(QStringLiteral("menuBackgroundBrowseButton"));
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(backgroundEdit_, 1);
    backgroundRow->addWidget(backgroundBrowseButton_);
    auto* backgroundLabel = new QLabel(QStringLiteral("&Background:"));
    backgroundLabel->setBuddy(backgroundEdit_);
    form->addRow(backgroundLabel, backgroundRow);

    previewLabel_ = new FittedPictureLabel(kPreviewRoom);
    previewLabel_->setObjectName(QStringLiteral("menuPreviewLabel"));
    previewLabel_->setToolTip(QStringLiteral("The page as the player will show it."));
    previousPageButton_ = new QPushButton(QStringLiteral("<"));
    previousPageButton_->setObjectName(QStringLiteral("menuPreviousPageButton"));
    previousPageButton_->setToolTip(QStringLiteral("The page before"));
    nextPageButton_ = new QPushButton(QStringLiteral(">"));
    nextPageButton_->setObjectName(QStringLiteral("menuNextPageButton"));
    nextPageButton_->setToolTip(QStringLiteral("The next page"));
    pageLabel_ = new QLabel;
    pageLabel_->setObjectName(QStringLiteral("menuPageLabel"));
    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch(1);
    pageRow->addWidget(previousPageButton_);
    pageRow->addWidget(pageLabel_);
    pageRow->addWidget(nextPageButton_);
    pageRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(previewLabel_, 1);
    layout->addLayout(pageRow);

    // toggled also fires when redraw calls setChecked; onChoiceToggled ignores those calls through
    // showing_.
    connect(menuCheck_, &QCheckBox::toggled, this, [this](bool on) { onChoiceToggled(on); });
    // Shared by the heading, theme and background fields. It is ignored while showSettings fills
    // the widgets; otherwise it redraws and emits edited.
    const auto changed = [this] {
        if (showing_)
            return;
        redraw();
        emit edited();
    };
    connect(titleEdit_, &QLineEdit::textEdited, this, changed);
    connect(themeCombo_, &QComboBox::currentIndexChanged, this, changed);
    // The background counts as changed only when the field is left, or Return is pressed, after
    // the user typed in it. The modified flag is cleared each time, so the next editingFinished
    // needs a new edit before it counts.
    connect(backgroundEdit_, &QLineEdit::editingFinished, this, [this, changed] {
        if (backgroundEdit_->isModified())
            changed();
        backgroundEdit_->setModified(false);
    });
    connect(backgroundBrowseButton_, &QPushButton::clicked, this, [this] { pickBackground(); });
    connect(previousPageButton_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(nextPageButton_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    // The preview is redrawn after each picture, so the placeholders are replaced as the pictures
    // arrive.
    connect(pictures_, &DiscMenuPictures::pictureTaken, this, [this] { redraw(); });
}

DiscMenuSettings DiscMenuPanel::settings() const
{
    DiscMenuSettings settings;
    // The stored choice is used rather than the check box state, so Automatic is kept until the
    // user toggles the box.
    settings.choice = choice_;
    settings.title = titleEdit_->text().trimmed();
    // The default theme is no choice: a project keeps following it.
    if (themeCombo_->currentIndex() > 0)
        settings.theme = themeCombo_->currentData().toString();
    settings.background = backgroundEdit_->text().trimmed();
    return settings;
}

void DiscMenuPanel::showSettings(const DiscMenuSettings& settings)
{
    // showing_ stays raised while the widgets are filled, so their change signals neither redraw a
    // half-set state nor emit edited.
    showing_ = true;
    choice_ = settings.choice;
    titleEdit_->setText(settings.title);
    const int theme = themeCombo_->findData(settings.theme);
    // A theme name that is not in the list (findData gives -1) falls back to index 0.
    themeCombo_->setCurrentIndex(std::max(0, theme));
    backgroundEdit_->setText(settings.background);
    showing_ = false;
    // The redraw goes through showDisc, so the stored project's menu settings are refreshed from
    // the widgets as well.
    showDisc(project_, plan_);
}

void DiscMenuPanel::onChoiceToggled(bool on)
{
    if (showing_)
        return;
    // Once the user toggles the box, the choice is fixed to On or Off and no longer follows the
    // title count.
    choice_ = on ? MenuChoice::On : MenuChoice::Off;
    redraw();
    emit edited();
}

void DiscMenuPanel::pickBackground()
{
    const std::optional<QString> file = dialogs_.openFile(this, kMenuBackgroundFilter);
    // An empty result leaves the background as it was and emits nothing.
    if (!file)
        return;
    // setText raises neither editingFinished nor textEdited, so the redraw and the edited signal
    // are sent here directly.
    backgroundEdit_->setText(*file);
    redraw();
    emit edited();
}

void DiscMenuPanel::showDisc(const DiscProject& project, const DiscPlan& plan)
{
    project_ = project;
    plan_ = plan;
    // The incoming project's menu settings are replaced by what the widgets show, so the widgets
    // decide the menu.
    project_.settings.menu = settings();
    // Only titles without a picture are queued; their pictures arrive later through pictureTaken.
    pictures_->want(project_.titles);
    redraw();
}

QImage DiscMenuPanel::shownPageImage() const
{
    return pages_.value(page_);
}

bool DiscMenuPanel::takingPictures() const
{
    return pictures_->busy();
}

void DiscMenuPanel::showPage(int page)
{
    // The page is clamped to the pages there are. With 3 pages, 5 becomes 2 and -1 becomes 0; with
    // no pages it is 0.
    page_ = std::clamp(page, 0, std::max(0, int(pages_.size()) - 1));
    const QImage image = shownPageImage();
    // A null image means there are no pages, and the check box decides which note is shown
    // instead.
    if (image.isNull()) {
        previewLabel_->showText(menuCheck_->isChecked() ? QStringLiteral("Add videos to see the menu.")
                                                        : QStringLiteral("No menu: the titles play one after the "
                                                                         "other."));
    } else {
        // Whole, at the screen's shape, in whatever room the panel has.
        previewLabel_->showPicture(image);
    }
    pageLabel_->setText(pages_.isEmpty() ? QString()
                                         : QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(pages_.size()));
    // The arrows show only with two pages or more, and each is disabled at its own end.
    previousPageButton_->setVisible(pages_.size() > 1);
    nextPageButton_->setVisible(pages_.size() > 1);
    previousPageButton_->setEnabled(page_ > 0);
    nextPageButton_->setEnabled(page_ + 1 < pages_.size());
}

void DiscMenuPanel::limitPreviewHeight(int height)
{
    // The height never goes below the label's own minimum, so a small room cannot squeeze the
    // preview away entirely.
    previewLabel_->setMaximumHeight(std::max(height, previewLabel_->minimumSizeHint().height()));
}

void DiscMenuPanel::redraw()
{
    const DiscMenuSettings menu = settings();
    const int titles = int(project_.titles.size());
    // Whether a menu is drawn is decided from the settings and the title count, before the check
    // box is brought in line with them.
    const bool wanted = WantsMenu(menu, titles);
    {
        // The check box is set with showing_ raised so that its toggled signal does not turn
        // Automatic into On or Off. The earlier value is restored rather than cleared, so a caller
        // that had it raised keeps it.
        const bool wasShowing = showing_;
        showing_ = true;
        // Automatic follows the title count: one title leaves the box unchecked and two or more
        // check it. On and Off are shown as chosen.
        menuCheck_->setChecked(choice_ == MenuChoice::Automatic ? titles >= 2 : choice_ == MenuChoice::On);
        showing_ = wasShowing;
    }
    // The other menu controls can be used only while the box is checked.
    for (QWidget* control : {static_cast<QWidget*>(titleEdit_), static_cast<QWidget*>(themeCombo_),
                             static_cast<QWidget*>(backgroundEdit_), static_cast<QWidget*>(backgroundBrowseButton_)})
        control->setEnabled(menuCheck_->isChecked());
    // Without a menu the page list stays empty, so showPage shows a note instead of a picture.
    pages_.clear();
    if (wanted) {
        // A copy carries the current widget settings into the request without changing project_.
        DiscProject disc = project_;
        disc.settings.menu = menu;
        // Drawn exactly as the run draws it, with the pictures taken so far.
        const DiscMenuRequest request = DiscMenuRequestOf(disc, plan_, QString(), QString());
        QList<QImage> pictures;
        // There is one picture per title, in title order; it is a null image while the picture is
        // not taken yet or could not be taken.
        for (const DiscTitle& title : disc.titles)
            pictures << pictures_->picture(title);
        pages_ = DrawDiscMenuPages(request, pictures);
    }
    // The page number is kept across redraws and clamped if there are fewer pages now.
    showPage(page_);
}
