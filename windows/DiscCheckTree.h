#pragma once

#include "check/DiscCheck.h"

#include <QIcon>
#include <QStringList>
#include <QTreeWidget>

// A disc check's result as a tree: the disc, its first play, the menu pages with their buttons
// (where each goes), the titles (length, chapters, sound and subtitle languages, where their end
// and the MENU keys go) and the faults. Each fault is listed under "Faults" and marked on the
// item it concerns, whose branch is opened so the mark is seen.
class DiscCheckTree : public QTreeWidget {
    Q_OBJECT
public:
    // What an item stands for: "disc", "first play", "menus", "page 2", "page 2 button 1",
    // "titles", "title 3", "title 3 end", "title 3 menu", "title 3 top menu", "faults", "fault 1".
    static constexpr int kPlaceRole = Qt::UserRole;
    // The faults (a QStringList) that concern the item; none when it plays as it should.
    static constexpr int kFaultsRole = Qt::UserRole + 1;

    explicit DiscCheckTree(QWidget* parent = nullptr);

    void showReport(const DiscCheckReport& report);
    // The item standing for place (see kPlaceRole), or null.
    QTreeWidgetItem* placeItem(const QString& place);

private:
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& place, const QString& name, const QString& what);
    void addMenus(const DiscNavigation& navigation);
    void addTitles(const DiscNavigation& navigation);
    void addFaults(const QStringList& faults);
    void mark(QTreeWidgetItem* item, const QString& fault);

    QIcon faultIcon_;
    // Unmarked items keep the mark's room, so names stay in line down the tree.
    QIcon blankIcon_;
};

// The check in one line: "The disc plays as planned", "2 faults", or why the disc cannot be read.
QString CheckSummary(const DiscCheckReport& report);

// The places of the tree (DiscCheckTree::kPlaceRole) a fault sentence names; none when it concerns
// the disc as a whole.
QStringList FaultPlaces(const QString& fault);
