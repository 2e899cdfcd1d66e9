/*
 * Runs every action of a disc on a new DiscPlayer each time, replaying a list of Steps from
 * switching on. When an action's last step lands on a page not yet reached, that page's buttons
 * and the steps that led to it are recorded and the page is queued. Pages are then visited breadth
 * first, and each of a page's buttons becomes one more action: the page's way plus a press. First
 * play and the pages it leads to come first, then the three actions of each title, then the pages
 * those reached.
 */
#include "check/DiscWalk.h"

#include "check/DiscIfo.h"
#include "check/DiscPlayer.h"

#include <QQueue>

namespace {

// One step of the way from switching on to a page.
struct Step {
    // SwitchOn only lets the player settle; Press takes number as a button and TitleKey as a
    // title; the menu keys ignore number.
    enum Kind { SwitchOn, Press, TitleKey, MenuKey, TopMenuKey } kind = SwitchOn;
    int number = 0; // the button or the title
};

class Walk {
public:
    Walk(const QString& disc, const WalkOptions& options, const WalkAnnounce& announce)
        : disc_(disc), options_(options), announce_(announce)
    {
    }

    DiscNavigation run()
    {
        nav_.disc = disc_;
        ifo_ = ReadDiscIfo(disc_);
        if (!ifo_.error.isEmpty()) {
            nav_.error = ifo_.error;
            return nav_;
        }
        nav_.menus = ifo_.menus;
        nav_.titles = ifo_.titles;
        nav_.firstPlay = act(QStringLiteral("first play"), {{Step::SwitchOn}});
        // This call presses the buttons of the pages first play led to. The second call, after the
        // title actions, walks pages reached only by MENU or TOP MENU during a title; their ways
        // start with that title key.
        walkPages();
        for (PlayedTitle& title : nav_.titles) {
            const int t = title.title;
            title.titleKey = act(QStringLiteral("title %1").arg(t), {{Step::TitleKey, t}});
            title.menuKey = act(QStringLiteral("MENU during title %1").arg(t), {{Step::TitleKey, t}, {Step::MenuKey}});
            title.topMenuKey =
                act(QStringLiteral("TOP MENU during title %1").arg(t), {{Step::TitleKey, t}, {Step::TopMenuKey}});
        }
        walkPages();
        return nav_;
    }

private:
    int total() const
    {
        // The count is 1 for first play and 3 per title, plus every listed page's buttons. It
        // rises as reached pages get their buttons: 2 titles with no buttons known give 7, and a
        // 3-button page reached later makes it 10.
        int count = 1 + 3 * int(nav_.titles.size());
        for (const CheckedPage& page : nav_.menus)
            count += int(page.buttons.size());
        return count;
    }

    // Runs the steps on a fresh player; the last one's landing is the action's.
    Landing act(const QString& name, const QList<Step>& steps)
    {
        // A known action is neither announced nor counted in done_. Its landing also skips
        // notePage, so pages reached only through known actions are not walked.
        if (options_.known.contains(name))
            return options_.known.value(name);
        announce_(name, done_++, total());
        DiscPlayer player(disc_, ifo_, options_.blockBudget);
        if (!player.error().isEmpty()) {
            Landing failed;
            failed.kind = LandingKind::Error;
            failed.detail = player.error();
            return failed;
        }
        Landing landing;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const bool last = i == steps.size() - 1;
            if (!take(player, steps[i], last, landing))
                return landing;
            // The way to a page was walked before: it leads there again, or the disc is not
            // the same disc twice.
            if (!last && steps[i].kind != Step::TitleKey && landing.kind != LandingKind::Menu) {
                landing.kind = LandingKind::NotPlayed;
                landing.detail = QStringLiteral("its page was not reached again");
                return landing;
            }
        }
        // Only the final step's Menu landing notes a page, and these steps become that page's way.
        if (landing.kind == LandingKind::Menu)
            notePage(player, landing.page, steps);
        return landing;
    }

    bool take(DiscPlayer& player, const Step& step, bool last, Landing& landing)
    {
        // Whatever the earlier steps landed is replaced by an Error that carries the player's own
        // words.
        const auto refused = [&] {
            landing = Landing{};
            landing.kind = LandingKind::Error;
            landing.detail = player.keyError();
            return false;
        };
        switch (step.kind) {
        case Step::SwitchOn: break;
        case Step::Press:
            if (!player.press(step.number))
                return refused();
            break;
        case Step::TitleKey:
            if (!player.titleKey(step.number))
                return refused();
            if (!last)
                return true; // the key that follows interrupts it
            break;
        case Step::MenuKey:
        case Step::TopMenuKey:
            // The title must be playing before the key counts; coming to rest first is also
            // reported as an Error.
            if (!player.runUntilTitlePlays() || !player.menuKey(step.kind == Step::TopMenuKey))
                return refused();
            break;
        }
        landing = player.settle();
        return true;
    }

    void notePage(const DiscPlayer& player, int page, const QList<Step>& steps)
    {
        CheckedPage* known = nav_.menu(page);
        // Page 0 and pages missing from nav_.menus are never walked. A page already reached keeps
        // its first way and buttons, so each page enters the queue at most once and the walk ends.
        if (!known || known->reached || page == 0)
            return;
        const CheckedPage seen = player.currentPage();
        known->reached = true;
        known->buttons = seen.buttons;
        wayTo_.insert(page, steps);
        pending_.enqueue(page);
    }

    void walkPages()
    {
        while (!pending_.isEmpty()) {
            const int page = pending_.dequeue();
            const QList<Step> way = wayTo_.value(page);
            CheckedPage* menu = nav_.menu(page);
            for (int i = 0; menu && i < menu->buttons.size(); ++i) {
                const int number = menu->buttons[i].number;
                QList<Step> steps = way;
                steps << Step{Step::Press, number};
                const Landing landing = act(QStringLiteral("button %1 of page %2").arg(number).arg(page), steps);
                // nav_.menus may have grown: find the page again.
                menu = nav_.menu(page);
                menu->buttons[i].press = landing;
            }
        }
    }

    QString disc_;
    // Held by reference: a Walk lives only inside WalkDisc's call, while the caller's options and
    // callback exist.
    const WalkOptions& options_;
    const WalkAnnounce& announce_;
    DiscIfo ifo_;
    DiscNavigation nav_;
    // The steps of the first action that reached each page, replayed before each of its button
    // presses.
    QMap<int, QList<Step>> wayTo_;
    QQueue<int> pending_;
    int done_ = 0;
};

} // namespace

// A new Walk for each call, so done_, the queue and the ways all start empty.
DiscNavigation WalkDisc(const QString& disc, const WalkOptions& options, const WalkAnnounce& announce)
{
    return Walk(disc, options, announce).run();
}
