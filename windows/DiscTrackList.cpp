/*
 * Lists one title's sound tracks and subtitles in a three-column table and turns that table back
 * into a track choice. setTitle fills the rows from the title's stored choice or a default: taken
 * tracks come first in their chosen order, then the rest in source order, and every sound row sits
 * above every subtitle row. Each row's take cell carries the track's kind, stream and file. Check
 * boxes, language edits and Up/Down moves all end in edited(), which rebuilds the shown-subtitle
 * combo and the plays-first label, then emits the choice read back by choice(). The filling_ flag
 * mutes these handlers while the code itself changes the table or the combo.
 */
#include "windows/DiscTrackList.h"

#include "disc/TrackRequest.h"
#include "tracks/LanguageCodes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These are the column positions in the table; the take cell also stores the row's data under the
// three roles below.
enum Column { TakeColumn, TrackColumn, LanguageColumn };
constexpr int kSubtitleRole = Qt::UserRole;
constexpr int kStreamRole = Qt::UserRole + 1;
constexpr int kFileRole = Qt::UserRole + 2;

QString audioText(const AudioTrack& track)
{
    QString text = QStringLiteral("Sound: %1, %2 ch").arg(track.codec).arg(track.channels);
    if (!track.title.isEmpty())
        text += QStringLiteral(", \"%1\"").arg(track.title);
    return text;
}

QString subtitleText(const SubtitleTrack& track)
{
    // A negative stream index marks a subtitle read from its own file, which is named by the file
    // name without its folder.
    if (track.streamIndex < 0)
        return QStringLiteral("Subtitles: %1").arg(QFileInfo(track.file).fileName());
    QString text = QStringLiteral("Subtitles: %1 (stream %2)").arg(SubtitleKindName(track.kind)).arg(track.streamIndex);
    if (!track.title.isEmpty())
        text += QStringLiteral(", \"%1\"").arg(track.title);
    return text;
}

// What names a track in the list whatever its row: the shown subtitles are kept by it.
QString trackKey(int streamIndex, const QString& file)
{
    // Stream tracks are keyed by number and file tracks by path, so stream 3 gives "stream 3" and
    // file a.srt gives "file a.srt". The combo stores this key as item data, and choice() compares
    // against it.
    return streamIndex >= 0 ? QStringLiteral("stream %1").arg(streamIndex) : QStringLiteral("file ") + file;
}

bool samePick(const TrackPick& pick, int streamIndex, const QString& file)
{
    // A pick with a stream matches by stream number alone; a pick with a negative stream matches
    // only a file track with the same path.
    return pick.streamIndex >= 0 ? pick.streamIndex == streamIndex : (streamIndex < 0 && pick.file == file);
}

} // namespace

DiscTrackList::DiscTrackList(QWidget* parent) : QWidget(parent)
{
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("trackTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Take"), QStringLiteral("Track"), QStringLiteral("Language")});
    table_->horizontalHeader()->setSectionResizeMode(TrackColumn, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    upButton_ = new QPushButton(QStringLiteral("&Up"), this);
    upButton_->setObjectName(QStringLiteral("trackUpButton"));
    downButton_ = new QPushButton(QStringLiteral("Do&wn"), this);
    downButton_->setObjectName(QStringLiteral("trackDownButton"));
    applyAllButton_ = new QPushButton(QStringLiteral("Apply to &all titles"), this);
    applyAllButton_->setObjectName(QStringLiteral("applyTracksToAllButton"));
    shownCombo_ = new QComboBox(this);
    shownCombo_->setObjectName(QStringLiteral("shownSubtitleCombo"));
    firstLabel_ = new QLabel(this);
    firstLabel_->setObjectName(QStringLiteral("firstSoundLabel"));
    auto* shownLabel = new QLabel(QStringLiteral("Subtitles &shown from the start:"), this);
    shownLabel->setBuddy(shownCombo_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(upButton_);
    buttons->addWidget(downButton_);
    buttons->addStretch(1);
    buttons->addWidget(applyAllButton_);
    auto* shownRow = new QHBoxLayout;
    shownRow->addWidget(shownLabel);
    shownRow->addWidget(shownCombo_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_, 1);
    layout->addWidget(firstLabel_);
    layout->addLayout(shownRow);
    layout->addLayout(buttons);

    // cellChanged covers both check-box toggles in the take column and language edits.
    connect(table_, &QTableWidget::cellChanged, this, &DiscTrackList::onItemChanged);
    connect(upButton_, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(shownCombo_, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    // Apply to all sends the current choice directly, without going through edited() or
    // choiceEdited.
    connect(applyAllButton_, &QPushButton::clicked, this, [this] { emit applyToAllRequested(choice()); });
    clear();
}

void DiscTrackList::clear()
{
    // Handlers are muted while emptying, so the cleared table and combo raise no choiceEdited. The
    // list stays disabled until setTitle fills it.
    filling_ = true;
    table_->setRowCount(0);
    shownCombo_->clear();
    firstLabel_->clear();
    burned_.reset();
    setEnabled(false);
    filling_ = false;
}

void DiscTrackList::addRow(bool subtitle, int streamIndex, const QString& file, const QString& text,
                           const QString& language, bool taken)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* take = new QTableWidgetItem;
    // The take cell can be checked but not edited. Its check state is the taken flag that choice()
    // reads, and it carries the row's kind, stream and file.
    take->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    take->setCheckState(taken ? Qt::Checked : Qt::Unchecked);
    take->setData(kSubtitleRole, subtitle);
    take->setData(kStreamRole, streamIndex);
    take->setData(kFileRole, file);
    auto* track = new QTableWidgetItem(text);
    track->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* lang = new QTableWidgetItem(language);
    // Only the language cell can be typed into; those edits reach onItemChanged through
    // cellChanged.
    lang->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    table_->setItem(row, TakeColumn, take);
    table_->setItem(row, TrackColumn, track);
    table_->setItem(row, LanguageColumn, lang);
}

void DiscTrackList::setTitle(const DiscTitle& title)
{
    clear();
    // A title whose tracks were not read leaves the list cleared and disabled.
    if (!title.facts.tracks)
        return;
    filling_ = true;
    const SourceTracks& tracks = *title.facts.tracks;
    const TitleTrackChoice choice =
        title.tracks.chosen ? title.tracks : DefaultTrackChoice(title.source, tracks, title.facts.audioChannels);
    burned_ = choice.burned;
    // The tracks taken in the choice's order, then the others as the source has them.
    for (const TrackPick& pick : choice.audio) {
        // The inner loop over the source finds each taken pick's track. A pick whose stream the
        // source lacks gets no row, and the pick's language is shown instead of the source's.
        for (const AudioTrack& track : tracks.audio) {
            if (track.streamIndex == pick.streamIndex)
                addRow(false, track.streamIndex, QString(), audioText(track), pick.dvdLanguage, true);
        }
    }
    for (const AudioTrack& track : tracks.audio) {
        const bool taken = std::any_of(choice.audio.cbegin(), choice.audio.cend(),
                                       [&](const TrackPick& pick) { return pick.streamIndex == track.streamIndex; });
        if (!taken)
            addRow(false, track.streamIndex, QString(), audioText(track), track.dvdLanguage, false);
    }
    for (const TrackPick& pick : choice.subtitles) {
        // A subtitle pick not found among the source's subtitles still gets a row, labelled from
        // its stream or file alone.
        SubtitleTrack shown;
        shown.streamIndex = pick.streamIndex;
        shown.file = pick.file;
        for (const SubtitleTrack& track : tracks.subtitles) {
            if (samePick(pick, track.streamIndex, track.file))
                shown = track;
        }
        addRow(true, pick.streamIndex, pick.file, subtitleText(shown), pick.dvdLanguage, true);
    }
    for (const SubtitleTrack& track : tracks.subtitles) {
        const bool taken =
            std::any_of(choice.subtitles.cbegin(), choice.subtitles.cend(),
                        [&](const TrackPick& pick) { return samePick(pick, track.streamIndex, track.file); });
        if (!taken)
            addRow(true, track.streamIndex, track.file, subtitleText(track), track.dvdLanguage, false);
    }
    // An out-of-range shownSubtitle index gives a pick with stream -2, which matches no stream
    // subtitle, so the combo normally stays on its first entry, None.
    const TrackPick shownPick = choice.subtitles.value(choice.shownSubtitle, TrackPick{-2, {}, {}});
    refreshShownChoices(shownPick.streamIndex, shownPick.file);
    refreshFirstLabel();
    setEnabled(true);
    filling_ = false;
}

TitleTrackChoice DiscTrackList::choice() const
{
    TitleTrackChoice choice;
    // chosen is set, so when this choice is stored on a title, setTitle lists it as it is instead
    // of building the default.
    choice.chosen = true;
    choice.burned = burned_;
    // The None entry carries no data, so an invalid value means no subtitle is shown from the
    // start.
    const QVariant shown = shownCombo_->currentData();
    // Rows are read top to bottom, so the order of taken tracks, and with it the sound track that
    // plays first, follows the table.
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* take = table_->item(row, TakeColumn);
        if (take->checkState() != Qt::Checked)
            continue;
        const TrackPick pick{take->data(kStreamRole).toInt(), take->data(kFileRole).toString(),
                             table_->item(row, LanguageColumn)->text()};
        if (!take->data(kSubtitleRole).toBool()) {
            choice.audio << pick;
            continue;
        }
        // shownSubtitle counts only taken subtitles: with A then B taken and B picked in the
        // combo, it becomes 1.
        if (shown.isValid() && shown.toString() == trackKey(pick.streamIndex, pick.file))
            choice.shownSubtitle = int(choice.subtitles.size());
        choice.subtitles << pick;
    }
    return choice;
}

void DiscTrackList::refreshShownChoices(int keepStream, const QString& keepFile)
{
    // The previous flag is saved and restored because this runs both inside setTitle, where
    // filling_ is already set, and from edited(). Clearing and refilling the combo changes its
    // current index, which would otherwise re-enter edited().
    const bool filling = filling_;
    filling_ = true;
    shownCombo_->clear();
    shownCombo_->addItem(QStringLiteral("None (subtitles off)"));
    // Only taken subtitles are offered, in table order. The entry matching keepStream/keepFile
    // becomes current; otherwise the first entry, None, stays current.
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* take = table_->item(row, TakeColumn);
        if (!take->data(kSubtitleRole).toBool() || take->checkState() != Qt::Checked)
            continue;
        const QString language = table_->item(row, LanguageColumn)->text();
        shownCombo_->addItem(table_->item(row, TrackColumn)->text()
                                 + (language.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(language)),
                             trackKey(take->data(kStreamRole).toInt(), take->data(kFileRole).toString()));
        if (samePick(TrackPick{keepStream, keepFile, {}}, take->data(kStreamRole).toInt(),
                     take->data(kFileRole).toString()))
            shownCombo_->setCurrentIndex(shownCombo_->count() - 1);
    }
    filling_ = filling;
}

void DiscTrackList::refreshFirstLabel()
{
    for (int row = 0; row < table_->rowCount(); ++row) {
        const QTableWidgetItem* take = table_->item(row, TakeColumn);
        // The first taken sound row in the table is the one that plays first; when none is taken,
        // the label says silence.
        if (!take->data(kSubtitleRole).toBool() && take->checkState() == Qt::Checked) {
            const QString language = table_->item(row, LanguageColumn)->text();
            firstLabel_->setText(QStringLiteral("Plays first: %1%2")
                                     .arg(table_->item(row, TrackColumn)->text(),
                                          language.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(language)));
            return;
        }
    }
    firstLabel_->setText(QStringLiteral("Plays first: silence (no sound track taken)"));
}

void DiscTrackList::onItemChanged(int row, int column)
{
    // Changes made by the code itself also arrive here and are ignored while filling_ is set.
    if (filling_)
        return;
    if (column == LanguageColumn) {
        // Any form the table knows becomes DVD-Video's two letters; anything else is unset
        // rather than handed to dvdauthor.
        QTableWidgetItem* item = table_->item(row, LanguageColumn);
        const QString code = DvdLanguageCode(item->text().trimmed());
        // Text that already equals its code is left alone; a padded entry such as " en" differs
        // and is rewritten. The rewrite happens under filling_ so this handler is not re-entered.
        if (code != item->text()) {
            filling_ = true;
            item->setText(code);
            filling_ = false;
        }
    }
    edited();
}

void DiscTrackList::moveCurrent(int step)
{
    const int row = table_->currentRow();
    const int other = row + step;
    // The current row and its neighbour must both exist, so Up on row 0 or Down on the last row
    // does nothing.
    if (row < 0 || other < 0 || other >= table_->rowCount())
        return;
    // Sound tracks and subtitles each keep to their own part of the list.
    if (table_->item(row, TakeColumn)->data(kSubtitleRole) != table_->item(other, TakeColumn)->data(kSubtitleRole))
        return;
    filling_ = true;
    // Swapping every column's item moves the whole row. takeItem empties each cell first, so
    // setItem does not delete an item that is being moved, and filling_ hides the cellChanged
    // signal that each setItem raises.
    for (int column = 0; column < table_->columnCount(); ++column) {
        QTableWidgetItem* a = table_->takeItem(row, column);
        QTableWidgetItem* b = table_->takeItem(other, column);
        table_->setItem(row, column, b);
        table_->setItem(other, column, a);
    }
    filling_ = false;
    // The selection follows the moved row, so pressing Up or Down again keeps moving the same
    // track.
    table_->setCurrentCell(other, table_->currentColumn());
    edited();
}

void DiscTrackList::edited()
{
    if (filling_)
        return;
    // The shown subtitle is captured before the combo is cleared and refilled, because clearing
    // loses its current entry. If that subtitle was just unchecked, it is already absent from
    // before, and the combo falls back to None. choice() is read again afterwards so the emitted
    // choice matches the rebuilt combo.
    const TitleTrackChoice before = choice();
    const TrackPick shown = before.subtitles.value(before.shownSubtitle, TrackPick{-2, {}, {}});
    refreshShownChoices(shown.streamIndex, shown.file);
    refreshFirstLabel();
    emit choiceEdited(choice());
}
