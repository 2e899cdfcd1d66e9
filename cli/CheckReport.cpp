/*
 * Renders a DiscCheckReport as indented plain text: the disc, the first play, a menu tree from
 * MenuTree, each title with its three key landings, and the faults. MenuTree prints pages depth
 * first, starting from the first play's page and then each reached page. A page is nested under
 * the first printed button that leads to it, and each page is printed once.
 */
#include "cli/CheckReport.h"

#include <QSet>

namespace {

QString where(const CheckedPage& page)
{
    // Title set 0 is the video manager, so its pages name no title set.
    return page.titleSet == 0 ? QStringLiteral("video manager, program chain %1").arg(page.programChain)
                              : QStringLiteral("title set %1, program chain %2").arg(page.titleSet).arg(page.programChain);
}

class MenuTree {
public:
    explicit MenuTree(const DiscNavigation& navigation) : nav_(navigation) {}

    QString text()
    {
        if (nav_.firstPlay.kind == LandingKind::Menu)
            page(nav_.firstPlay.page, 1);
        for (const CheckedPage& p : nav_.menus) {
            if (p.reached)
                page(p.page, 1);
        }
        QStringList unreached;
        for (const CheckedPage& p : nav_.menus) {
            if (!p.reached)
                unreached << QString::number(p.page);
        }
        // Pages no action reached are still listed, so every page the disc lists is mentioned.
        if (!unreached.isEmpty())
            lines_ << QStringLiteral("  not shown by any action: page%1 %2")
                          .arg(unreached.size() == 1 ? QString() : QStringLiteral("s"), unreached.join(QStringLiteral(", ")));
        return lines_.isEmpty() ? QStringLiteral("  none\n") : lines_.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private:
    void page(int number, int depth)
    {
        const CheckedPage* p = nav_.menu(number);
        // shown_ stops repeats and loops: a button leading back to a page already printed keeps
        // its own line, but the page is not printed again.
        if (!p || shown_.contains(number))
            return;
        shown_.insert(number);
        // Depth 1 gives two spaces. A button's line adds two more, and the page it opens sits at
        // depth + 2, so a top page at 2 spaces has buttons at 4 and their pages at 6.
        const QString indent(depth * 2, QLatin1Char(' '));
        lines_ << QStringLiteral("%1page %2 (%3): %4 button%5")
                      .arg(indent)
                      .arg(number)
                      .arg(where(*p))
                      .arg(p->buttons.size())
                      .arg(p->buttons.size() == 1 ? QString() : QStringLiteral("s"));
        for (const CheckedButton& b : p->buttons) {
            lines_ << QStringLiteral("%1  button %2: %3").arg(indent).arg(b.number).arg(LandingText(b.press));
            if (b.press.kind == LandingKind::Menu)
                page(b.press.page, depth + 2);
        }
    }

    const DiscNavigation& nav_;
    QStringList lines_;
    QSet<int> shown_;
};

} // namespace

QString CheckReportText(const DiscCheckReport& report)
{
    const DiscNavigation& nav = report.navigation;
    QString text = QStringLiteral("Disc: %1\n").arg(nav.disc);
    // An unreadable disc gets only its fault line, with no menus or titles.
    if (!report.readable())
        return text + QStringLiteral("Fault: %1\n").arg(nav.error);
    text += QStringLiteral("First play: %1\n\nMenus:\n").arg(LandingText(nav.firstPlay));
    text += MenuTree(nav).text();
    text += QStringLiteral("\nTitles:\n");
    if (nav.titles.isEmpty())
        text += QStringLiteral("  none\n");
    for (const PlayedTitle& t : nav.titles) {
        text += QStringLiteral("  title %1 (title set %2): %3, %4 chapter%5, sound %6, subtitles %7\n")
                    .arg(t.title)
                    .arg(t.titleSet)
                    .arg(PlayedLengthText(t.seconds))
                    .arg(t.chapters)
                    .arg(t.chapters == 1 ? QString() : QStringLiteral("s"))
                    .arg(StreamLanguagesText(t.audio), StreamLanguagesText(t.subtitles));
        text += QStringLiteral("    played from its title key: %1\n").arg(LandingText(t.titleKey));
        text += QStringLiteral("    MENU: %1\n").arg(LandingText(t.menuKey));
        text += QStringLiteral("    TOP MENU: %1\n").arg(LandingText(t.topMenuKey));
    }
    if (report.faults.isEmpty())
        return text + QStringLiteral("\nNo faults: the disc plays as it should.\n");
    text += QStringLiteral("\nFaults (%1):\n").arg(report.faults.size());
    for (const QString& fault : report.faults)
        text += QStringLiteral("  - %1\n").arg(fault);
    return text;
}
