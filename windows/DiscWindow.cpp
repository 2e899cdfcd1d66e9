/*
 * Builds the disc project window and keeps its controls, the title model and the disc plan in
 * step. Every edit to titles, settings or menu leads to onProjectEdited, which marks the window
 * modified, recomputes the plan with PlanDisc from project(), and refreshes the fill bar, the
 * per-title shares, the summary, the warnings and the enabled state of actions.
 * settingsFromControls and showSettings convert between DiscSettings and the controls, and the
 * showing_ flag mutes onProjectEdited while the code sets controls itself. Window geometry and
 * splitter positions are saved to the user's settings on close and restored on construction.
 */
#include "windows/DiscWindow.h"

#include "windows/DiscCapacities.h"
#include "windows/DiscFillBar.h"
#include "windows/DiscMenuPanel.h"
#include "windows/DiscTitleModel.h"
#include "windows/DiscTitleView.h"
#include "windows/DiscTrackList.h"
#include "windows/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <algorithm>

namespace {

// Where the window keeps its size and place: the program's settings of the user.
const QString kSettingsOrganisation = QStringLiteral("Tamsel");
const QString kSettingsApplication = QStringLiteral("Tamsel");
const QString kSettingsGroup = QStringLiteral("DiscWindow");

} // namespace

DiscWindow::DiscWindow(PlatformServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("discWindow"));
    // Closing only hides the window; the object and its project stay until whoever owns the window
    // deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    model_ = new DiscTitleModel(this);
    model_->setObjectName(QStringLiteral("titleModel"));
    buildActions();
    buildControls();
    buildMenus();
    connectHandlers();
    // setClean must follow showSettings, because showSettings ends in onProjectEdited, which marks
    // the window modified.
    showSettings(DiscSettings{});
    setClean();
    refreshPlan();
    updateTitleActions();
    restoreLook();
}

DiscWindow::~DiscWindow()
{
    // Any disc run or check still active is stopped before the window's members are destroyed.
    if (run_)
        run_->stop();
    if (check_)
        check_->stop();
}

void DiscWindow::connectHandlers()
{
    // Each button triggers its action, so the button and the menu entry share one handler.
    connect(makeDiscButton_, &QPushButton::clicked, makeDiscAction_, &QAction::trigger);
    connect(breakButton_, &QPushButton::clicked, breakAction_, &QAction::trigger);
    connect(playDiscButton_, &QPushButton::clicked, playDiscAction_, &QAction::trigger);
    connect(stopCheckButton_, &QPushButton::clicked, this, [this] { guarded([this] { stopCheck(); }); });
    connect(targetBrowseButton_, &QPushButton::clicked, this, [this] { guarded([this] { pickTarget(); }); });

    connect(model_, &DiscTitleModel::titlesChanged, this, [this] { onProjectEdited(); });
    connect(model_, &DiscTitleModel::filesDropped, this,
            [this](const QStringList& files, int before) { guarded([&] { takeFiles(files, before); }); });
    connect(titleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateTitleActions(); });
    connect(titleList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showTitleTracks(); });
    // Track edits are stored only when exactly one title is selected; with none or several
    // selected they are dropped.
    connect(trackList_, &DiscTrackList::choiceEdited, this, [this](const TitleTrackChoice& choice) {
        const QList<int> rows = titleList_->selectedRowNumbers();
        if (rows.size() == 1)
            model_->setTitleTracks(rows.first(), choice);
    });
    connect(trackList_, &DiscTrackList::applyToAllRequested, this,
            [this](const TitleTrackChoice& choice) { guarded([&] { applyTracksToAll(choice); }); });

    // Controls that need no other update feed straight into onProjectEdited.
    const auto edited = [this] { onProjectEdited(); };
    connect(discNameEdit_, &QLineEdit::textEdited, this, edited);
    connect(tvStandardCombo_, &QComboBox::currentIndexChanged, this, edited);
    connect(capacityCombo_, &QComboBox::currentIndexChanged, this, [this] { onCapacityChosen(); });
    // textChanged also fires for text set from code, so choosing a preset in onCapacityChosen
    // re-plans with the preset's byte count.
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
    // This is the reverse of the link above: clearing the image also clears burning, so burning is
    // never left on without an image.
    connect(makeIsoCheck_, &QCheckBox::toggled, this, [this](bool iso) {
        if (!iso)
            burnCheck_->setChecked(false);
    });
}

void DiscWindow::restoreLook()
{
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.beginGroup(kSettingsGroup);
    // Restoring fails when nothing is stored. The window then takes 1200 by 880, shrunk to at most
    // nine tenths of the screen's free area, so a free area of 1000 by 700 gives 900 by 630.
    if (!restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray())) {
        // Room for the titles, the settings and the menu's preview side by side, on screens that have it.
        const QSize room = screen()->availableGeometry().size() * 9 / 10;
        resize(std::min(1200, room.width()), std::min(880, room.height()));
    }
    restoreState(settings.value(QStringLiteral("state")).toByteArray());
    // Each splitter falls back to fixed proportions when nothing is stored or the stored state
    // cannot be read.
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
    // Combo position 1 means NTSC and any other position means PAL; showSettings writes the same
    // positions back.
    settings.tvStandard = tvStandardCombo_->currentIndex() == 1 ? TvStandard::Ntsc : TvStandard::Pal;
    const int capacity = capacityCombo_->currentIndex();
    // Positions below kBytesCapacityIndex are preset sizes. Every other position, including -1 for
    // an empty combo, uses the typed byte count, which toLongLong turns into 0 when the text is
    // not a number.
    if (capacity >= 0 && capacity < kBytesCapacityIndex)
        settings.capacityBytes = kCapacities[capacity].bytes;
    else
        settings.capacityBytes = capacityBytesEdit_->text().toLongLong();
    // The video bitrate is set only in fixed-bitrate mode; otherwise fixedVideoKbps is left unset.
    if (fixedBitrateRadio_->isChecked())
        settings.fixedVideoKbps = bitrateSpin_->value();
    // Filling the disc always means two passes, whatever the check box shows.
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
    // A byte count that matches no preset selects the typed-bytes entry; if two presets share a
    // value, the later one wins.
    int capacity = kBytesCapacityIndex;
    for (int i = 0; i < kBytesCapacityIndex; ++i)
        if (kCapacities[i].bytes == settings.capacityBytes)
            capacity = i;
    capacityCombo_->setCurrentIndex(capacity);
    capacityBytesEdit_->setText(QString::number(settings.capacityBytes));
    capacityBytesEdit_->setEnabled(capacity == kBytesCapacityIndex);
    fillDiscRadio_->setChecked(settings.fillsDisc());
    fixedBitrateRadio_->setChecked(!settings.fillsDisc());
    // When the settings fill the disc, the spin box keeps its previous value.
    if (settings.fixedVideoKbps)
        bitrateSpin_->setValue(*settings.fixedVideoKbps);
    twoPassCheck_->setChecked(settings.usesTwoPasses());
    qualityCombo_->setCurrentIndex(settings.quality == Quality::Good ? 1 : 0);
    menuPanel_->showSettings(settings.menu);
    showing_ = false;
    // This runs after showing_ is cleared, so the enabled states of the bitrate controls follow
    // the newly shown mode.
    onBitrateModeChosen();
}

void DiscWindow::onCapacityChosen()
{
    const int capacity = capacityCombo_->currentIndex();
    // The byte field can be edited only for the typed-bytes entry and only while no disc is being
    // made.
    capacityBytesEdit_->setEnabled(capacity == kBytesCapacityIndex && !isRunning());
    // A preset writes its size into the byte field, except during showSettings, which has already
    // written the stored bytes.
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
        // The forced check is made under showing_ so its toggled signal does not re-plan; the
        // single onProjectEdited call below re-plans once.
        showing_ = true;
        twoPassCheck_->setChecked(true);
        showing_ = wasShowing;
    }
    onProjectEdited();
}

void DiscWindow::onProjectEdited()
{
    // Settings loaded from code are not an edit, so they neither mark the window modified nor
    // re-plan.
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
    // The plan is kept in plan_ and handed to the menu panel before any of the three outcomes
    // below.
    plan_ = PlanDisc(current);
    menuPanel_->showDisc(current, plan_);
    const qint64 capacity = current.settings.capacityBytes;
    // There are three outcomes: no titles gives the empty bar and a prompt; a refused plan gives
    // its reason and the overflow bar; otherwise the prediction, per-title shares and warnings are
    // shown.
    if (current.titles.isEmpty()) {
        fillBar_->showEmpty(capacity);
        model_->setShares({}, capacity);
        planLabel_->setText(QStringLiteral("Add videos: each becomes a title of the disc."));
        planLabel_->setStyleSheet(QString());
        warningsLabel_->clear();
        warningsLabel_->hide();
        return;
    }
    // Per-title shares are cleared in both early outcomes, because there are no byte figures to
    // show.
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
    // The title-set count is added only when there is more than one set, for example "; 2 title
    // sets".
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
    // This relies on selectedRowNumbers being sorted: with three titles and rows 0 and 2 selected,
    // first is 0 and last is 2, so both moves are disabled.
    moveUpAction_->setEnabled(idle && !rows.isEmpty() && rows.first() > 0);
    moveDownAction_->setEnabled(idle && !rows.isEmpty() && rows.last() < count - 1);
    openProjectAction_->setEnabled(idle);
    // Making a disc also waits for any check to end and needs at least one title.
    makeDiscAction_->setEnabled(idle && !isChecking() && count > 0);
    makeDiscButton_->setEnabled(idle && !isChecking() && count > 0);
    // Break is enabled only while a disc is being made, the opposite of the other actions.
    breakAction_->setEnabled(!idle);
    breakButton_->setEnabled(!idle);
    updateCheckActions();
}

void DiscWindow::updateWindowTitle()
{
    const QString document = projectFile_.isEmpty() ? QStringLiteral("New disc") : QFileInfo(projectFile_).fileName();
    // [*] marks where the window title shows the modified state set by setWindowModified.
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
            // While a disc is being made, the stop question replaces the unsaved-changes question.
            // Answering yes stops the run and closes without asking about unsaved changes.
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
    // A no to either question keeps the window open and leaves its saved look unchanged.
    if (!close) {
        event->ignore();
        return;
    }
    // A check is quick to make again: it goes with the window, unasked.
    if (check_)
        stopCheck();
    // Geometry and splitter positions are saved only when the close goes ahead.
    saveLook();
    event->accept();
}

bool DiscWindow::askToDropChanges()
{
    // With nothing unsaved there is nothing to lose, so this goes on without asking.
    if (!hasUnsavedChanges())
        return true;
    return services_.dialogs.askYesNo(this, QStringLiteral("Disc project"),
                                      QStringLiteral("The disc project has changes that are not saved. "
                                                     "Go on without saving them?"),
                                      Dialogs::Icon::Warning);
}
