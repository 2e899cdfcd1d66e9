// The disc window's controls, panel by panel. Each builder makes one panel and returns it; the
// panels are put together in buildControls(). The order they are put together in is the order Tab
// walks them, so a new control goes where it is read. docs/controls.md maps every control.

#include "windows/DiscWindow.h"

#include "windows/DiscCapacities.h"
#include "windows/DiscCheckTree.h"
#include "windows/DiscFillBar.h"
#include "windows/DiscMenuPanel.h"
#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/DiscTrackList.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed bitrate the spin box offers first: a good picture with room for a couple of hours.
constexpr int kDefaultFixedKbps = 4000;
// The spin box's lowest bitrate; the top of its range is kDvdMaxBitrateKbps.
constexpr int kLeastFixedKbps = 300;

// Returns the same pointer with its own type, so a `new` can be wrapped and assigned in one
// expression. The tooltip is set only when one is given.
template <typename Widget>
Widget* Named(Widget* widget, const char* objectName, const QString& toolTip = QString())
{
    widget->setObjectName(QString::fromLatin1(objectName));
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

// A label for a form row whose field is a row of several controls: Alt and the letter go to buddy.
QLabel* BuddyLabel(const QString& text, QWidget* buddy)
{
    // The label has no parent until the form row takes it.
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Widgets side by side; the one at stretching (if any) takes the room left.
QHBoxLayout* Row(const QList<QWidget*>& widgets, int stretching = -1)
{
    // Only one widget gets stretch 1. With the default -1, none stretches; Row({a, b, c}, 2) gives
    // the spare room to c.
    auto* row = new QHBoxLayout;
    for (int i = 0; i < widgets.size(); ++i)
        row->addWidget(widgets[i], i == stretching ? 1 : 0);
    return row;
}

// Calls back whenever the watched widget is resized.
class ResizeWatcher : public QObject {
public:
    // Parented to the watched widget, so it is deleted with it and callers need not keep it.
    ResizeWatcher(QWidget* watched, std::function<void(QSize)> resized) : QObject(watched), resized_(std::move(resized))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            resized_(static_cast<QResizeEvent*>(event)->size());
        // The event is never eaten, so the widget still gets its resize.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QSize)> resized_;
};

// Only the first shortcut is named: an action with Ctrl+O and Insert shows "tooltip (Ctrl+O)" in
// the platform's native text.
QString WithShortcut(const QString& toolTip, const QList<QKeySequence>& shortcuts)
{
    if (shortcuts.isEmpty())
        return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip, shortcuts.first().toString(QKeySequence::NativeText));
}

} // namespace

QAction* DiscWindow::makeAction(const ActionLook& look, std::function<void()> handler)
{
    auto* action = new QAction(look.text, this);
    action->setObjectName(QString::fromLatin1(look.objectName));
    action->setShortcuts(look.shortcuts);
    // The tooltip carries the shortcut, while the status bar tip is the plain text.
    action->setToolTip(WithShortcut(look.toolTip, look.shortcuts));
    action->setStatusTip(look.toolTip);
    // A null icon name leaves the action without an icon.
    if (look.icon)
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(look.icon)));
    // The handler is moved into the lambda. Every action made here runs through guarded(), so its
    // errors land in the error box.
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { guarded(handler); });
    return action;
}

void DiscWindow::buildActions()
{
    // Two shortcuts; the tooltip names only Ctrl+O.
    addVideosAction_ = makeAction({"addVideosAction", QStringLiteral("&Add videos..."),
                                   QStringLiteral("Add videos to the disc as titles"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_Insert)}, "list-add"},
                                  [this] { addVideos(); });
    removeTitlesAction_ = makeAction({"removeTitlesAction", QStringLiteral("&Remove"),
                                      QStringLiteral("Remove the selected titles from the disc"),
                                      {QKeySequence(Qt::Key_Delete)}, "list-remove"},
                                     [this] { removeSelectedTitles(); });
    moveUpAction_ = makeAction({"moveUpAction", QStringLiteral("Move &up"),
                                QStringLiteral("Play the selected titles earlier"),
                                {QKeySequence(Qt::CTRL | Qt::Key_Up)}, "go-up"},
                               [this] { moveSelectedTitles(-1); });
    moveDownAction_ = makeAction({"moveDownAction", QStringLiteral("Move &down"),
                                  QStringLiteral("Play the selected titles later"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_Down)}, "go-down"},
                                 [this] { moveSelectedTitles(+1); });
    openProjectAction_ = makeAction({"openProjectAction", QStringLiteral("&Open project..."),
                                     QStringLiteral("Open a saved disc project"),
                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, "document-open"},
                                    [this] { openProject(); });
    saveProjectAction_ = makeAction({"saveProjectAction", QStringLiteral("&Save project"),
                                     QStringLiteral("Save the titles and the disc's settings"),
                                     {QKeySequence(Qt::CTRL | Qt::Key_S)}, "document-save"},
                                    [this] { saveProject(); });
    saveProjectAsAction_ = makeAction({"saveProjectAsAction", QStringLiteral("Save project &as..."),
                                       QStringLiteral("Save the project under another name"),
                                       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, nullptr},
                                      [this] { saveProjectAs(); });
    // Ctrl with either Return or the keypad's Enter makes the disc.
    makeDiscAction_ = makeAction({"makeDiscAction", QStringLiteral("&Make disc"),
                                  QStringLiteral("Encode every title and make the disc"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                                  "media-optical-burn"},
                                 [this] { makeDisc(); });
    // Break is the only way to stop a run from the keyboard.
    breakAction_ = makeAction({"breakAction", QStringLiteral("&Break"), QStringLiteral("Stop making the disc"),
                               {QKeySequence(Qt::CTRL | Qt::Key_Period)}, "process-stop"},
                              [this] { breakRun(); });
    checkDiscAction_ = makeAction({"checkDiscAction", QStringLiteral("&Check a disc..."),
                                   QStringLiteral("Play a DVD folder or image as a player would and list its faults"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_K)}, "media-optical"},
                                  [this] { checkDisc(); });
    playDiscAction_ = makeAction({"playDiscAction", QStringLiteral("&Play the disc"),
                                  QStringLiteral("Open the disc made or checked last in the desktop's DVD player"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_P)}, "media-playback-start"},
                                 [this] { playDisc(); });
    // Closing asks its own questions in closeEvent().
    closeAction_ = new QAction(QStringLiteral("&Close"), this);
    closeAction_->setObjectName(QStringLiteral("closeAction"));
    closeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // close() goes through closeEvent(), not guarded(), so closing keeps its own checks.
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);

    // The title actions belong to the list: Delete in the disc's name edits the name.
    for (QAction* action : {removeTitlesAction_, moveUpAction_, moveDownAction_})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Window-wide actions are added to the window so their shortcuts work wherever the focus is.
    // The title actions get theirs only from the list in buildTitleList().
    for (QAction* action : {addVideosAction_, openProjectAction_, saveProjectAction_, saveProjectAsAction_,
                            makeDiscAction_, breakAction_, checkDiscAction_, playDiscAction_, closeAction_})
        addAction(action);
}

void DiscWindow::buildToolBar()
{
    // addToolBar() makes the bar, and Named() gives it its object name.
    auto* toolBar = Named(addToolBar(QStringLiteral("Titles")), "discToolBar");
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // widgetForAction() returns the button the bar made for the action, so each button gets a name
    // of its own.
    const auto addTool = [toolBar](QAction* action, const char* buttonName) {
        toolBar->addAction(action);
        Named(toolBar->widgetForAction(action), buttonName);
    };
    addTool(addVideosAction_, "addVideosButton");
    addTool(removeTitlesAction_, "removeTitlesButton");
    addTool(moveUpAction_, "moveUpButton");
    addTool(moveDownAction_, "moveDownButton");
    toolBar->addSeparator();
    addTool(openProjectAction_, "openProjectButton");
    addTool(saveProjectAction_, "saveProjectButton");
    toolBar->addSeparator();
    // Make disc, Break and Play the disc are not on the bar; they are buttons in the run panel.
    addTool(checkDiscAction_, "checkDiscButton");
}

void DiscWindow::buildMenus()
{
    // The variable is named file, but the menu is shown as "Project".
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Project"));
    file->addActions({openProjectAction_, saveProjectAction_, saveProjectAsAction_});
    file->addSeparator();
    file->addAction(checkDiscAction_);
    file->addSeparator();
    file->addAction(closeAction_);
    QMenu* titles = menuBar()->addMenu(QStringLiteral("&Titles"));
    titles->addActions({addVideosAction_, removeTitlesAction_});
    titles->addSeparator();
    titles->addActions({moveUpAction_, moveDownAction_});
    QMenu* disc = menuBar()->addMenu(QStringLiteral("&Disc"));
    disc->addActions({makeDiscAction_, breakAction_});
    disc->addSeparator();
    disc->addAction(playDiscAction_);
    // Without this, menus do not show their actions' tooltips.
    for (QMenu* menu : {file, titles, disc})
        menu->setToolTipsVisible(true);
}

// The window from top to bottom: the tool bar; the titles beside their settings; the plan; the
// run; and, below a splitter, the tools' log.
void DiscWindow::buildControls()
{
    // The builders read the action pointers (the bar, the run panel's icons), so buildActions()
    // must have run first.
    buildToolBar();

    contentSplitter_ = Named(new QSplitter(Qt::Horizontal), "contentSplitter");
    contentSplitter_->addWidget(buildTitleList());
    contentSplitter_->addWidget(buildSettingsPanel());
    // Extra width is shared 3:2: 500 more pixels gives the list 300 and the settings 200.
    contentSplitter_->setStretchFactor(0, 3);
    contentSplitter_->setStretchFactor(1, 2);
    // Neither side can be dragged down to nothing.
    contentSplitter_->setChildrenCollapsible(false);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // Only the splitter takes spare height; the plan and the run keep their natural height.
    topLayout->addWidget(contentSplitter_, 1);
    addPlanPanel(topLayout);
    addRunPanel(topLayout);

    mainSplitter_ = Named(new QSplitter(Qt::Vertical), "mainSplitter");
    mainSplitter_->addWidget(top);
    mainSplitter_->addWidget(buildBottomTabs());
    // The log tabs get one part of extra height for every three that go above.
    mainSplitter_->setStretchFactor(0, 3);
    mainSplitter_->setStretchFactor(1, 1);

    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->addWidget(mainSplitter_);
    setCentralWidget(central);
    // statusBar() makes the bar on its first call.
    Named(statusBar(), "statusBar");

    // From the list straight to the disc's name, not to the scroll area around it.
    setTabOrder(titleList_, discNameEdit_);
}

// The titles in playing order, with their actions in a context menu.
QWidget* DiscWindow::buildTitleList()
{
    // model_ must exist before this builder runs.
    titleList_ = Named(new DiscTitleView, "titleList");
    titleList_->setModel(model_);
    titleList_->setMinimumWidth(360);
    // These actions also form the list's context menu, and their list-scoped shortcuts work
    // through it.
    titleList_->addActions({removeTitlesAction_, moveUpAction_, moveDownAction_, addVideosAction_});
    titleList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    QHeaderView* header = titleList_->header();
    header->setSectionResizeMode(DiscTitleModel::NameColumn, QHeaderView::Stretch);
    // Every column from PlayTimeColumn up to, but not including, ProgressColumn fits its content;
    // this relies on the model's column order.
    for (int column = DiscTitleModel::PlayTimeColumn; column < DiscTitleModel::ProgressColumn; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // No column becomes narrower than 60 pixels.
    header->setMinimumSectionSize(60);
    // Room for "done, 4.38 GB" on a bar.
    header->setSectionResizeMode(DiscTitleModel::ProgressColumn, QHeaderView::Interactive);
    // The width is that of "done, 8888 MB" in the list's font plus 24 pixels, and the user can
    // still drag it.
    header->resizeSection(DiscTitleModel::ProgressColumn,
                          titleList_->fontMetrics().horizontalAdvance(QStringLiteral("done, 8888 MB")) + 24);
    return titleList_;
}

// Beside the titles: the disc's settings, the selected title's tracks and the menu, scrolled
// rather than making the window taller than a small screen.
QWidget* DiscWindow::buildSettingsPanel()
{
    settingsPanel_ = Named(new QWidget, "settingsPanel");
    auto* layout = new QVBoxLayout(settingsPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildDiscGroup());
    layout->addWidget(buildTracksGroup());
    // The menu panel takes the panel's spare height (stretch 1).
    menuPanel_ = new DiscMenuPanel(services_.dialogs, services_.programFolder);
    layout->addWidget(menuPanel_, 1);

    auto* scroll = Named(new QScrollArea, "settingsScroll");
    scroll->setWidget(settingsPanel_);
    // Resizable, so the panel follows the viewport's width; only vertical scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the panel beside the scroll bar: nothing of it hides past the right edge.
    const int scrollBarWidth = scroll->verticalScrollBar()->sizeHint().width();
    // For example, a panel needing 320 pixels beside a 17-pixel scroll bar makes the area at least
    // 337 wide.
    scroll->setMinimumWidth(settingsPanel_->minimumSizeHint().width() + scrollBarWidth);
    // However wide the panel, the menu's page can be seen whole once scrolled to.
    new ResizeWatcher(scroll->viewport(), [this](QSize room) { menuPanel_->limitPreviewHeight(room.height()); });
    return scroll;
}

QWidget* DiscWindow::buildDiscGroup()
{
    auto* group = Named(new QGroupBox(QStringLiteral("Disc")), "discGroup");
    auto* form = new QFormLayout(group);
    // Fields widen with the form instead of keeping their hint width.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    discNameEdit_ = Named(new QLineEdit, "discNameEdit",
                          QStringLiteral("The disc's name: the image's volume name is made from it"));
    discNameEdit_->setPlaceholderText(QStringLiteral("The name a player shows"));
    form->addRow(QStringLiteral("&Name:"), discNameEdit_);

    tvStandardCombo_ =
        Named(new QComboBox, "tvStandardCombo", QStringLiteral("Every title is made in this TV standard"));
    // Item 0 is PAL and item 1 is NTSC.
    tvStandardCombo_->addItems({QStringLiteral("PAL (25 frames/s)"), QStringLiteral("NTSC (29.97 frames/s)")});
    form->addRow(QStringLiteral("&TV standard:"), tvStandardCombo_);

    addCapacityRow(form);
    addBitrateRows(form);

    qualityCombo_ = Named(new QComboBox, "qualityCombo");
    qualityCombo_->addItems(
        {QStringLiteral("Very high quality, 2.3 × the time"), QStringLiteral("Good quality (recommended)")});
    qualityCombo_->setToolTip(
        QStringLiteral("Both encode with B-frames in two passes. Very high quality adds trellis quantization: "
                       "a little sharper pictures for about 2.3 times the encoding time."));
    form->addRow(QStringLiteral("&Quality:"), qualityCombo_);

    addOutputRows(form);
    return group;
}

// One of the usual discs, or a number of bytes.
void DiscWindow::addCapacityRow(QFormLayout* form)
{
    capacityCombo_ = Named(new QComboBox, "capacityCombo");
    // The usual discs come first, and "Bytes:" is added last, so its index equals the number of
    // kCapacities entries.
    for (const CapacityChoice& choice : kCapacities)
        capacityCombo_->addItem(choice.text);
    capacityCombo_->addItem(QStringLiteral("Bytes:"));
    capacityBytesEdit_ = Named(new QLineEdit, "capacityBytesEdit", QStringLiteral("The disc's capacity in bytes"));
    // 1 to 14 digits with no leading zero: "4700000000" is accepted, while "0" and "047" are
    // refused. The largest accepted value is 99999999999999. The validator belongs to the edit.
    capacityBytesEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,13}")), capacityBytesEdit_));
    capacityBytesEdit_->setPlaceholderText(QStringLiteral("bytes"));
    QHBoxLayout* row = Row({capacityCombo_, capacityBytesEdit_});
    // The combo and the bytes edit share the row's width equally.
    row->setStretch(0, 1);
    row->setStretch(1, 1);
    // A buddy label is used because the field is a layout, so Alt+C still focuses the combo.
    form->addRow(BuddyLabel(QStringLiteral("&Capacity:"), capacityCombo_), row);
}

// Filling the disc or a fixed bitrate, and the passes.
void DiscWindow::addBitrateRows(QFormLayout* form)
{
    fillDiscRadio_ = Named(new QRadioButton(QStringLiteral("&Fill the disc")), "fillDiscRadio",
                           QStringLiteral("The highest bitrate whose image fits the capacity, in two passes"));
    fixedBitrateRadio_ = Named(new QRadioButton(QStringLiteral("Fi&xed:")), "fixedBitrateRadio");
    // The group belongs to the window. It is exclusive, so exactly one mode can be checked once
    // one is set.
    auto* modes = new QButtonGroup(this);
    modes->addButton(fillDiscRadio_);
    modes->addButton(fixedBitrateRadio_);
    bitrateSpin_ = Named(new QSpinBox, "bitrateSpin", QStringLiteral("The video bitrate of every title"));
    // The spin box clamps typed values into this range; it starts at 4000 and steps by 100.
    bitrateSpin_->setRange(kLeastFixedKbps, kDvdMaxBitrateKbps);
    bitrateSpin_->setSingleStep(100);
    bitrateSpin_->setSuffix(QStringLiteral(" kbit/s"));
    bitrateSpin_->setValue(kDefaultFixedKbps);
    // Index 2, the spin box, takes the room left after the two radios.
    form->addRow(QStringLiteral("Video bitrate:"), Row({fillDiscRadio_, fixedBitrateRadio_, bitrateSpin_}, 2));

    twoPassCheck_ = Named(new QCheckBox(QStringLiteral("T&wo passes (slower, lands on the bitrate)")), "twoPassCheck",
                          QStringLiteral("Filling the disc always takes two passes"));
    // The empty label puts the check box under the field column.
    form->addRow(QString(), twoPassCheck_);
}

// Where the DVD folder goes, and what is made of it then.
void DiscWindow::addOutputRows(QFormLayout* form)
{
    targetEdit_ = Named(new QLineEdit, "targetEdit");
    targetEdit_->setPlaceholderText(QStringLiteral("The folder VIDEO_TS goes into"));
    targetBrowseButton_ = Named(new QPushButton(QStringLiteral("&Browse...")), "targetBrowseButton",
                                QStringLiteral("Pick the target folder"));
    // Index 0, the path edit, takes the room; the button keeps its size.
    form->addRow(BuddyLabel(QStringLiteral("T&arget folder:"), targetEdit_),
                 Row({targetEdit_, targetBrowseButton_}, 0));

    makeIsoCheck_ = Named(new QCheckBox(QStringLiteral("Make an &ISO image")), "makeIsoCheck",
                          QStringLiteral("Pack the DVD folder into tamsel.iso in the target folder"));
    burnCheck_ = Named(new QCheckBox(QStringLiteral("B&urn the image")), "burnCheck",
                       QStringLiteral("Hand the image to the burner named in burniso.txt"));
    QHBoxLayout* then = Row({makeIsoCheck_, burnCheck_});
    // The trailing stretch keeps both check boxes at the left.
    then->addStretch(1);
    form->addRow(QStringLiteral("Then:"), then);
}

// The selected title's sound tracks and subtitles.
QWidget* DiscWindow::buildTracksGroup()
{
    auto* group = Named(new QGroupBox(QStringLiteral("Tracks of the selected title")), "tracksGroup");
    trackList_ = Named(new DiscTrackList, "trackList");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(trackList_);
    return group;
}

// How full the disc will be, and what the user should know first.
void DiscWindow::addPlanPanel(QVBoxLayout* layout)
{
    fillBar_ = Named(new DiscFillBar, "fillBar");
    planLabel_ = Named(new QLabel, "planLabel");
    warningsLabel_ = Named(new QLabel, "warningsLabel");
    // Warnings are tinted so they stand apart from the plan's lines.
    warningsLabel_->setStyleSheet(QStringLiteral("color: #b35c00;"));
    for (QLabel* label : {planLabel_, warningsLabel_}) {
        label->setWordWrap(true);
        // Both labels can be selected and copied but not edited.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    layout->addWidget(fillBar_);
    layout->addWidget(planLabel_);
    layout->addWidget(warningsLabel_);
}

// The run: its progress and time left, Play the disc, Break and Make disc, and what it made.
void DiscWindow::addRunPanel(QVBoxLayout* layout)
{
    discProgressBar_ = Named(new QProgressBar, "discProgressBar");
    // A percentage from 0 to 100, shown as "Disc: N%".
    discProgressBar_->setRange(0, 100);
    discProgressBar_->setValue(0);
    discProgressBar_->setFormat(QStringLiteral("Disc: %p%"));
    timeLeftLabel_ = Named(new QLabel, "timeLeftLabel");
    // Room is reserved for the longest text, so the buttons beside it do not shift as the time
    // left changes.
    timeLeftLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("About 888 min left")));
    makeDiscButton_ = Named(new QPushButton(makeDiscAction_->icon(), QStringLiteral("Make disc")), "makeDiscButton",
                            makeDiscAction_->toolTip());
    makeDiscButton_->setDefault(true);
    breakButton_ = Named(new QPushButton(breakAction_->icon(), QStringLiteral("Break")), "breakButton",
                         breakAction_->toolTip());
    // Break and Play start disabled, until a run starts or a disc becomes playable;
    // updateCheckActions() enables Play.
    breakButton_->setEnabled(false);
    playDiscButton_ = Named(new QPushButton(playDiscAction_->icon(), QStringLiteral("Play the disc")), "playDiscButton",
                            playDiscAction_->toolTip());
    playDiscButton_->setEnabled(false);
    resultLabel_ = Named(new QLabel, "resultLabel");
    resultLabel_->setWordWrap(true);
    resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Index 0, the progress bar, takes the row's spare width.
    layout->addLayout(Row({discProgressBar_, timeLeftLabel_, playDiscButton_, breakButton_, makeDiscButton_}, 0));
    layout->addWidget(resultLabel_);
}

// Below the run: the tools' log, and the last check's result beside it.
QWidget* DiscWindow::buildBottomTabs()
{
    bottomTabs_ = Named(new QTabWidget, "bottomTabs");
    bottomTabs_->setDocumentMode(true);
    bottomTabs_->addTab(buildLogPane(), QStringLiteral("&Log"));
    bottomTabs_->addTab(buildCheckPanel(), QStringLiteral("Disc chec&k"));
    // Two tabs never need scrolling; its arrows would only be stops for Tab that lead nowhere.
    bottomTabs_->tabBar()->setUsesScrollButtons(false);
    // The scroll arrows exist as tool buttons even when hidden, so they are found and kept out of
    // the Tab order.
    for (QToolButton* arrow : bottomTabs_->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    return bottomTabs_;
}

// What the last check found: one line, and the disc as a tree with its faults marked.
QWidget* DiscWindow::buildCheckPanel()
{
    auto* panel = Named(new QWidget, "checkPanel");
    checkSummaryLabel_ = Named(new QLabel(QStringLiteral("No disc checked yet. Each disc made is checked; \"Check a "
                                                         "disc...\" checks any DVD folder or image.")),
                               "checkSummaryLabel");
    checkSummaryLabel_->setWordWrap(true);
    checkSummaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stopCheckButton_ = Named(new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("St&op")),
                             "stopCheckButton", QStringLiteral("Stop checking the disc"));
    // Enabled only while a check runs, by updateCheckActions().
    stopCheckButton_->setEnabled(false);
    checkTree_ = Named(new DiscCheckTree, "checkTree");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(Row({checkSummaryLabel_, stopCheckButton_}, 0));
    // The tree takes all the panel's height below the summary row.
    layout->addWidget(checkTree_, 1);
    return panel;
}

// The tools' command lines and output, kept.
QWidget* DiscWindow::buildLogPane()
{
    logPane_ = Named(new QPlainTextEdit, "logPane");
    logPane_->setReadOnly(true);
    logPane_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Beyond 200000 lines, the oldest lines are dropped, which bounds memory on long runs.
    logPane_->setMaximumBlockCount(200000);
    // A fixed-width font keeps the tools' aligned output in columns.
    logPane_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    logPane_->setPlaceholderText(QStringLiteral("The tools' output appears here while the disc is made."));
    return logPane_;
}
