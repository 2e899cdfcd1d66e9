/*
 * Renders a disc check report as a two-column tree and ties each fault sentence to the rows it
 * concerns. showReport rebuilds the tree from scratch, adding rows through add, which stamps each
 * row with a place string in kPlaceRole. Faults are resolved only after all rows exist, because
 * FaultPlaces turns a sentence into place strings and placeItem finds rows by them. mark collects
 * a row's faults in kFaultsRole and colours the row, so the places built in addMenus and addTitles
 * must stay in step with those FaultPlaces returns.
 */
#include "windows/DiscCheckTree.h"

#include <QHeaderView>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeWidgetItemIterator>

namespace {

const QColor kFaultColour(0xb0, 0x1e, 0x1e);

// Example: Plural(1, button, buttons) gives "1 button", and Plural(0, ...) gives "0 buttons".
QString Plural(int count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString PageText(const CheckedPage& page)
{
    // Title set 0 is shown as the video manager. Example: title set 2, program chain 3, one
    // button, not reached gives "title set 2, program chain 3, 1 button; never shown".
    const QString domain = page.titleSet == 0 ? QStringLiteral("video manager")
                                              : QStringLiteral("title set %1").arg(page.titleSet);
    QString text = QStringLiteral("%1, program chain %2, %3")
                       .arg(domain)
                       .arg(page.programChain)
                       .arg(Plural(page.buttons.size(), QStringLiteral("button"), QStringLiteral("buttons")));
    if (!page.reached)
        text += QStringLiteral("; never shown");
    return text;
}

} // namespace

DiscCheckTree::DiscCheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Part of the disc"), QStringLiteral("How it plays")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    faultIcon_ = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // The transparent pixmap is as wide and high as the style's small icon.
    QPixmap blank(side, side);
    blank.fill(Qt::transparent);
    blankIcon_ = QIcon(blank);
}

void DiscCheckTree::showReport(const DiscCheckReport& report)
{
    // Clearing first lets a new report replace the old one instead of adding rows to it.
    clear();
    const DiscNavigation& navigation = report.navigation;
    QTreeWidgetItem* disc = add(nullptr, QStringLiteral("disc"), QStringLiteral("Disc"), navigation.disc);
    // An unreadable report shows only the disc row and the faults.
    if (report.readable()) {
        add(nullptr, QStringLiteral("first play"), QStringLiteral("First play"), LandingText(navigation.firstPlay));
        addMenus(navigation);
        addTitles(navigation);
    }
    // The faults name why an unreadable disc could not be read; a report made by hand may not.
    const QStringList faults =
        report.faults.isEmpty() && !report.readable() ? QStringList{navigation.error} : report.faults;
    // The Faults rows carry places "fault N", which FaultPlaces never yields, so the loop below
    // marks only rows standing for parts of the disc.
    addFaults(faults);
    for (const QString& fault : faults) {
        bool marked = false;
        // A fault naming two places, such as a title started by a button, marks both rows.
        for (const QString& place : FaultPlaces(fault)) {
            if (QTreeWidgetItem* item = placeItem(place)) {
                mark(item, fault);
                marked = true;
            }
        }
        // A fault of the disc as a whole, or of a part the walk did not list, marks the disc.
        if (!marked)
            mark(disc, fault);
    }
}

QTreeWidgetItem* DiscCheckTree::placeItem(const QString& place)
{
    // Depth-first over every row of the tree, returning the first match; the whole tree is walked
    // for each place looked up.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, kPlaceRole).toString() == place)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* DiscCheckTree::add(QTreeWidgetItem* parent, const QString& place, const QString& name,
                                    const QString& what)
{
    // A null parent makes a top-level row.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setText(1, what);
    // Word wrap is off, so the tooltip carries the full text of a long description; mark later
    // replaces it with the fault list.
    item->setToolTip(1, what);
    item->setData(0, kPlaceRole, place);
    item->setIcon(0, blankIcon_);
    return item;
}

void DiscCheckTree::addMenus(const DiscNavigation& navigation)
{
    // The header row counts the pages and reads "none" when there are none.
    QTreeWidgetItem* menus = add(nullptr, QStringLiteral("menus"),
                                 QStringLiteral("Menu pages (%1)").arg(navigation.menus.size()),
                                 navigation.menus.isEmpty() ? QStringLiteral("none") : QString());
    for (const CheckedPage& page : navigation.menus) {
        const QString pagePlace = QStringLiteral("page %1").arg(page.page);
        QTreeWidgetItem* pageItem = add(menus, pagePlace, QStringLiteral("Page %1").arg(page.page), PageText(page));
        // Button places take the form "page N button M", the form FaultPlaces builds from button
        // sentences, for example "page 2 button 1".
        for (const CheckedButton& button : page.buttons)
            add(pageItem, QStringLiteral("%1 button %2").arg(pagePlace).arg(button.number),
                QStringLiteral("Button %1").arg(button.number), LandingText(button.press));
    }
    menus->setExpanded(true);
}

void DiscCheckTree::addTitles(const DiscNavigation& navigation)
{
    QTreeWidgetItem* titles = add(nullptr, QStringLiteral("titles"),
                                  QStringLiteral("Titles (%1)").arg(navigation.titles.size()),
                                  navigation.titles.isEmpty() ? QStringLiteral("none") : QString());
    // Each title gets a summary row and seven detail rows whose places add a suffix to "title N".
    // The end, sound, subtitles, length, menu and top menu rows are the ones FaultPlaces can name.
    for (const PlayedTitle& title : navigation.titles) {
        const QString place = QStringLiteral("title %1").arg(title.title);
        QTreeWidgetItem* item =
            add(titles, place, QStringLiteral("Title %1").arg(title.title),
                QStringLiteral("%1, %2, sound %3, subtitles %4")
                    .arg(PlayedLengthText(title.seconds),
                         Plural(title.chapters, QStringLiteral("chapter"), QStringLiteral("chapters")),
                         StreamLanguagesText(title.audio), StreamLanguagesText(title.subtitles)));
        add(item, place + QStringLiteral(" length"), QStringLiteral("Length"), PlayedLengthText(title.seconds));
        add(item, place + QStringLiteral(" chapters"), QStringLiteral("Chapters"), QString::number(title.chapters));
        add(item, place + QStringLiteral(" sound"), QStringLiteral("Sound"), StreamLanguagesText(title.audio));
        add(item, place + QStringLiteral(" subtitles"), QStringLiteral("Subtitles"), StreamLanguagesText(title.subtitles));
        add(item, place + QStringLiteral(" end"), QStringLiteral("Played to its end"), LandingText(title.titleKey));
        add(item, place + QStringLiteral(" menu"), QStringLiteral("MENU while it plays"), LandingText(title.menuKey));
        add(item, place + QStringLiteral(" top menu"), QStringLiteral("TOP MENU while it plays"),
            LandingText(title.topMenuKey));
    }
    titles->setExpanded(true);
}

void DiscCheckTree::addFaults(const QStringList& faults)
{
    QTreeWidgetItem* node = add(nullptr, QStringLiteral("faults"), QStringLiteral("Faults (%1)").arg(faults.size()),
                                faults.isEmpty() ? QStringLiteral("none") : QString());
    for (int i = 0; i < faults.size(); ++i) {
        // Fault rows are numbered from 1 and marked themselves, so each one shows in red with its
        // sentence as tooltip.
        QTreeWidgetItem* item = add(node, QStringLiteral("fault %1").arg(i + 1), QString::number(i + 1), faults[i]);
        mark(item, faults[i]);
    }
    node->setExpanded(true);
}

void DiscCheckTree::mark(QTreeWidgetItem* item, const QString& fault)
{
    // Faults collect on a row: the same sentence marked twice is kept once, and a row hit by
    // several faults shows them all, one per tooltip line.
    QStringList faults = item->data(0, kFaultsRole).toStringList();
    if (!faults.contains(fault))
        faults << fault;
    item->setData(0, kFaultsRole, faults);
    item->setIcon(0, faultIcon_);
    for (int column = 0; column < columnCount(); ++column) {
        item->setForeground(column, kFaultColour);
        item->setToolTip(column, faults.join(QLatin1Char('\n')));
    }
    // Every ancestor is opened so the mark can be seen; the row itself is left as it was.
    for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
}

QString CheckSummary(const DiscCheckReport& report)
{
    // Unreadable comes before faults. Otherwise an empty fault list reads "The disc plays as
    // planned", and two faults read "2 faults".
    if (!report.readable())
        return QStringLiteral("The disc cannot be read: %1").arg(report.navigation.error);
    if (report.faults.isEmpty())
        return QStringLiteral("The disc plays as planned");
    return Plural(report.faults.size(), QStringLiteral("fault"), QStringLiteral("faults"));
}

QStringList FaultPlaces(const QString& fault)
{
    // The sentences of DiscFaults name their subject first: a button, a page, a title or a key
    // during a title, the first play, Play all by its button.
    static const QRegularExpression button(QStringLiteral("^Button (\\d+) of menu page (\\d+)"));
    static const QRegularExpression page(QStringLiteral("^Menu page (\\d+)"));
    static const QRegularExpression key(QStringLiteral("^(TOP )?MENU during title (\\d+)"));
    static const QRegularExpression title(QStringLiteral("^Title (\\d+)"));
    static const QRegularExpression playAll(QStringLiteral("^Play all \\(button (\\d+) of menu page (\\d+)\\)"));
    static const QRegularExpression startedBy(QStringLiteral(", started by button (\\d+) of menu page (\\d+),"));
    // The button and page capture groups are passed in separately, so "Button 2 of menu page 1"
    // becomes "page 1 button 2".
    const auto buttonPlace = [](const QRegularExpressionMatch& m, int buttonGroup, int pageGroup) {
        return QStringLiteral("page %1 button %2").arg(m.captured(pageGroup), m.captured(buttonGroup));
    };

    if (const auto m = button.match(fault); m.hasMatch())
        return {buttonPlace(m, 1, 2)};
    if (const auto m = playAll.match(fault); m.hasMatch())
        return {buttonPlace(m, 1, 2)};
    if (const auto m = page.match(fault); m.hasMatch())
        return {QStringLiteral("page %1").arg(m.captured(1))};
    // "TOP MENU during title 4" gives "title 4 top menu"; without TOP, group 1 is empty and the
    // result is "title 4 menu".
    if (const auto m = key.match(fault); m.hasMatch())
        return {QStringLiteral("title %1 %2").arg(m.captured(2), m.captured(1).isEmpty() ? QStringLiteral("menu")
                                                                                         : QStringLiteral("top menu"))};
    if (fault.startsWith(QLatin1String("The first play")))
        return {QStringLiteral("first play")};
    // The substring checks below run in order and the first one found decides the place.
    if (const auto m = title.match(fault); m.hasMatch()) {
        const QString place = QStringLiteral("title %1").arg(m.captured(1));
        if (fault.contains(QLatin1String(", started by its title key,")))
            return {place + QStringLiteral(" end")};
        if (fault.contains(QLatin1String(" lacks its sound in ")))
            return {place + QStringLiteral(" sound")};
        if (fault.contains(QLatin1String(" lacks its subtitles in ")))
            return {place + QStringLiteral(" subtitles")};
        if (fault.contains(QLatin1String("; its encode lasts ")))
            return {place + QStringLiteral(" length")};
        // A title started by a menu button names both the title and that button: "Title 3 ...,
        // started by button 2 of menu page 1, ..." gives "title 3" and "page 1 button 2".
        if (const auto by = startedBy.match(fault); by.hasMatch())
            return {place, buttonPlace(by, 1, 2)};
        return {place};
    }
    // An empty list leaves the fault to the disc row in showReport.
    return {};
}
