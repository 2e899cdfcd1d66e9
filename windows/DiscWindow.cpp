#include "windows/DiscWindow.h"

#include "windows/DiscFillBar.h"
#include "windows/DiscMenuPanel.h"
#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/DiscTrackList.h"
#include "windows/Dialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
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
#include <QScrollArea>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Where the window keeps its size and place: the program's settings of the user.
const QString kSettingsOrganisation = QStringLiteral("Tamsel");
const QString kSettingsApplication = QStringLiteral("Tamsel");
const QString kSettingsGroup = QStringLiteral("DiscWindow");

// The capacity list's entries, in order; the last one takes a number of bytes.
struct CapacityChoice {
    QString text;
    qint64 bytes;
};
const CapacityChoice kCapacities[] = {
    {QStringLiteral("DVD-5, single layer (4.7 GB)"), kSingleLayerDvdBytes},
    {QStringLiteral("DVD-9, dual layer (8.5 GB)"), kDualLayerDvdBytes},
    {QStringLiteral("Mini DVD, 8 cm (1.46 GB)"), kMiniDvdBytes},
};
const int kBytesCapacityIndex = int(std::size(kCapacities));

// The fixed bitrate the spin box offers first: a good picture with room for a couple of hours.
constexpr int kDefaultFixedKbps = 4000;
constexpr int kLeastFixedKbps = 300;

QString withShortcut(const QString& toolTip, const QList<QKeySequence>& shortcuts)
{
    if (shortcuts.isEmpty())
        return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip, shortcuts.first().toString(QKeySequence::NativeText));
}

} // namespace

DiscWindow::DiscWindow(PlatformServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("discWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    model_ = new DiscTitleModel(this);
    model_->setObjectName(QStringLiteral("titleModel"));
    buildActions();
    buildControls();
    buildMenus();
    connectHandlers();
    showSettings(DiscSettings{});
    setClean();
    refreshPlan();
    updateTitleActions();
    restoreLook();
}

DiscWindow::~DiscWindow()
{
    if (run_)
        run_->stop();
}

QAction* DiscWindow::makeAction(const char* objectName, const QString& text, const QString& toolTip,
                                const QList<QKeySequence>& shortcuts, void (DiscWindow::*handler)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcuts(shortcuts);
    action->setToolTip(withShortcut(toolTip, shortcuts));
    action->setStatusTip(toolTip);
    connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

void DiscWindow::buildActions()
{
    addVideosAction_ = makeAction("addVideosAction", QStringLiteral("&Add videos..."),
                                  QStringLiteral("Add videos to the disc as titles"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_Insert)},
                                  &DiscWindow::addVideos);
    addVideosAction_->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    removeTitlesAction_ = makeAction("removeTitlesAction", QStringLiteral("&Remove"),
                                     QStringLiteral("Remove the selected titles from the disc"),
                                     {QKeySequence(Qt::Key_Delete)}, &DiscWindow::removeSelectedTitles);
    removeTitlesAction_->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    moveUpAction_ = new QAction(QStringLiteral("Move &up"), this);
    moveUpAction_->setObjectName(QStringLiteral("moveUpAction"));
    moveUpAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    moveUpAction_->setToolTip(withShortcut(QStringLiteral("Play the selected titles earlier"), moveUpAction_->shortcuts()));
    moveUpAction_->setIcon(QIcon::fromTheme(QStringLiteral("go-up")));
    connect(moveUpAction_, &QAction::triggered, this, [this] { guarded([this] { moveSelectedTitles(-1); }); });
    moveDownAction_ = new QAction(QStringLiteral("Move &down"), this);
    moveDownAction_->setObjectName(QStringLiteral("moveDownAction"));
    moveDownAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    moveDownAction_->setToolTip(withShortcut(QStringLiteral("Play the selected titles later"), moveDownAction_->shortcuts()));
    moveDownAction_->setIcon(QIcon::fromTheme(QStringLiteral("go-down")));
    connect(moveDownAction_, &QAction::triggered, this, [this] { guarded([this] { moveSelectedTitles(+1); }); });

    openProjectAction_ = makeAction("openProjectAction", QStringLiteral("&Open project..."),
                                    QStringLiteral("Open a saved disc project"),
                                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, &DiscWindow::openProject);
    openProjectAction_->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    saveProjectAction_ = new QAction(QStringLiteral("&Save project"), this);
    saveProjectAction_->setObjectName(QStringLiteral("saveProjectAction"));
    saveProjectAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveProjectAction_->setToolTip(withShortcut(QStringLiteral("Save the titles and the disc's settings"),
                                                saveProjectAction_->shortcuts()));
    saveProjectAction_->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    connect(saveProjectAction_, &QAction::triggered, this, [this] { guarded([this] { saveProject(); }); });
    saveProjectAsAction_ = new QAction(QStringLiteral("Save project &as..."), this);
    saveProjectAsAction_->setObjectName(QStringLiteral("saveProjectAsAction"));
    saveProjectAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    saveProjectAsAction_->setToolTip(withShortcut(QStringLiteral("Save the project under another name"),
                                                  saveProjectAsAction_->shortcuts()));
    connect(saveProjectAsAction_, &QAction::triggered, this, [this] { guarded([this] { saveProjectAs(); }); });

    makeDiscAction_ = makeAction("makeDiscAction", QStringLiteral("&Make disc"),
                                 QStringLiteral("Encode every title and make the disc"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
                                 &DiscWindow::makeDisc);
    makeDiscAction_->setIcon(QIcon::fromTheme(QStringLiteral("media-optical-burn")));
    breakAction_ = makeAction("breakAction", QStringLiteral("&Break"), QStringLiteral("Stop making the disc"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Period)}, &DiscWindow::breakRun);
    breakAction_->setIcon(QIcon::fromTheme(QStringLiteral("process-stop")));
    closeAction_ = new QAction(QStringLiteral("&Close"), this);
    closeAction_->setObjectName(QStringLiteral("closeAction"));
    closeAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);

    // The title actions belong to the list: Delete in the disc's name edits the name.
    for (QAction* action : {removeTitlesAction_, moveUpAction_, moveDownAction_})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (QAction* action : {addVideosAction_, openProjectAction_, saveProjectAction_, saveProjectAsAction_,
                            makeDiscAction_, breakAction_, closeAction_})
        addAction(action);
}

void DiscWindow::buildControls()
{
    // The tool bar: the titles and the project.
    auto* toolBar = addToolBar(QStringLiteral("Titles"));
    toolBar->setObjectName(QStringLiteral("discToolBar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto addTool = [toolBar](QAction* action, const char* buttonName) {
        toolBar->addAction(action);
        toolBar->widgetForAction(action)->setObjectName(QString::fromLatin1(buttonName));
    };
    addTool(addVideosAction_, "addVideosButton");
    addTool(removeTitlesAction_, "removeTitlesButton");
    addTool(moveUpAction_, "moveUpButton");
    addTool(moveDownAction_, "moveDownButton");
    toolBar->addSeparator();
    addTool(openProjectAction_, "openProjectButton");
    addTool(saveProjectAction_, "saveProjectButton");

    // The list of titles.
    titleList_ = new DiscTitleView;
    titleList_->setObjectName(QStringLiteral("titleList"));
    titleList_->setModel(model_);
    titleList_->setMinimumWidth(360);
    for (QAction* action : {removeTitlesAction_, moveUpAction_, moveDownAction_, addVideosAction_})
        titleList_->addAction(action);
    titleList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    QHeaderView* header = titleList_->header();
    header->setSectionResizeMode(DiscTitleModel::NameColumn, QHeaderView::Stretch);
    for (int column = DiscTitleModel::PlayTimeColumn; column < DiscTitleModel::ProgressColumn; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setMinimumSectionSize(60);
    // Room for "done, 4.38 GB" on a bar.
    header->setSectionResizeMode(DiscTitleModel::ProgressColumn, QHeaderView::Interactive);
    header->resizeSection(DiscTitleModel::ProgressColumn,
                          titleList_->fontMetrics().horizontalAdvance(QStringLiteral("done, 8888 MB")) + 24);

    // The disc's settings.
    auto* discGroup = new QGroupBox(QStringLiteral("Disc"));
    discGroup->setObjectName(QStringLiteral("discGroup"));
    auto* form = new QFormLayout(discGroup);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    discNameEdit_ = new QLineEdit;
    discNameEdit_->setObjectName(QStringLiteral("discNameEdit"));
    discNameEdit_->setPlaceholderText(QStringLiteral("The name a player shows"));
    discNameEdit_->setToolTip(QStringLiteral("The disc's name: the image's volume name is made from it"));
    form->addRow(QStringLiteral("&Name:"), discNameEdit_);

    tvStandardCombo_ = new QComboBox;
    tvStandardCombo_->setObjectName(QStringLiteral("tvStandardCombo"));
    tvStandardCombo_->addItem(QStringLiteral("PAL (25 frames/s)"));
    tvStandardCombo_->addItem(QStringLiteral("NTSC (29.97 frames/s)"));
    tvStandardCombo_->setToolTip(QStringLiteral("Every title is made in this TV standard"));
    form->addRow(QStringLiteral("&TV standard:"), tvStandardCombo_);

    capacityCombo_ = new QComboBox;
    capacityCombo_->setObjectName(QStringLiteral("capacityCombo"));
    for (const CapacityChoice& choice : kCapacities)
        capacityCombo_->addItem(choice.text);
    capacityCombo_->addItem(QStringLiteral("Bytes:"));
    capacityBytesEdit_ = new QLineEdit;
    capacityBytesEdit_->setObjectName(QStringLiteral("capacityBytesEdit"));
    capacityBytesEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,13}")), capacityBytesEdit_));
    capacityBytesEdit_->setPlaceholderText(QStringLiteral("bytes"));
    capacityBytesEdit_->setToolTip(QStringLiteral("The disc's capacity in bytes"));
    auto* capacityRow = new QHBoxLayout;
    capacityRow->addWidget(capacityCombo_, 1);
    capacityRow->addWidget(capacityBytesEdit_, 1);
    auto* capacityLabel = new QLabel(QStringLiteral("&Capacity:"));
    capacityLabel->setBuddy(capacityCombo_);
    form->addRow(capacityLabel, capacityRow);

    fillDiscRadio_ = new QRadioButton(QStringLiteral("&Fill the disc"));
    fillDiscRadio_->setObjectName(QStringLiteral("fillDiscRadio"));
    fillDiscRadio_->setToolTip(QStringLiteral("The highest bitrate whose image fits the capacity, in two passes"));
    fixedBitrateRadio_ = new QRadioButton(QStringLiteral("Fi&xed:"));
    fixedBitrateRadio_->setObjectName(QStringLiteral("fixedBitrateRadio"));
    auto* bitrateGroup = new QButtonGroup(this);
    bitrateGroup->addButton(fillDiscRadio_);
    bitrateGroup->addButton(fixedBitrateRadio_);
    bitrateSpin_ = new QSpinBox;
    bitrateSpin_->setObjectName(QStringLiteral("bitrateSpin"));
    bitrateSpin_->setRange(kLeastFixedKbps, kDvdMaxBitrateKbps);
    bitrateSpin_->setSingleStep(100);
    bitrateSpin_->setSuffix(QStringLiteral(" kbit/s"));
    bitrateSpin_->setValue(kDefaultFixedKbps);
    bitrateSpin_->setToolTip(QStringLiteral("The video bitrate of every title"));
    auto* bitrateRow = new QHBoxLayout;
    bitrateRow->addWidget(fillDiscRadio_);
    bitrateRow->addWidget(fixedBitrateRadio_);
    bitrateRow->addWidget(bitrateSpin_, 1);
    form->addRow(QStringLiteral("Video bitrate:"), bitrateRow);

    twoPassCheck_ = new QCheckBox(QStringLiteral("T&wo passes (slower, lands on the bitrate)"));
    twoPassCheck_->setObjectName(QStringLiteral("twoPassCheck"));
    twoPassCheck_->setToolTip(QStringLiteral("Filling the disc always takes two passes"));
    form->addRow(QString(), twoPassCheck_);

    qualityCombo_ = new QComboBox;
    qualityCombo_->setObjectName(QStringLiteral("qualityCombo"));
    qualityCombo_->addItem(QStringLiteral("Very high quality, slow encode"));
    qualityCombo_->addItem(QStringLiteral("Good quality, fast encode"));
    form->addRow(QStringLiteral("&Quality:"), qualityCombo_);

    targetEdit_ = new QLineEdit;
    targetEdit_->setObjectName(QStringLiteral("targetEdit"));
    targetEdit_->setPlaceholderText(QStringLiteral("The folder VIDEO_TS goes into"));
    targetBrowseButton_ = new QPushButton(QStringLiteral("&Browse..."));
    targetBrowseButton_->setObjectName(QStringLiteral("targetBrowseButton"));
    targetBrowseButton_->setToolTip(QStringLiteral("Pick the target folder"));
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(targetEdit_, 1);
    targetRow->addWidget(targetBrowseButton_);
    auto* targetLabel = new QLabel(QStringLiteral("T&arget folder:"));
    targetLabel->setBuddy(targetEdit_);
    form->addRow(targetLabel, targetRow);

    makeIsoCheck_ = new QCheckBox(QStringLiteral("Make an &ISO image"));
    makeIsoCheck_->setObjectName(QStringLiteral("makeIsoCheck"));
    makeIsoCheck_->setToolTip(QStringLiteral("Pack the DVD folder into tamsel.iso in the target folder"));
    burnCheck_ = new QCheckBox(QStringLiteral("B&urn the image"));
    burnCheck_->setObjectName(QStringLiteral("burnCheck"));
    burnCheck_->setToolTip(QStringLiteral("Hand the image to the burner named in burniso.txt"));
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(makeIsoCheck_);
    outputRow->addWidget(burnCheck_);
    outputRow->addStretch(1);
    form->addRow(QStringLiteral("Then:"), outputRow);

    contentSplitter_ = new QSplitter(Qt::Horizontal);
    contentSplitter_->setObjectName(QStringLiteral("contentSplitter"));
    contentSplitter_->addWidget(titleList_);
    // The menu below the disc's settings, with its preview.
    menuPanel_ = new DiscMenuPanel(services_.dialogs, services_.programFolder);
    settingsPanel_ = new QWidget;
    settingsPanel_->setObjectName(QStringLiteral("settingsPanel"));
    auto* settingsLayout = new QVBoxLayout(settingsPanel_);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->addWidget(discGroup);
    // The selected title's sound tracks and subtitles.
    auto* tracksGroup = new QGroupBox(QStringLiteral("Tracks of the selected title"));
    tracksGroup->setObjectName(QStringLiteral("tracksGroup"));
    trackList_ = new DiscTrackList;
    trackList_->setObjectName(QStringLiteral("trackList"));
    auto* tracksLayout = new QVBoxLayout(tracksGroup);
    tracksLayout->addWidget(trackList_);
    settingsLayout->addWidget(tracksGroup);
    settingsLayout->addWidget(menuPanel_, 1);
    // Scrolled rather than making the window taller than a small screen.
    auto* settingsScroll = new QScrollArea;
    settingsScroll->setObjectName(QStringLiteral("settingsScroll"));
    settingsScroll->setWidget(settingsPanel_);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setFrameShape(QFrame::NoFrame);
    settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settingsScroll->setMinimumWidth(settingsPanel_->minimumSizeHint().width());
    contentSplitter_->addWidget(settingsScroll);
    contentSplitter_->setStretchFactor(0, 3);
    contentSplitter_->setStretchFactor(1, 2);
    contentSplitter_->setChildrenCollapsible(false);

    // The plan: how full the disc will be, and what the user should know first.
    fillBar_ = new DiscFillBar;
    fillBar_->setObjectName(QStringLiteral("fillBar"));
    planLabel_ = new QLabel;
    planLabel_->setObjectName(QStringLiteral("planLabel"));
    planLabel_->setWordWrap(true);
    planLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warningsLabel_ = new QLabel;
    warningsLabel_->setObjectName(QStringLiteral("warningsLabel"));
    warningsLabel_->setWordWrap(true);
    warningsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warningsLabel_->setStyleSheet(QStringLiteral("color: #b35c00;"));

    // The run.
    discProgressBar_ = new QProgressBar;
    discProgressBar_->setObjectName(QStringLiteral("discProgressBar"));
    discProgressBar_->setRange(0, 100);
    discProgressBar_->setValue(0);
    discProgressBar_->setFormat(QStringLiteral("Disc: %p%"));
    timeLeftLabel_ = new QLabel;
    timeLeftLabel_->setObjectName(QStringLiteral("timeLeftLabel"));
    timeLeftLabel_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("About 888 min left")));
    makeDiscButton_ = new QPushButton(makeDiscAction_->icon(), QStringLiteral("Make disc"));
    makeDiscButton_->setObjectName(QStringLiteral("makeDiscButton"));
    makeDiscButton_->setToolTip(makeDiscAction_->toolTip());
    makeDiscButton_->setDefault(true);
    breakButton_ = new QPushButton(breakAction_->icon(), QStringLiteral("Break"));
    breakButton_->setObjectName(QStringLiteral("breakButton"));
    breakButton_->setToolTip(breakAction_->toolTip());
    resultLabel_ = new QLabel;
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    resultLabel_->setWordWrap(true);
    resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* runRow = new QHBoxLayout;
    runRow->addWidget(discProgressBar_, 1);
    runRow->addWidget(timeLeftLabel_);
    runRow->addWidget(breakButton_);
    runRow->addWidget(makeDiscButton_);

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(contentSplitter_, 1);
    topLayout->addWidget(fillBar_);
    topLayout->addWidget(planLabel_);
    topLayout->addWidget(warningsLabel_);
    topLayout->addLayout(runRow);
    topLayout->addWidget(resultLabel_);

    logPane_ = new QPlainTextEdit;
    logPane_->setObjectName(QStringLiteral("logPane"));
    logPane_->setReadOnly(true);
    logPane_->setLineWrapMode(QPlainTextEdit::NoWrap);
    logPane_->setMaximumBlockCount(200000);
    logPane_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    logPane_->setPlaceholderText(QStringLiteral("The tools' output appears here while the disc is made."));

    mainSplitter_ = new QSplitter(Qt::Vertical);
    mainSplitter_->setObjectName(QStringLiteral("mainSplitter"));
    mainSplitter_->addWidget(top);
    mainSplitter_->addWidget(logPane_);
    mainSplitter_->setStretchFactor(0, 3);
    mainSplitter_->setStretchFactor(1, 1);

    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->addWidget(mainSplitter_);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusBar"));

    setTabOrder(titleList_, discNameEdit_);
    breakButton_->setEnabled(false);
}

void DiscWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Project"));
    file->addAction(openProjectAction_);
    file->addAction(saveProjectAction_);
    file->addAction(saveProjectAsAction_);
    file->addSeparator();
    file->addAction(closeAction_);
    QMenu* titles = menuBar()->addMenu(QStringLiteral("&Titles"));
    titles->addAction(addVideosAction_);
    titles->addAction(removeTitlesAction_);
    titles->addSeparator();
    titles->addAction(moveUpAction_);
    titles->addAction(moveDownAction_);
    QMenu* disc = menuBar()->addMenu(QStringLiteral("&Disc"));
    disc->addAction(makeDiscAction_);
    disc->addAction(breakAction_);
    for (QMenu* menu : {file, titles, disc})
        menu->setToolTipsVisible(true);
}

void DiscWindow::connectHandlers()
{
    connect(makeDiscButton_, &QPushButton::clicked, makeDiscAction_, &QAction::trigger);
    connect(breakButton_, &QPushButton::clicked, breakAction_, &QAction::trigger);
    connect(targetBrowseButton_, &QPushButton::clicked, this, [this] { guarded([this] { pickTarget(); }); });

    connect(model_, &DiscTitleModel::titlesChanged, this, [this] { onProjectEdited(); });
    connect(model_, &DiscTitleModel::filesDropped, this,
            [this](const QStringList& files, int before) { guarded([&] { takeFiles(files, before); }); });
    connect(titleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateTitleActions(); });
    connect(titleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showTitleTracks(); });
    connect(trackList_, &DiscTrackList::choiceEdited, this, [this](const TitleTrackChoice& choice) {
        const QList<int> rows = titleList_->selectedRowNumbers();
        if (rows.size() == 1)
            model_->setTitleTracks(rows.first(), choice);
    });
    connect(trackList_, &DiscTrackList::applyToAllRequested, this,
            [this](const TitleTrackChoice& choice) { guarded([&] { applyTracksToAll(choice); }); });

    const auto edited = [this] { onProjectEdited(); };
    connect(discNameEdit_, &QLineEdit::textEdited, this, edited);
    connect(tvStandardCombo_, &QComboBox::currentIndexChanged, this, edited);
    connect(capacityCombo_, &QComboBox::currentIndexChanged, this, [this] { onCapacityChosen(); });
    connect(capacityBytesEdit_, &QLineEdit::textChanged, this, edited);
    connect(fillDiscRadio_, &QRadioButton::toggled, this, [this] { onBitrateModeChosen(); });
    connect(bitrateSpin_, &QSpinBox::valueChanged, this, edited);
    connect(twoPassCheck_, &QCheckBox::toggled, this, edited);
    connect(qualityCombo_, &QComboBox::currentIndexChanged, this, edited);
    connect(menuPanel_, &DiscMenuPanel::edited, this, edited);
    // Burning needs the image.
    connect(burnCheck_, &QCheckBox::toggled, this, [this](bool burn) {
        if (burn)
            makeIsoCheck_->setChecked(true);
    });
    connect(makeIsoCheck_, &QCheckBox::toggled, this, [this](bool iso) {
        if (!iso)
            burnCheck_->setChecked(false);
    });
}

void DiscWindow::restoreLook()
{
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.beginGroup(kSettingsGroup);
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray())) {
        // Room for the titles, the settings and the menu's preview side by side, on screens that have it.
        const QSize room = screen()->availableGeometry().size() * 9 / 10;
        resize(std::min(1200, room.width()), std::min(880, room.height()));
    }
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
    if (!mainSplitter_->restoreState(settings.value(QStringLiteral("mainSplitter")).toByteArray()))
        mainSplitter_->setSizes({520, 160});
    if (!contentSplitter_->restoreState(settings.value(QStringLiteral("contentSplitter")).toByteArray()))
        contentSplitter_->setSizes({580, 420});
}

void DiscWindow::saveLook() const
{
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.beginGroup(kSettingsGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState());
    settings.setValue(QStringLiteral("mainSplitter"), mainSplitter_->saveState());
    settings.setValue(QStringLiteral("contentSplitter"), contentSplitter_->saveState());
}

DiscSettings DiscWindow::settingsFromControls() const
{
    DiscSettings settings;
    settings.name = discNameEdit_->text().trimmed();
    settings.tvStandard = tvStandardCombo_->currentIndex() == 1 ? TvStandard::Ntsc : TvStandard::Pal;
    const int capacity = capacityCombo_->currentIndex();
    if (capacity >= 0 && capacity < kBytesCapacityIndex)
        settings.capacityBytes = kCapacities[capacity].bytes;
    else
        settings.capacityBytes = capacityBytesEdit_->text().toLongLong();
    if (fixedBitrateRadio_->isChecked())
        settings.fixedVideoKbps = bitrateSpin_->value();
    settings.twoPass = settings.fillsDisc() || twoPassCheck_->isChecked();
    settings.quality = qualityCombo_->currentIndex() == 1 ? Quality::Good : Quality::VeryHigh;
    settings.menu = menuPanel_->settings();
    return settings;
}

void DiscWindow::showSettings(const DiscSettings& settings)
{
    showing_ = true;
    discNameEdit_->setText(settings.name);
    tvStandardCombo_->setCurrentIndex(settings.tvStandard == TvStandard::Ntsc ? 1 : 0);
    int capacity = kBytesCapacityIndex;
    for (int i = 0; i < kBytesCapacityIndex; ++i)
        if (kCapacities[i].bytes == settings.capacityBytes)
            capacity = i;
    capacityCombo_->setCurrentIndex(capacity);
    capacityBytesEdit_->setText(QString::number(settings.capacityBytes));
    capacityBytesEdit_->setEnabled(capacity == kBytesCapacityIndex);
    fillDiscRadio_->setChecked(settings.fillsDisc());
    fixedBitrateRadio_->setChecked(!settings.fillsDisc());
    if (settings.fixedVideoKbps)
        bitrateSpin_->setValue(*settings.fixedVideoKbps);
    twoPassCheck_->setChecked(settings.usesTwoPasses());
    qualityCombo_->setCurrentIndex(settings.quality == Quality::Good ? 1 : 0);
    menuPanel_->showSettings(settings.menu);
    showing_ = false;
    onBitrateModeChosen();
}

void DiscWindow::onCapacityChosen()
{
    const int capacity = capacityCombo_->currentIndex();
    capacityBytesEdit_->setEnabled(capacity == kBytesCapacityIndex && !isRunning());
    if (capacity >= 0 && capacity < kBytesCapacityIndex && !showing_)
        capacityBytesEdit_->setText(QString::number(kCapacities[capacity].bytes));
    onProjectEdited();
}

void DiscWindow::onBitrateModeChosen()
{
    const bool fixed = fixedBitrateRadio_->isChecked();
    bitrateSpin_->setEnabled(fixed);
    // Filling the disc cannot land without the first pass's log.
    twoPassCheck_->setEnabled(fixed);
    if (!fixed) {
        const bool wasShowing = showing_;
        showing_ = true;
        twoPassCheck_->setChecked(true);
        showing_ = wasShowing;
    }
    onProjectEdited();
}

void DiscWindow::onProjectEdited()
{
    if (showing_)
        return;
    setWindowModified(true);
    refreshPlan();
    updateTitleActions();
}

DiscProject DiscWindow::project() const
{
    DiscProject project;
    project.titles = model_->titles();
    project.settings = settingsFromControls();
    return project;
}

void DiscWindow::refreshPlan()
{
    const DiscProject current = project();
    plan_ = PlanDisc(current);
    menuPanel_->showDisc(current, plan_);
    const qint64 capacity = current.settings.capacityBytes;
    if (current.titles.isEmpty()) {
        fillBar_->showEmpty(capacity);
        model_->setShares({}, capacity);
        planLabel_->setText(QStringLiteral("Add videos: each becomes a title of the disc."));
        planLabel_->setStyleSheet(QString());
        warningsLabel_->clear();
        warningsLabel_->hide();
        return;
    }
    if (plan_.refused()) {
        fillBar_->showOverflow(capacity);
        model_->setShares({}, capacity);
        planLabel_->setText(plan_.refusal);
        planLabel_->setStyleSheet(QStringLiteral("color: #c0392b;"));
        warningsLabel_->clear();
        warningsLabel_->hide();
        return;
    }
    fillBar_->showPrediction(plan_.predictedBytes, plan_.capacityBytes);
    model_->setShares(plan_.titleBytes, plan_.capacityBytes);
    QString summary = plan_.summaryLine();
    if (plan_.titleSets.size() > 1)
        summary += QStringLiteral("; %1 title sets").arg(plan_.titleSets.size());
    planLabel_->setText(summary);
    planLabel_->setStyleSheet(plan_.fits() ? QString() : QStringLiteral("color: #c0392b;"));
    QStringList warnings = plan_.warnings;
    if (!plan_.fits())
        warnings.prepend(QStringLiteral("The image will not fit the disc: choose a lower bitrate or a larger disc."));
    warningsLabel_->setText(warnings.join(QLatin1Char('\n')));
    warningsLabel_->setVisible(!warnings.isEmpty());
}

void DiscWindow::updateTitleActions()
{
    const bool idle = !isRunning();
    const QList<int> rows = titleList_->selectedRowNumbers();
    const int count = model_->rowCount();
    addVideosAction_->setEnabled(idle);
    removeTitlesAction_->setEnabled(idle && !rows.isEmpty());
    moveUpAction_->setEnabled(idle && !rows.isEmpty() && rows.first() > 0);
    moveDownAction_->setEnabled(idle && !rows.isEmpty() && rows.last() < count - 1);
    openProjectAction_->setEnabled(idle);
    makeDiscAction_->setEnabled(idle && count > 0);
    makeDiscButton_->setEnabled(idle && count > 0);
    breakAction_->setEnabled(!idle);
    breakButton_->setEnabled(!idle);
}

void DiscWindow::updateWindowTitle()
{
    const QString document = projectFile_.isEmpty() ? QStringLiteral("New disc") : QFileInfo(projectFile_).fileName();
    setWindowTitle(QStringLiteral("%1[*] — Tamsel disc").arg(document));
}

void DiscWindow::setClean()
{
    setWindowModified(false);
    updateWindowTitle();
}

void DiscWindow::closeEvent(QCloseEvent* event)
{
    bool close = true;
    guarded([&] {
        if (isRunning()) {
            close = services_.dialogs.askYesNo(this, QStringLiteral("Make disc"),
                                               QStringLiteral("The disc is being made. Stop it and close the window? "
                                                              "The titles finished so far are kept for the next run."),
                                               Dialogs::Icon::Warning);
            if (close && run_)
                run_->stop();
            return;
        }
        if (hasUnsavedChanges())
            close = askToDropChanges();
    });
    if (!close) {
        event->ignore();
        return;
    }
    saveLook();
    event->accept();
}

bool DiscWindow::askToDropChanges()
{
    if (!hasUnsavedChanges())
        return true;
    return services_.dialogs.askYesNo(this, QStringLiteral("Disc project"),
                                      QStringLiteral("The disc project has changes that are not saved. "
                                                     "Go on without saving them?"),
                                      Dialogs::Icon::Warning);
}
