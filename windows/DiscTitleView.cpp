/*
 * Shows the disc's titles as a flat list where whole rows are selected, and paints the progress
 * column as a rounded bar over the row's normal background. The view reads rows from the model but
 * leaves moving and adding them to the model: drags carry the model's own MIME data and run as
 * moves only. Callers pass selections as plain row numbers, which come out sorted and replace the
 * whole selection when passed in. An empty list paints a centred hint instead of blank space.
 */
#include "windows/DiscTitleView.h"

#include "windows/DiscTitleModel.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// A title's encode as a bar filling its cell, drawn the same in every style and readable on a
// selected row.
class ProgressDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A negative progress means no bar for this title, so the cell is painted the ordinary way
        // with its text.
        const int percent = index.data(DiscTitleModel::ProgressRole).toInt();
        if (percent < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the cell's background and selection highlight with the text removed, so
        // the text drawn centred on the bar is not painted twice.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The track is inset 3 px left and right and 2 px top and bottom. The filled part scales
        // with the clamped percent, so a 200 px track at 40 gives an 80 px fill, and values over
        // 100 never overrun the track.
        const QRectF track = QRectF(option.rect).adjusted(3, 2, -3, -2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option.palette.color(QPalette::Base));
        painter->drawRoundedRect(track, 3, 3);
        QRectF done = track;
        done.setWidth(track.width() * std::clamp(percent, 0, 100) / 100.0);
        QColor fill(0x3d, 0xae, 0xe9);
        fill.setAlphaF(0.55);
        painter->setBrush(fill);
        painter->drawRoundedRect(done, 3, 3);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(track, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

DiscTitleView::DiscTitleView(QWidget* parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Dropping onto a row inserts there rather than overwriting that row.
    setDragDropOverwriteMode(false);
    setItemDelegateForColumn(DiscTitleModel::ProgressColumn, new ProgressDelegate(this));
    header()->setStretchLastSection(false);
}

QList<int> DiscTitleView::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives rows in no promised order, so they are sorted. Callers rely on
    // first and last being the lowest and highest selected rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DiscTitleView::selectRows(const QList<int>& rows)
{
    if (!selectionModel() || !model())
        return;
    QItemSelection selection;
    for (int row : rows)
        selection.select(model()->index(row, 0), model()->index(row, model()->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        selectionModel()->setCurrentIndex(model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
}

void DiscTitleView::startDrag(Qt::DropActions)
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QMimeData* data = model()->mimeData(rows);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // supportedActions is ignored: a move is both the only action offered and the default one.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void DiscTitleView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The hint is painted only when there is no model or the model is empty, and only after the
    // tree has drawn its own content.
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    QColor hint = palette().color(QPalette::Text);
    hint.setAlphaF(0.5);
    painter.setPen(hint);
    painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Drop videos here, or choose Add videos (Ctrl+O).\n"
                                    "Each video becomes a title; the disc plays them in this order."));
}
