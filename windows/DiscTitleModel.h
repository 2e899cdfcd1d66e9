#pragma once

#include "disc/DiscProject.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The disc window's list of titles: the titles in the order they play, what the plan gives each
// of the disc, and how far a run has made each. Names are edited in place; rows move by drag
// and drop within the list, and files dropped from a file manager are handed on to become titles.
class DiscTitleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, PlayTimeColumn, PictureColumn, SoundColumn, ShareColumn, ProgressColumn, ColumnCount };
    // The progress column's value as a number, -1 while the title is not being made.
    static constexpr int ProgressRole = Qt::UserRole + 1;
    // Rows dragged within the list: their numbers, for a move.
    static const QString kRowsMimeType;

    explicit DiscTitleModel(QObject* parent = nullptr);

    const QList<DiscTitle>& titles() const { return titles_; }
    void setTitles(const QList<DiscTitle>& titles);
    // Adds titles before row (at the end when row is -1 or beyond).
    void insertTitles(int row, const QList<DiscTitle>& titles);
    // Removes the rows, in any order.
    void removeTitleRows(QList<int> rows);
    // Moves the rows (in any order) by one place up (-1) or down (+1), as a block; false when
    // one of them is already at that end.
    bool shiftRows(QList<int> rows, int step);
    // Moves the rows so that they stand together before the row `before` (the end when -1);
    // returns where the first of them landed.
    int moveRowsBefore(QList<int> rows, int before);

    // The sound tracks and subtitles the title's list chose for it.
    void setTitleTracks(int row, const TitleTrackChoice& choice);

    // Each title's share of the image, from the plan; empty when there is no plan.
    void setShares(const QList<qint64>& titleBytes, qint64 capacityBytes);
    // -1: not being made; 0 to 100: its encode; reused titles show as done with a note.
    void setProgress(int row, int percent, const QString& note = QString());
    void clearProgress();
    int progress(int row) const { return progress_.value(row, -1); }

    // Names can be edited only while no run holds the titles.
    void setEditable(bool editable);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Rows of this list are moved to the drop place; files become titles there (filesDropped).
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Local files dropped on the list, to become titles before row (-1: at the end).
    void filesDropped(const QStringList& files, int row);
    // Titles were renamed, added, removed or moved.
    void titlesChanged();

private:
    // order[newRow] = oldRow.
    void applyOrder(const QList<int>& order);

    QList<DiscTitle> titles_;
    QList<double> sharePercents_;
    QList<int> progress_;
    QStringList progressNotes_;
    bool editable_ = true;
};

// What the list shows of a title's facts.
QString PlayTimeText(qint64 milliseconds);  // "1:02:03", "2:03"
QString PictureText(const TitleFacts& facts); // "4:3", "16:9", "upright"

// The local files of a drop (text/uri-list), in order.
QStringList LocalFilesOf(const QMimeData* data);
