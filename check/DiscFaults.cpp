/*
 * Turns a played disc's navigation, and optionally the plan the disc was made from, into fault
 * sentences. FaultFinder gathers the viewer's actions (first play, each button press, each title's
 * title, MENU and TOP MENU keys) with their landings, and reports bad landings per action and
 * menu-page faults once per page. It then checks the first play, titles that no action reaches,
 * button highlight colours and, with a plan, title count, lengths, languages and button targets. A
 * navigation error is the whole result on its own.
 */
#include "check/DiscFaults.h"

#include <QSet>
#include <cmath>

namespace {

// For example {1, 3} gives "1, 3"; an empty list gives "none".
QString numbers(const QList<int>& list)
{
    QStringList texts;
    for (const int n : list)
        texts << QString::number(n);
    return texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral(", "));
}

// "The first play" as the middle of a sentence; "MENU" stays as it is.
QString midSentence(const QString& name)
{
    // A second letter in capitals marks a word like "MENU" to keep; otherwise only the first
    // letter is lowered, so "The first play" becomes "the first play".
    return name.size() > 1 && name.at(1).isUpper() ? name : name.at(0).toLower() + name.mid(1);
}

QString restText(const Landing& landing)
{
    // A copy without its titles, so the text says only where the landing rests.
    Landing rest = landing;
    rest.titles.clear();
    return LandingText(rest);
}

// One viewer's action and where it led.
struct Action {
    QString name; // "Button 2 of menu page 1", "The end of title 3", ...
    const Landing* landing = nullptr;
};

class FaultFinder {
public:
    FaultFinder(const DiscNavigation& navigation, const std::optional<DiscCheckPlan>& plan)
        : nav_(navigation), plan_(plan)
    {
    }

    QStringList find()
    {
        if (!nav_.error.isEmpty())
            return {nav_.error};
        collectActions();
        for (const Action& action : actions_) {
            // A first play that shows nothing is reported by firstPlayFaults instead, so it is not
            // reported twice.
            if (action.landing != &nav_.firstPlay || !showsNothing(nav_.firstPlay))
                landingFaults(action);
        }
        firstPlayFaults();
        unreachedTitles();
        highlightFaults();
        if (plan_)
            planFaults();
        return faults_;
    }

private:
    bool hasMenuPages() const
    {
        for (const CheckedPage& page : nav_.menus) {
            if (page.reached && !page.buttons.isEmpty())
                return true;
        }
        return false;
    }

    void collectActions()
    {
        // The order of the actions here is the order of their faults in the result.
        actions_ << Action{QStringLiteral("The first play"), &nav_.firstPlay};
        for (const CheckedPage& page : nav_.menus) {
            for (const CheckedButton& button : page.buttons) {
                actions_ << Action{QStringLiteral("Button %1 of menu page %2").arg(button.number).arg(page.page),
                                   &button.press};
            }
        }
        for (const PlayedTitle& title : nav_.titles) {
            actions_ << Action{QStringLiteral("Title %1, started by its title key,").arg(title.title), &title.titleKey};
            // A disc without menus has nothing for MENU to show: a player says so, and that is no fault.
            if (hasMenuPages()) {
                actions_ << Action{QStringLiteral("MENU during title %1").arg(title.title), &title.menuKey};
                actions_ << Action{QStringLiteral("TOP MENU during title %1").arg(title.title), &title.topMenuKey};
            }
        }
    }

    void landingFaults(const Action& action)
    {
        const Landing& l = *action.landing;
        switch (l.kind) {
        case LandingKind::Aborted:
            faults_ << QStringLiteral("%1 makes the player abort: it goes to something the disc lacks (%2)")
                           .arg(action.name, l.detail);
            break;
        case LandingKind::Error:
            faults_ << QStringLiteral("%1 goes to something the disc lacks (%2)").arg(action.name, l.detail);
            break;
        case LandingKind::Hang:
            faults_ << QStringLiteral("%1 never comes to rest: the disc's commands jump on for ever (%2)")
                           .arg(action.name, l.detail);
            break;
        case LandingKind::Loop:
            faults_ << QStringLiteral("%1 never comes to rest: %2").arg(action.name, l.detail);
            break;
        // A page reached with no buttons is reported only for the first action that lands on it,
        // through stuckPages_.
        case LandingKind::Menu: {
            const CheckedPage* page = nav_.menu(l.page);
            if (page && page->buttons.isEmpty() && !stuckPages_.contains(l.page)) {
                stuckPages_ << l.page;
                faults_ << QStringLiteral("Menu page %1 waits with no button to press (reached by %2): the viewer is "
                                          "stuck")
                               .arg(l.page)
                               .arg(midSentence(action.name));
            }
            break;
        }
        case LandingKind::NotPlayed:
        case LandingKind::Still:
        case LandingKind::End:
            break;
        }
        // Each page that playback passes through is reported once across all actions, through
        // passingPages_.
        for (const int page : l.pagesPassed) {
            if (passingPages_.contains(page))
                continue;
            passingPages_ << page;
            faults_ << QStringLiteral("Menu page %1 has buttons but does not wait for the viewer: playback goes on by "
                                      "itself")
                           .arg(page);
        }
    }

    // Switched on, the disc stops (or its player gives up) before any title or page.
    static bool showsNothing(const Landing& first)
    {
        // True for an End or Error landing with no title played and no page passed.
        return (first.kind == LandingKind::End || first.kind == LandingKind::Error) && first.titles.isEmpty()
               && first.pagesPassed.isEmpty();
    }

    void firstPlayFaults()
    {
        const Landing& first = nav_.firstPlay;
        if (!showsNothing(first))
            return;
        faults_ << (first.detail.isEmpty()
                        ? QStringLiteral("The first play shows nothing: the disc stops at once")
                        : QStringLiteral("The first play shows nothing: the disc stops at once (%1)").arg(first.detail));
    }

    void unreachedTitles()
    {
        QSet<int> reached;
        // Title keys are not counted, so a title reached only by its own title key is still
        // reported as unreached.
        const auto add = [&reached](const Landing& l) {
            for (const int t : l.titles)
                reached.insert(t);
        };
        add(nav_.firstPlay);
        for (const CheckedPage& page : nav_.menus) {
            for (const CheckedButton& button : page.buttons)
                add(button.press);
        }
        for (const PlayedTitle& title : nav_.titles) {
            add(title.menuKey);
            add(title.topMenuKey);
        }
        for (const PlayedTitle& title : nav_.titles) {
            if (!reached.contains(title.title))
                faults_ << QStringLiteral("Title %1 is reached by no menu and not by the first play").arg(title.title);
        }
    }

    void highlightFaults()
    {
        for (const CheckedPage& page : nav_.menus) {
            if (!page.reached)
                continue;
            for (const CheckedButton& button : page.buttons) {
                const QString name = QStringLiteral("Button %1 of menu page %2").arg(button.number).arg(page.page);
                // A button with colour group 0 gets this one fault and skips the colour checks.
                if (button.colourGroup == 0) {
                    faults_ << QStringLiteral("%1 has no highlight colours: nobody can see it lit").arg(name);
                    continue;
                }
                if (!ColoursVisible(button.highlight))
                    faults_ << QStringLiteral("%1: its highlight cannot be seen (fully transparent)").arg(name);
                if (!ColoursVisible(button.select))
                    faults_ << QStringLiteral("%1: its select colour cannot be seen (fully transparent)").arg(name);
            }
        }
    }

    QString titleName(const PlannedTitle& t) const
    {
        return t.label.isEmpty() ? QStringLiteral("Title %1").arg(t.title)
                                 : QStringLiteral("Title %1 (\"%2\")").arg(t.title).arg(t.label);
    }

    const CheckedButton* buttonAt(int page, int button) const
    {
        const CheckedPage* p = nav_.menu(page);
        if (!p)
            return nullptr;
        for (const CheckedButton& b : p->buttons) {
            if (b.number == button)
                return &b;
        }
        return nullptr;
    }

    static bool backAt(const Landing& l, int page, int button)
    {
        return l.kind == LandingKind::Menu && l.page == page && l.button == button;
    }

    void planFaults()
    {
        const DiscCheckPlan& plan = *plan_;
        // A count mismatch is reported, and each planned title is still compared by number.
        if (plan.titles.size() != nav_.titles.size())
            faults_ << QStringLiteral("The disc has %1 titles; its plan has %2").arg(nav_.titles.size()).arg(plan.titles.size());
        for (const PlannedTitle& planned : plan.titles) {
            const QString name = titleName(planned);
            const PlayedTitle* facts = nav_.title(planned.title);
            if (!facts) {
                faults_ << QStringLiteral("%1 of the plan is not on the disc").arg(name);
                continue;
            }
            // Allows 0.5 s of difference: 120.3 s against 120.9 s differs by 0.6 s and is a fault.
            if (std::abs(facts->seconds - planned.seconds) > 0.5)
                faults_ << QStringLiteral("%1 lasts %2 s on the disc; its encode lasts %3 s")
                               .arg(name)
                               .arg(facts->seconds, 0, 'f', 1)
                               .arg(planned.seconds, 0, 'f', 1);
            languageFaults(name, QStringLiteral("sound"), planned.audio, facts->audio);
            languageFaults(name, QStringLiteral("subtitles"), planned.subtitles, facts->subtitles);
            if (planned.page > 0)
                buttonFaults(planned, name, *facts);
        }
        if (plan.playAllPage > 0)
            playAllFaults(plan);
    }

    void languageFaults(const QString& name, const QString& what, const QStringList& wanted,
                        const QList<StreamLanguage>& present)
    {
        for (const QString& language : wanted) {
            bool found = false;
            for (const StreamLanguage& stream : present)
                found = found || stream.language == language;
            if (!found)
                faults_ << QStringLiteral("%1 lacks its %2 in %3").arg(name, what, language);
        }
    }

    void buttonFaults(const PlannedTitle& planned, const QString& name, const PlayedTitle& facts)
    {
        const QString where = QStringLiteral("button %1 of menu page %2").arg(planned.button).arg(planned.page);
        const CheckedButton* button = buttonAt(planned.page, planned.button);
        if (!button) {
            faults_ << QStringLiteral("%1 has no %2 on the disc").arg(name, where);
            return;
        }
        const Landing& press = button->press;
        // The press must start the planned title first; otherwise the label is wrong and the other
        // checks of the button are skipped.
        if (press.titles.isEmpty() || press.titles.first() != planned.title) {
            faults_ << QStringLiteral("Button %1 of menu page %2 plays %3; its label is %4")
                           .arg(planned.button)
                           .arg(planned.page)
                           .arg(press.titles.isEmpty() ? QStringLiteral("no title")
                                                       : QStringLiteral("title %1").arg(press.titles.first()),
                                midSentence(name));
            return;
        }
        // A title started by its button should end back on that same page and button.
        if (!backAt(press, planned.page, planned.button))
            faults_ << QStringLiteral("%1, started by %2, ends in %3, not on its own page and button")
                           .arg(name, where, restText(press));
        // A title key that was never played is not checked.
        if (facts.titleKey.kind != LandingKind::NotPlayed && !backAt(facts.titleKey, planned.page, planned.button))
            faults_ << QStringLiteral("%1, started by its title key, ends in %2, not on %3 lit")
                           .arg(name, restText(facts.titleKey), where);
    }

    void playAllFaults(const DiscCheckPlan& plan)
    {
        const QString where = QStringLiteral("button %1 of menu page %2").arg(plan.playAllButton).arg(plan.playAllPage);
        const CheckedButton* button = buttonAt(plan.playAllPage, plan.playAllButton);
        if (!button) {
            faults_ << QStringLiteral("Play all (%1) is not on the disc").arg(where);
            return;
        }
        QList<int> order;
        for (const PlannedTitle& t : plan.titles)
            order << t.title;
        // The whole list must equal the plan's order; only then is the Play all ending checked.
        if (button->press.titles != order)
            faults_ << QStringLiteral("Play all (%1) plays titles %2; the plan's order is %3")
                           .arg(where, numbers(button->press.titles), numbers(order));
        else if (!backAt(button->press, plan.playAllPage, plan.playAllButton))
            faults_ << QStringLiteral("Play all (%1) ends in %2, not on its own page and button")
                           .arg(where, restText(button->press));
    }

    // References to the caller's data, so a FaultFinder must not outlive them; DiscFaults uses it
    // only as a temporary.
    const DiscNavigation& nav_;
    const std::optional<DiscCheckPlan>& plan_;
    QList<Action> actions_;
    QStringList faults_;
    QSet<int> stuckPages_;
    QSet<int> passingPages_;
};

} // namespace

bool ColoursVisible(const QList<SubpictureColour>& colours)
{
    for (const SubpictureColour& colour : colours) {
        // True when at least one colour has contrast above 0; an empty list is never visible.
        if (colour.contrast > 0)
            return true;
    }
    return false;
}

QStringList DiscFaults(const DiscNavigation& navigation, const std::optional<DiscCheckPlan>& plan)
{
    return FaultFinder(navigation, plan).find();
}
