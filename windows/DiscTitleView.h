#pragma once

#include <QTreeView>

// The disc window's list of titles: rows picked whole, names edited in place, rows dragged to
// another place, files dropped from a file manager, each title's encode drawn as a bar, and a
// hint in the empty list.
class DiscTitleView : public QTreeView {
    Q_OBJECT
public:
    explicit DiscTitleView(QWidget* parent = nullptr);

    // The picked rows, in the list's order.
    QList<int> selectedRowNumbers() const;
    void selectRows(const QList<int>& rows);

protected:
    // The model moves dragged rows itself when they are dropped; the view's own drag would
    // remove them afterwards as if they had gone to another list.
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
};
