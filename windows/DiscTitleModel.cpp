/*
 * Holds the title list together with three lists kept per row (progress percent, progress note and
 * share percent), and every insert, remove and reorder keeps them in step with the titles.
 * sharePercents_ is either empty or holds one entry per title, so each edit touches it only when
 * it is filled. Reordering goes through applyOrder, which rebuilds every list from an order given
 * as order[newRow] = oldRow and moves the persistent indexes along. Drags carry row numbers in a
 * private MIME type: drops of that type move rows, and drops of local files are handed on through
 * filesDropped.
 */
#include "windows/DiscTitleModel.h"

#include "disc/DiscWords.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <numeric>

const QString DiscTitleModel::kRowsMimeType = QStringLiteral("application/x-tamsel-title-rows");

namespace {

// Sorts the rows, removes duplicates and drops rows outside 0 to count-1. For example {3, 1, 3, 9}
// with a count of 4 gives {1, 3}.
QList<int> sortedUnique(QList<int> rows, int count)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    return rows;
}

// Builds result[i] = list[order[i]]; value() gives a default T for an index out of range.
template <typename T>
QList<T> reordered(const QList<T>& list, const QList<int>& order)
{
    QList<T> result;
    result.reserve(order.size());
    for (int old : order)
        result << list.value(old);
    return result;
}

} // namespace

DiscTitleModel::DiscTitleModel(QObject* parent) : QAbstractTableModel(parent) {}

void DiscTitleModel::setTitles(const QList<DiscTitle>& titles)
{
    beginResetModel();
    titles_ = titles;
    sharePercents_.clear();
    // Each title starts at -1 (not being made), and shares stay empty until the next setShares.
    progress_ = QList<int>(titles_.size(), -1);
    progressNotes_ = QStringList(titles_.size(), QString());
    endResetModel();
    emit titlesChanged();
}

void DiscTitleModel::setTitleTracks(int row, const TitleTrackChoice& choice)
{
    // An out-of-range row or an unchanged choice does nothing. No dataChanged is sent, since no
    // column shows the tracks.
    if (row < 0 || row >= titles_.size() || titles_[row].tracks == choice)
        return;
    titles_[row].tracks = choice;
    emit titlesChanged();
}

void DiscTitleModel::insertTitles(int row, const QList<DiscTitle>& titles)
{
    if (titles.isEmpty())
        return;
    // Any row outside 0 to size, such as -1, appends the titles.
    if (row < 0 || row > titles_.size())
        row = titles_.size();
    beginInsertRows(QModelIndex(), row, row + titles.size() - 1);
    for (int i = 0; i < titles.size(); ++i) {
        titles_.insert(row + i, titles[i]);
        progress_.insert(row + i, -1);
        progressNotes_.insert(row + i, QString());
        // New titles get a share of 0 only when shares exist, which keeps the rule of one share
        // per title.
        if (!sharePercents_.isEmpty())
            sharePercents_.insert(row + i, 0.0);
    }
    endInsertRows();
    emit titlesChanged();
}

void DiscTitleModel::removeTitleRows(QList<int> rows)
{
    rows = sortedUnique(rows, titles_.size());
    if (rows.isEmpty())
        return;
    // From the last, so that the rows still to go keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        // Each row is removed with its own begin and end pair, so views see one removal per row.
        beginRemoveRows(QModelIndex(), row, row);
        titles_.removeAt(row);
        progress_.removeAt(row);
        progressNotes_.removeAt(row);
        // The guard covers the case where there are no shares at all.
        if (row < sharePercents_.size())
            sharePercents_.removeAt(row);
        endRemoveRows();
    }
    emit titlesChanged();
}

bool DiscTitleModel::shiftRows(QList<int> rows, int step)
{
    rows = sortedUnique(rows, titles_.size());
    if (rows.isEmpty() || step == 0)
        return false;
    // The order starts as the identity, for example {0, 1, 2, 3}.
    QList<int> order(titles_.size());
    std::iota(order.begin(), order.end(), 0);
    if (step < 0) {
        // A move up is refused when the block already touches the top.
        if (rows.first() == 0)
            return false;
        // Going up, the rows are taken in ascending order and each is swapped with the one above
        // it. Rows {1, 2} out of 4 give {1, 0, 2, 3} and then {1, 2, 0, 3}: the block rises and
        // old row 0 ends up below it.
        for (int row : rows)
            std::swap(order[row - 1], order[row]);
    } else {
        if (rows.last() == titles_.size() - 1)
            return false;
        // Going down, the rows are taken from the last one back, so the block moves as one. Rows
        // {1, 2} out of 4 give {0, 1, 3, 2} and then {0, 3, 1, 2}.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            std::swap(order[*it], order[*it + 1]);
    }
    applyOrder(order);
    return true;
}

int DiscTitleModel::moveRowsBefore(QList<int> rows, int before)
{
    rows = sortedUnique(rows, titles_.size());
    // A before outside 0 to size, such as -1, means the end.
    if (before < 0 || before > titles_.size())
        before = titles_.size();
    // With no valid rows nothing moves and before is returned as it is.
    if (rows.isEmpty())
        return before;
    QList<int> order;
    for (int row = 0; row < titles_.size(); ++row)
        if (!rows.contains(row))
            order << row;
    // The landing place moves back by the number of moved rows that stood above before. For
    // example, with 5 rows, moving {0, 3} before 2 leaves {1, 2, 4}; one moved row was above 2, so
    // landing is 1 and the order becomes {1, 0, 3, 2, 4}.
    const int landing = before - int(std::count_if(rows.cbegin(), rows.cend(), [before](int row) { return row < before; }));
    for (int i = 0; i < rows.size(); ++i)
        order.insert(landing + i, rows[i]);
    applyOrder(order);
    return landing;
}

void DiscTitleModel::applyOrder(const QList<int>& order)
{
    // Qt's layout change is bracketed: layoutAboutToBeChanged comes before any list is touched,
    // and layoutChanged after the persistent indexes are moved.
    emit layoutAboutToBeChanged();
    titles_ = reordered(titles_, order);
    progress_ = reordered(progress_, order);
    progressNotes_ = reordered(progressNotes_, order);
    if (!sharePercents_.isEmpty())
        sharePercents_ = reordered(sharePercents_, order);
    // The selection and the current row follow their titles.
    for (const QModelIndex& old : persistentIndexList())
        changePersistentIndex(old, index(int(order.indexOf(old.row())), old.column()));
    emit layoutChanged();
    emit titlesChanged();
}

void DiscTitleModel::setShares(const QList<qint64>& titleBytes, qint64 capacityBytes)
{
    sharePercents_.clear();
    // Shares are filled only with a capacity and one byte count per title; otherwise the list
    // stays empty and the column shows a dash. For example, 1.2 GB on a 4.7 GB disc gives about
    // 25.5 %.
    if (capacityBytes > 0 && titleBytes.size() == titles_.size())
        for (qint64 bytes : titleBytes)
            sharePercents_ << 100.0 * double(bytes) / double(capacityBytes);
    // The whole share column is announced, even when the shares were just cleared.
    if (!titles_.isEmpty())
        emit dataChanged(index(0, ShareColumn), index(int(titles_.size()) - 1, ShareColumn));
}

void DiscTitleModel::setProgress(int row, int percent, const QString& note)
{
    if (row < 0 || row >= titles_.size())
        return;
    // The percent is stored as given. A negative value shows as empty text unless there is a note.
    progress_[row] = percent;
    progressNotes_[row] = note;
    emit dataChanged(index(row, ProgressColumn), index(row, ProgressColumn));
}

void DiscTitleModel::clearProgress()
{
    // Every row goes back to -1 with no note, but the titles and shares stay.
    progress_ = QList<int>(titles_.size(), -1);
    progressNotes_ = QStringList(titles_.size(), QString());
    if (!titles_.isEmpty())
        emit dataChanged(index(0, ProgressColumn), index(int(titles_.size()) - 1, ProgressColumn));
}

void DiscTitleModel::setEditable(bool editable)
{
    // Read by flags(), setData() and canDropMimeData(); changing it sends no signal.
    editable_ = editable;
}

int DiscTitleModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(titles_.size());
}

int DiscTitleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiscTitleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= titles_.size())
        return {};
    const DiscTitle& title = titles_[index.row()];
    // ProgressRole gives the raw number, and only in the progress column; the display text is
    // built further down.
    if (role == ProgressRole && index.column() == ProgressColumn)
        return progress_.value(index.row(), -1);
    // Every column's tooltip is the title's source.
    if (role == Qt::ToolTipRole)
        return title.source;
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Roles other than display and edit give nothing from here on.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn: return title.name;
    case PlayTimeColumn: return PlayTimeText(title.facts.playTimeMs);
    case PictureColumn: return PictureText(title.facts);
    case SoundColumn: return SoundLayoutText(std::max(0, title.facts.audioChannels));
    case ShareColumn:
        if (index.row() < sharePercents_.size()) {
            const double percent = sharePercents_[index.row()];
            // Below 0.05 one decimal would print "0.0 %", so a tiny but nonzero share shows as "<
            // 0.1 %" instead.
            if (percent > 0.0 && percent < 0.05)
                return QStringLiteral("< 0.1 %");
            return QStringLiteral("%1 %").arg(percent, 0, 'f', 1);
        }
        // A dash when there are no shares, that is, no plan.
        return QStringLiteral("–");
    case ProgressColumn: {
        const QString& note = progressNotes_.value(index.row());
        // A note, as given for reused titles, takes the place of the percent.
        if (!note.isEmpty())
            return note;
        const int percent = progress_.value(index.row(), -1);
        return percent < 0 ? QString() : QStringLiteral("%1 %").arg(percent);
    }
    default: return {};
    }
}

QVariant DiscTitleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return QStringLiteral("Title");
    case PlayTimeColumn: return QStringLiteral("Play time");
    case PictureColumn: return QStringLiteral("Picture");
    case SoundColumn: return QStringLiteral("Sound");
    case ShareColumn: return QStringLiteral("Share of disc");
    case ProgressColumn: return QStringLiteral("Progress");
    default: return {};
    }
}

Qt::ItemFlags DiscTitleModel::flags(const QModelIndex& index) const
{
    // Between the rows (and below the last) is where drops land.
    if (!index.isValid())
        return editable_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // Rows are always selectable. They can be dragged, and renamed in the name column only, only
    // while the model is editable.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (editable_) {
        flags |= Qt::ItemIsDragEnabled;
        if (index.column() == NameColumn)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DiscTitleModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the name column's edit role is accepted, and only while the model is editable.
    if (!index.isValid() || index.column() != NameColumn || role != Qt::EditRole || !editable_)
        return false;
    const QString name = value.toString().trimmed();
    // A title without a name would be a blank line in a menu: the old name stays.
    if (name.isEmpty() || name == titles_[index.row()].name)
        return false;
    // Only the name changes, so dataChanged covers this one cell.
    titles_[index.row()].name = name;
    emit dataChanged(index, index);
    emit titlesChanged();
    return true;
}

Qt::DropActions DiscTitleModel::supportedDropActions() const
{
    // Copy and link are accepted besides move; canDropMimeData narrows row drags to move only.
    return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
}

Qt::DropActions DiscTitleModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList DiscTitleModel::mimeTypes() const
{
    return {kRowsMimeType, QStringLiteral("text/uri-list")};
}

QMimeData* DiscTitleModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the row numbers are packed, sorted and unique, as a QDataStream of QList<int>;
    // dropMimeData reads them back in the same form.
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid())
            rows << index.row();
    rows = sortedUnique(rows, int(titles_.size()));
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto* data = new QMimeData;
    data->setData(kRowsMimeType, encoded);
    return data;
}

bool DiscTitleModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                     const QModelIndex&) const
{
    // Nothing can be dropped while the model is not editable.
    if (!editable_ || !data)
        return false;
    if (data->hasFormat(kRowsMimeType))
        return action == Qt::MoveAction;
    // Any other data counts only if it names at least one existing local file.
    return !LocalFilesOf(data).isEmpty();
}

bool DiscTitleModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Dropped on a row rather than between two: before that row.
    const int before = row >= 0 ? row : parent.isValid() ? parent.row() : -1;
    // row is -1 when the drop lands on an item, and then that item's row is used; with no item
    // either, -1 means the end.
    if (data->hasFormat(kRowsMimeType)) {
        QList<int> rows;
        QDataStream stream(data->data(kRowsMimeType));
        stream >> rows;
        // A payload that does not decode is refused without moving anything.
        if (stream.status() != QDataStream::Ok)
            return false;
        // moveRowsBefore sorts the decoded rows, removes duplicates and drops those out of range.
        moveRowsBefore(rows, before);
        return true;
    }
    // The files are only reported here; this model adds no titles for them.
    emit filesDropped(LocalFilesOf(data), before);
    return true;
}

QString PlayTimeText(qint64 milliseconds)
{
    // The time is rounded to the nearest second: 1499 ms gives 1 s and 1500 ms gives 2 s.
    const qint64 seconds = (milliseconds + 500) / 1000;
    const qint64 hours = seconds / 3600;
    // Minutes are padded to two digits only when hours are shown: 3723 s gives "1:02:03" and 123 s
    // gives "2:03".
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60, hours > 0 ? 2 : 1, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

QString PictureText(const TitleFacts& facts)
{
    // An upright picture is named as such before its aspect is looked at.
    if (facts.upright())
        return QStringLiteral("upright");
    return NameOf(facts.aspect);
}

QStringList LocalFilesOf(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    return files;
}
