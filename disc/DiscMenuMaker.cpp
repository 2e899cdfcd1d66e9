/*
 * Gathers from the project and its plan what the menu maker needs: each title's source, name and
 * play time in the disc's order, the disc's title numbers, the page heading, the TV standard, the
 * shape most titles have and the sound format of the first title set.
 */
#include "disc/DiscMenuMaker.h"

DiscMenuRequest DiscMenuRequestOf(const DiscProject& project, const DiscPlan& plan, const QString& folder,
                                  const QString& programFolder)
{
    DiscMenuRequest request;
    for (const DiscTitle& title : project.titles)
        request.titles << DiscMenuTitle{title.source, title.name, title.facts.playTimeMs};
    request.discTitles = DiscTitleNumbers(plan.titleSets, int(project.titles.size()));
    const DiscSettings& settings = project.settings;
    request.titleText = MenuTitleText(settings.menu, settings.name);
    request.settings = settings.menu;
    request.standard = settings.tvStandard;
    request.aspect = MenuAspectOf(project.titles);
    // The first title set's first sound track: what a player finds when the disc starts.
    if (!plan.titleSets.isEmpty())
        request.audioChannels = plan.titleSets.constFirst().audioChannels;
    // With more than two channels (6 from a 5.1 first set, say) the menu's sound takes
    // kSurroundAudioKbps, 448; otherwise the disc's own AC-3 rate, including when there is no
    // title set and the channels stay 2.
    request.audioKbps = request.audioChannels > 2 ? kSurroundAudioKbps : settings.audioKbps;
    request.folder = folder;
    request.programFolder = programFolder;
    return request;
}
