#include "menu/DvdauthorMenus.h"

#include "platform/XmlText.h"

#include <QSet>

namespace {

constexpr int kButtonStep = 1024; // the highlighted button register holds the number times 1024

QString lowerName(TvStandard standard)
{
    return NameOf(standard).toLower();
}

QString set(const QString& reg, int value)
{
    return QStringLiteral("%1 = %2; ").arg(reg).arg(value);
}

QString checkWiring(const MenuLayout& layout, const MenuWiring& wiring)
{
    if (layout.refused())
        return layout.refusal;
    const int titles = layout.titleCount();
    if (wiring.discTitles.size() != titles)
        return QStringLiteral("The menu has %1 titles but the disc %2").arg(titles).arg(wiring.discTitles.size());
    // Every number once, each within the disc: a button to a title the disc lacks passes
    // dvdauthor and stops a player.
    QSet<int> seen;
    for (const int title : wiring.discTitles) {
        if (title < 1 || title > titles || seen.contains(title))
            return QStringLiteral("The menu would play title %1, which the disc of %2 titles does not have once")
                .arg(title)
                .arg(titles);
        seen.insert(title);
    }
    if (wiring.pageVideos.size() != layout.pages.size())
        return QStringLiteral("The menu has %1 pages but %2 page videos")
            .arg(layout.pages.size())
            .arg(wiring.pageVideos.size());
    if (wiring.firstMenu < 1)
        return QStringLiteral("The menu's first page needs a menu number from 1");
    return QString();
}

class Wirer {
public:
    Wirer(const MenuLayout& layout, const MenuWiring& wiring) : layout_(layout), wiring_(wiring) {}

    QString jumpToPage(int page) const
    {
        return QStringLiteral("jump vmgm menu %1;").arg(wiring_.firstMenu + page - 1);
    }

    int discTitle(int entry) const { return wiring_.discTitles[entry]; }

    // The page of the title with its button highlighted: where the menu shows it.
    QString home(int entry) const
    {
        return set(kMenuPageRegister, layout_.pageOfEntry(entry))
               + set(kMenuButtonRegister, layout_.buttonOfEntry(entry) * kButtonStep);
    }

    QString buttonCommands(const MenuPage& page, const MenuButton& button) const
    {
        switch (button.kind) {
        case MenuButtonKind::Title:
            return set(kPlayAllRegister, 0) + QStringLiteral("jump title %1;").arg(discTitle(button.entry));
        case MenuButtonKind::PlayAll:
            return set(kPlayAllRegister, discTitle(0)) + QStringLiteral("jump title %1;").arg(discTitle(0));
        case MenuButtonKind::Previous:
            // A page turned to shows its first title highlighted.
            return set(kMenuPageRegister, page.number - 1) + set(kMenuButtonRegister, kButtonStep)
                   + jumpToPage(page.number - 1);
        case MenuButtonKind::Next:
            return set(kMenuPageRegister, page.number + 1) + set(kMenuButtonRegister, kButtonStep)
                   + jumpToPage(page.number + 1);
        }
        return QString();
    }

    // A page first goes to the page the registers name (a title's end and the MENU key arrive at
    // the first page); then, when Play all goes on with a title of this page, plays it; else it
    // stands with the remembered button highlighted.
    QString pagePre(const MenuPage& page) const
    {
        QString pre;
        for (const MenuPage& other : layout_.pages) {
            if (other.number != page.number)
                pre += QStringLiteral("if (%1 == %2) %3 ").arg(kMenuPageRegister).arg(other.number).arg(jumpToPage(other.number));
        }
        for (const MenuButton& button : page.buttons) {
            if (button.kind != MenuButtonKind::Title || button.entry == 0)
                continue;
            pre += QStringLiteral("if (%1 == %2) { %3jump title %2; } ")
                       .arg(kPlayAllNextRegister)
                       .arg(discTitle(button.entry))
                       .arg(set(kPlayAllNextRegister, 0));
        }
        return pre + QStringLiteral("button = %1;").arg(kMenuButtonRegister);
    }

    // A title's start, however it came (its button, Play all, the remote's title or chapter key):
    // the MENU key during it shows its page and button. Play all goes on only with the title it
    // expects; any other title started meanwhile ends it.
    QString titlePre(int entry) const
    {
        QString pre = home(entry);
        if (layout_.titleCount() >= 2)
            pre += QStringLiteral("if (%1 != %2) %3")
                       .arg(kPlayAllRegister)
                       .arg(discTitle(entry))
                       .arg(set(kPlayAllRegister, 0));
        return pre.trimmed();
    }

    // A title's end: its own page and button, as the registers may hold anything by now (the
    // viewer turned pages during it, or it was started without its button). During Play all, the
    // next title's page and number are left for the pages' pre commands instead, and after the
    // last one the first page with Play all highlighted.
    QString titlePost(int entry) const
    {
        const int titles = layout_.titleCount();
        QString post = home(entry);
        if (titles >= 2 && entry + 1 < titles) {
            post += QStringLiteral("if (%1 == %2) { %3%4%5} ")
                        .arg(kPlayAllRegister)
                        .arg(discTitle(entry))
                        .arg(set(kPlayAllRegister, discTitle(entry + 1)),
                             set(kPlayAllNextRegister, discTitle(entry + 1)),
                             set(kMenuPageRegister, layout_.pageOfEntry(entry + 1)));
        } else if (titles >= 2) {
            post += QStringLiteral("if (%1 == %2) { %3%4%5} ")
                        .arg(kPlayAllRegister)
                        .arg(discTitle(entry))
                        .arg(set(kPlayAllRegister, 0), set(kMenuPageRegister, 1),
                             set(kMenuButtonRegister,
                                 layout_.pages.constFirst().buttonNumber(QStringLiteral("playall")) * kButtonStep));
        }
        return post + QStringLiteral("call vmgm menu %1;").arg(wiring_.firstMenu);
    }

private:
    const MenuLayout& layout_;
    const MenuWiring& wiring_;
};

} // namespace

WiredMenus WireDiscMenus(const MenuLayout& layout, const MenuWiring& wiring)
{
    WiredMenus wired;
    wired.error = checkWiring(layout, wiring);
    if (wired.failed())
        return wired;
    const Wirer wirer(layout, wiring);
    AuthoredMenus& menus = wired.menus;

    menus.firstPlay = set(kMenuPageRegister, 1) + set(kMenuButtonRegister, kButtonStep) + set(kPlayAllNextRegister, 0)
                      + set(kPlayAllRegister, 0) + wirer.jumpToPage(1);

    const bool wide = wiring.aspect == DvdAspect::Wide16x9;
    menus.menuFormat << QStringLiteral("<video format=\"%1\" aspect=\"%2\"%3/>")
                            .arg(lowerName(wiring.standard), NameOf(wiring.aspect),
                                 wide ? QStringLiteral(" widescreen=\"nopanscan\"") : QString());
    menus.menuFormat << QStringLiteral("<audio format=\"ac3\"/>");
    if (wide) {
        menus.menuFormat << QStringLiteral("<subpicture>") << QStringLiteral("  <stream id=\"0\" mode=\"widescreen\"/>")
                         << QStringLiteral("  <stream id=\"1\" mode=\"letterbox\"/>") << QStringLiteral("</subpicture>");
    }

    for (const MenuPage& page : layout.pages) {
        AuthoredPgc pgc;
        // The first page is the title menu: the remote's TOP MENU key shows it.
        if (page.number == 1)
            pgc.attributes = QStringLiteral(" entry=\"title\"");
        pgc.pre = wirer.pagePre(page);
        pgc.vobs << QStringLiteral("<vob file=\"%1\" pause=\"inf\"/>")
                        .arg(XmlEscaped(wiring.pageVideos[page.number - 1]));
        for (qsizetype place = 0; place < page.buttons.size(); ++place) {
            const MenuButton& button = page.buttons[place];
            pgc.buttons << QStringLiteral("<button name=\"%1\">%2</button>")
                               .arg(XmlEscaped(button.name), XmlEscaped(wirer.buttonCommands(page, button)));
            const AuthoredButton where{page.number, int(place) + 1};
            if (button.kind == MenuButtonKind::Title) {
                if (menus.titleButtons.size() <= button.entry)
                    menus.titleButtons.resize(button.entry + 1);
                menus.titleButtons[button.entry] = where;
            } else if (button.kind == MenuButtonKind::PlayAll && menus.playAllButton.page == 0) {
                menus.playAllButton = where;
            }
        }
        menus.pages << pgc;
    }

    // The MENU key during a title ends Play all and shows the page of the title.
    menus.titleSetRoot.attributes = QStringLiteral(" entry=\"root\"");
    menus.titleSetRoot.pre = set(kPlayAllRegister, 0) + wirer.jumpToPage(1);

    for (int entry = 0; entry < layout.titleCount(); ++entry) {
        menus.titlePre << wirer.titlePre(entry);
        menus.titlePost << wirer.titlePost(entry);
    }
    return wired;
}
