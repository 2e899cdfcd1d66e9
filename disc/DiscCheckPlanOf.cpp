/*
 * Builds what a made disc is checked against, one entry per project title in the list's order: its
 * disc title number, name, encoded length in seconds, the non-empty audio and subtitle languages
 * of its title set and, with menus, the page and button that play it; then the Play all button.
 */
#include "disc/DiscCheckPlanOf.h"

#include "disc/TitleSetTracks.h"

DiscCheckPlan DiscCheckPlanOf(const DiscProject& project, const DiscPlan& plan, const QList<qint64>& playTimesMs,
                              const AuthoredMenus* menus)
{
    DiscCheckPlan checked;
    const int count = int(project.titles.size());
    const QList<int> discTitles = DiscTitleNumbers(plan.titleSets, count);
    for (int i = 0; i < count; ++i) {
        PlannedTitle planned;
        // QList::value gives 0 for an index past the end, so a short number or play-time list
        // yields title 0 or 0 seconds instead of failing.
        planned.title = discTitles.value(i);
        planned.label = project.titles[i].name;
        planned.seconds = double(playTimesMs.value(i)) / 1000.0;
        if (const TitleSetTracks* set = TitleSetTracksOf(plan, i)) {
            for (const AudioSlot& slot : set->audio) {
                if (!slot.dvdLanguage.isEmpty())
                    planned.audio << slot.dvdLanguage;
            }
            for (const QString& language : set->subtitles) {
                if (!language.isEmpty())
                    planned.subtitles << language;
            }
        }
        // A title with no entry in titleButtons keeps the page and button PlannedTitle starts
        // with.
        if (menus && i < menus->titleButtons.size()) {
            planned.page = menus->titleButtons[i].page;
            planned.button = menus->titleButtons[i].button;
        }
        checked.titles << planned;
    }
    if (menus) {
        checked.playAllPage = menus->playAllButton.page;
        checked.playAllButton = menus->playAllButton.button;
    }
    return checked;
}
