/*
 * Walks a DVD folder with DvdPlayer the way a viewer would and lists every way its menus stray
 * from the MenuLayout. run() plays to the first menu, then presses each title's button and each
 * title key, MENU and TOP MENU during the first and last titles, MENU during a title started by
 * its key, and Play all with and without an interrupting title key. After each step it checks
 * which titles started and which page and button came back. Each step runs only while no failure
 * is recorded, since one failure leaves the player in an unknown place.
 */
#include "MenuDiscCheck.h"

#include "DvdPlayer.h"
#include "menu/ButtonLayers.h"

#include <algorithm>

namespace {

// Joins the numbers with commas for failure messages, and gives "none" for an empty list, so a
// message reads "played titles none".
QString numbers(const QList<int>& list)
{
    QStringList texts;
    for (const int n : list)
        texts << QString::number(n);
    return texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral(", "));
}

// spumux hands the rectangle on as written; a player takes its end coordinates as the button's
// last pixel, one more than the layout's, which the gaps between buttons leave room for.
bool sameArea(const DvdPlayer::Button& button, const MenuRect& area)
{
    return button.x0 == area.x0 && button.y0 == area.y0 && button.x1 == area.x1 && button.y1 == area.y1;
}

// Visible: at least two opaque colours of clearly different brightness (the band and its edges).
bool visible(const QList<DvdPlayer::ButtonColour>& colours)
{
    // The start values lie outside 0 to 255. With no opaque colour the spread is -1 - 256 = -257,
    // and with one opaque colour it is 0, so both count as invisible; two opaque colours with y 16
    // and 235 give 219 and pass.
    int darkest = 256;
    int brightest = -1;
    for (const DvdPlayer::ButtonColour& colour : colours) {
        // Only contrast 15, fully opaque, counts; nearly opaque colours are ignored.
        if (colour.contrast < 15)
            continue;
        darkest = std::min(darkest, colour.y);
        brightest = std::max(brightest, colour.y);
    }
    return brightest - darkest >= 100;
}

// One player serves the whole walk, so each step starts where the one before left the disc;
// failures_ gathers the messages and checkedPages_ keeps each page's button check to a single run.
class MenuWalk {
public:
    // layout_ keeps a reference, so the layout must outlive the walk; MenuNavigationFailures keeps
    // the walk only for the length of its call.
    MenuWalk(const QString& folder, const MenuLayout& layout, const QList<int>& discTitles, int firstMenu)
        : player_(folder), layout_(layout), discTitles_(discTitles), firstMenu_(firstMenu)
    {
    }

    QStringList run()
    {
        // A disc that never reaches a waiting menu ends the walk at once with the player's error,
        // because there is no menu to check.
        if (!player_.runUntilWaiting()) {
            failures_ << QStringLiteral("The disc does not reach its menu: %1").arg(player_.error());
            return failures_;
        }
        // Titles played before the menu are reported, but the walk goes on to check the first
        // page.
        if (!player_.titlesPlayed().isEmpty())
            failures_ << QStringLiteral("The disc played titles %1 before its menu").arg(numbers(player_.titlesPlayed()));
        if (!expectPage(1, 1, QStringLiteral("At the start")))
            return failures_;
        for (int entry = 0; entry < discTitles_.size() && failures_.isEmpty(); ++entry)
            playFromButton(entry);
        // Each started where the one before left the menu, none from its own button.
        for (int entry = 0; entry < discTitles_.size() && failures_.isEmpty(); ++entry)
            playFromTitleKey(entry);
        for (const int entry : {0, int(discTitles_.size()) - 1}) {
            if (failures_.isEmpty())
                interruptWithMenuKey(entry, false);
            if (failures_.isEmpty())
                interruptWithMenuKey(entry, true);
        }
        if (failures_.isEmpty())
            interruptTitleKeyWithMenuKey(int(discTitles_.size()) - 1);
        if (failures_.isEmpty() && discTitles_.size() >= 2)
            playAll();
        if (failures_.isEmpty() && discTitles_.size() >= 2)
            interruptPlayAllWithTitleKey();
        return failures_;
    }

private:
    QString where() const
    {
        return QStringLiteral("%1 %2 (title %3) with button %4 highlighted")
            .arg(DomainName(player_.domain()))
            .arg(player_.menu())
            .arg(player_.title())
            .arg(player_.highlightedButton());
    }

    bool expectPage(int page, int button, const QString& when)
    {
        // Page n is the video manager menu numbered firstMenu_ + n - 1: with firstMenu_ 2, page 3
        // is menu 4. The buttons are checked only after the page and the highlight match, so they
        // are read from the intended menu.
        if (player_.domain() != DvdPlayer::Domain::VideoManagerMenu || player_.menu() != firstMenu_ + page - 1
            || player_.highlightedButton() != button) {
            failures_ << QStringLiteral("%1: expected menu page %2 with button %3 highlighted, found %4")
                             .arg(when)
                             .arg(page)
                             .arg(button)
                             .arg(where());
            return false;
        }
        checkButtons(page);
        return true;
    }

    void checkButtons(int page)
    {
        // Each page is compared once, on its first visit; later visits skip the comparison.
        if (checkedPages_.contains(page))
            return;
        checkedPages_ << page;
        const MenuPage& laidOut = layout_.pages[page - 1];
        // The full-frame areas are expected as group 0. A 16:9 layout also expects the letterbox
        // areas as group 1, so a 16:9 page needs two groups and a 4:3 page needs one.
        QList<QList<MenuRect>> shapes = {ButtonAreas(laidOut, layout_.frame, SubpictureShape::Full)};
        if (layout_.aspect == DvdAspect::Wide16x9)
            shapes << ButtonAreas(laidOut, layout_.frame, SubpictureShape::Letterbox);
        // With the wrong group count, no buttons are compared, because groups and shapes could not
        // be paired.
        if (player_.buttonGroups() != shapes.size()) {
            failures_ << QStringLiteral("Page %1 has %2 button groups, expected %3")
                             .arg(page)
                             .arg(player_.buttonGroups())
                             .arg(shapes.size());
            return;
        }
        for (int group = 0; group < shapes.size(); ++group) {
            const QList<DvdPlayer::Button> buttons = player_.buttons(group);
            const QList<MenuRect>& areas = shapes[group];
            // A group with the wrong button count is reported and skipped; the other groups are
            // still compared.
            if (buttons.size() != areas.size()) {
                failures_ << QStringLiteral("Page %1 group %2 has %3 buttons, expected %4")
                                 .arg(page)
                                 .arg(group)
                                 .arg(buttons.size())
                                 .arg(areas.size());
                continue;
            }
            // Buttons are paired with areas by position, so the player's button i + 1 is compared
            // with the layout's i-th area.
            for (int i = 0; i < buttons.size(); ++i) {
                const DvdPlayer::Button& b = buttons[i];
                if (!sameArea(b, areas[i])) {
                    failures_ << QStringLiteral("Page %1 group %2 button %3 lies at %4,%5-%6,%7, expected %8,%9-%10,%11")
                                     .arg(page)
                                     .arg(group)
                                     .arg(i + 1)
                                     .arg(b.x0)
                                     .arg(b.y0)
                                     .arg(b.x1)
                                     .arg(b.y1)
                                     .arg(areas[i].x0)
                                     .arg(areas[i].y0)
                                     .arg(areas[i].x1)
                                     .arg(areas[i].y1);
                }
                // Colours are looked up through the button's own colour group, so every colour
                // group that a button uses must have both its selection colours and its press
                // colours visible.
                if (!visible(player_.highlightColours(b.colourGroup)) || !visible(player_.actionColours(b.colourGroup)))
                    failures_ << QStringLiteral("Page %1 button %2: its highlight or press cannot be seen").arg(page).arg(i + 1);
            }
        }
    }

    bool pressAndWait(int button, const QString& what)
    {
        // A failed press and a failed run to the next waiting menu both fail the step, and the
        // player's error is added to the message.
        if (!player_.activate(button) || !player_.runUntilWaiting()) {
            failures_ << QStringLiteral("%1: %2").arg(what, player_.error());
            return false;
        }
        return true;
    }

    // With Next and Previous, as a viewer turns pages.
    bool goToPage(int page)
    {
        // The bound only guards against looping. Each successful turn moves one page nearer, which
        // expectPage checks, so going from page 1 to page 3 takes two turns and the third round
        // returns true.
        for (int turns = 0; turns <= layout_.pages.size(); ++turns) {
            // Turns the player's menu number back into a page number; outside 1 to pages.size()
            // the player is not on a page of the layout.
            const int now = player_.menu() - firstMenu_ + 1;
            if (now == page)
                return true;
            if (now < 1 || now > layout_.pages.size()) {
                failures_ << QStringLiteral("Turning to page %1: not on a menu page but in %2").arg(page).arg(where());
                return false;
            }
            const MenuPage& current = layout_.pages[now - 1];
            const QString name = now < page ? QStringLiteral("next") : QStringLiteral("previous");
            // A 0 from buttonNumber is treated as a page without that button.
            const int button = current.buttonNumber(name);
            if (button == 0) {
                failures_ << QStringLiteral("Page %1 has no \"%2\" button").arg(now).arg(name);
                return false;
            }
            // Cleared so that any title a page turn starts shows up as a failure below.
            player_.clearTitlesPlayed();
            if (!pressAndWait(button, QStringLiteral("Pressing %1 on page %2").arg(name).arg(now)))
                return false;
            const int turned = now < page ? now + 1 : now - 1;
            if (!player_.titlesPlayed().isEmpty())
                failures_ << QStringLiteral("Pressing %1 on page %2 played titles %3").arg(name).arg(now).arg(numbers(player_.titlesPlayed()));
            // After each turn, the new page must come up with button 1 highlighted.
            if (!expectPage(turned, 1, QStringLiteral("Pressing %1 on page %2").arg(name).arg(now)))
                return false;
        }
        return false;
    }

    void playFromButton(int entry)
    {
        // Where the layout placed this entry. Its button must start exactly discTitles_[entry],
        // once, and on return the same page must show with that button highlighted.
        const int page = layout_.pageOfEntry(entry);
        const int button = layout_.buttonOfEntry(entry);
        if (!goToPage(page))
            return;
        player_.clearTitlesPlayed();
        if (!pressAndWait(button, QStringLiteral("Button %1 of page %2").arg(button).arg(page)))
            return;
        if (player_.titlesPlayed() != QList<int>{discTitles_[entry]}) {
            failures_ << QStringLiteral("Button %1 of page %2 played titles %3; it should play title %4")
                             .arg(button)
                             .arg(page)
                             .arg(numbers(player_.titlesPlayed()))
                             .arg(discTitles_[entry]);
        }
        expectPage(page, button, QStringLiteral("After title %1").arg(discTitles_[entry]));
    }

    // The remote's title key, from the menu.
    void playFromTitleKey(int entry)
    {
        // The title key is pressed from wherever the previous step left the menu, not from this
        // entry's page, yet the menu must come back on this entry's own page and button.
        const int title = discTitles_[entry];
        player_.clearTitlesPlayed();
        if (!player_.playTitle(title) || !player_.runUntilWaiting()) {
            failures_ << QStringLiteral("The title key %1: %2").arg(title).arg(player_.error());
            return;
        }
        if (player_.titlesPlayed() != QList<int>{title}) {
            failures_ << QStringLiteral("The title key %1 played titles %2")
                             .arg(title)
                             .arg(numbers(player_.titlesPlayed()));
        }
        expectPage(layout_.pageOfEntry(entry), layout_.buttonOfEntry(entry),
                   QStringLiteral("After title %1 started by its title key").arg(title));
    }

    // MENU during a title the title key started while the first title played: the page and button
    // of the title picked, as from its button.
    void interruptTitleKeyWithMenuKey(int entry)
    {
        const int title = discTitles_[entry];
        if (!goToPage(1))
            return;
        player_.clearTitlesPlayed();
        // runUntilTitlePlays stops at the first pictures of the first entry's title, so the title
        // key that follows lands while that title plays.
        if (!player_.activate(1) || !player_.runUntilTitlePlays()) {
            failures_ << QStringLiteral("Button 1 of page 1 does not start a title: %1").arg(player_.error());
            return;
        }
        if (!player_.playTitle(title) || !player_.runUntilTitlePlays()) {
            failures_ << QStringLiteral("The title key %1 does not start it: %2").arg(title).arg(player_.error());
            return;
        }
        // MENU must now bring back the picked title's page and button, not those of the title that
        // button 1 started.
        if (!player_.pressMenu() || !player_.runUntilWaiting()) {
            failures_ << QStringLiteral("MENU during title %1 started by its title key: %2")
                             .arg(title)
                             .arg(player_.error());
            return;
        }
        expectPage(layout_.pageOfEntry(entry), layout_.buttonOfEntry(entry),
                   QStringLiteral("MENU during title %1 started by its title key").arg(title));
    }

    // The viewer picks the last title with the title key while Play all plays the first: Play all
    // ends, and the picked title comes back to its own button.
    void interruptPlayAllWithTitleKey()
    {
        if (!goToPage(1))
            return;
        const int button = layout_.pages.constFirst().buttonNumber(QStringLiteral("playall"));
        const int last = int(discTitles_.size()) - 1;
        player_.clearTitlesPlayed();
        // Play all is stopped as soon as its first title shows pictures, so the title key
        // interrupts it; the expected titles are then the first title followed by the last, and no
        // others.
        if (!player_.activate(button) || !player_.runUntilTitlePlays()) {
            failures_ << QStringLiteral("Play all does not start a title: %1").arg(player_.error());
            return;
        }
        if (!player_.playTitle(discTitles_[last]) || !player_.runUntilWaiting()) {
            failures_ << QStringLiteral("The title key %1 during Play all: %2")
                             .arg(discTitles_[last])
                             .arg(player_.error());
            return;
        }
        const QList<int> expected = {discTitles_[0], discTitles_[last]};
        if (player_.titlesPlayed() != expected) {
            failures_ << QStringLiteral("The title key %1 during Play all: played titles %2; it should play %3")
                             .arg(discTitles_[last])
                             .arg(numbers(player_.titlesPlayed()), numbers(expected));
        }
        expectPage(layout_.pageOfEntry(last), layout_.buttonOfEntry(last),
                   QStringLiteral("After title %1 started by its title key during Play all").arg(discTitles_[last]));
    }

    void interruptWithMenuKey(int entry, bool topMenu)
    {
        // The key's name is used only in messages.
        const QString key = topMenu ? QStringLiteral("TOP MENU") : QStringLiteral("MENU");
        const int page = layout_.pageOfEntry(entry);
        const int button = layout_.buttonOfEntry(entry);
        if (!goToPage(page))
            return;
        player_.clearTitlesPlayed();
        // Stopping at the title's first pictures makes the key below interrupt the title instead
        // of coming after its end.
        if (!player_.activate(button) || !player_.runUntilTitlePlays()) {
            failures_ << QStringLiteral("Button %1 of page %2 does not start a title: %3").arg(button).arg(page).arg(player_.error());
            return;
        }
        const bool pressed = topMenu ? player_.pressTopMenu() : player_.pressMenu();
        if (!pressed || !player_.runUntilWaiting()) {
            failures_ << QStringLiteral("%1 during title %2: %3").arg(key).arg(discTitles_[entry]).arg(player_.error());
            return;
        }
        // Only the interrupted title may have started; a key that let the disc go on to other
        // titles is reported.
        if (player_.titlesPlayed() != QList<int>{discTitles_[entry]})
            failures_ << QStringLiteral("%1 during title %2 went on to titles %3").arg(key).arg(discTitles_[entry]).arg(numbers(player_.titlesPlayed()));
        // TOP MENU shows the first page, which turns to the title's own page at once.
        expectPage(page, button, QStringLiteral("%1 during title %2").arg(key).arg(discTitles_[entry]));
    }

    void playAll()
    {
        if (!goToPage(1))
            return;
        // The Play all button's number is read from the layout's first page, and 0 there means the
        // page has none.
        const int button = layout_.pages.constFirst().buttonNumber(QStringLiteral("playall"));
        if (button == 0) {
            failures_ << QStringLiteral("Page 1 has no Play all button");
            return;
        }
        player_.clearTitlesPlayed();
        if (!pressAndWait(button, QStringLiteral("Play all")))
            return;
        // Play all must start every title once, in discTitles_ order, and then bring back page 1
        // with its own button highlighted.
        if (player_.titlesPlayed() != discTitles_)
            failures_ << QStringLiteral("Play all played titles %1; it should play %2")
                             .arg(numbers(player_.titlesPlayed()), numbers(discTitles_));
        expectPage(1, button, QStringLiteral("After Play all"));
    }

    DvdPlayer player_;
    const MenuLayout& layout_;
    QList<int> discTitles_;
    int firstMenu_;
    QStringList failures_;
    QList<int> checkedPages_;
};

} // namespace

// An empty list means that every check passed. firstMenu is the number of the video manager menu
// that holds page 1, and discTitles lists each layout entry's title number in entry order.
QStringList MenuNavigationFailures(const QString& dvdFolder, const MenuLayout& layout, const QList<int>& discTitles,
                                   int firstMenu)
{
    return MenuWalk(dvdFolder, layout, discTitles, firstMenu).run();
}
