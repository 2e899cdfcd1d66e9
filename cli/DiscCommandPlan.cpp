/*
 * Decides the disc command's project and plan before anything is encoded. DiscProjectFor lays the
 * options over a saved project, and DvdFolderFor picks the target. PlanDiscCommand plans the disc,
 * checks the target, and collects the lines and questions shown before the run. Refusals come back
 * as text, the plan's own first and then the target's.
 */
#include "cli/DiscCommandPlan.h"

#include "authoring/AuthoringPaths.h"
#include "disc/DiscFolders.h"
#include "disc/DiscWords.h"

DiscProject DiscProjectFor(const DiscOptions& options, const std::optional<DiscProject>& saved)
{
    // New sources are appended after any saved titles. Options change only what they give.
    DiscProject project = saved.value_or(DiscProject{});
    for (const QString& source : options.sources)
        project.titles.append(DiscTitle{source, DefaultTitleName(source), {}});
    DiscSettings& s = project.settings;
    // The name comes from the option if given, else the saved name, else the first title's default
    // name.
    if (options.name)
        s.name = *options.name;
    else if (s.name.isEmpty() && !project.titles.isEmpty())
        s.name = DefaultTitleName(project.titles.first().source);
    if (options.tvStandard)
        s.tvStandard = *options.tvStandard;
    // A given capacity drops a saved fixed video bitrate. A bitrate option, checked next, sets it
    // again.
    if (options.capacityBytes) {
        s.capacityBytes = *options.capacityBytes;
        s.fixedVideoKbps.reset();
    }
    if (options.videoBitrate)
        s.fixedVideoKbps = *options.videoBitrate;
    // The one-pass option can only turn two passes off. Without it, the saved choice stays.
    if (options.onePass)
        s.twoPass = false;
    if (options.quality)
        s.quality = *options.quality;
    // A preview is of a menu, even of one title's.
    if (options.menu)
        s.menu.choice = *options.menu ? MenuChoice::On : MenuChoice::Off;
    else if (options.menuPreview)
        s.menu.choice = MenuChoice::On;
    if (options.menuTitle)
        s.menu.title = *options.menuTitle;
    if (options.menuTheme)
        s.menu.theme = *options.menuTheme;
    if (options.menuBackground)
        s.menu.background = *options.menuBackground;
    return project;
}

QString DvdFolderFor(const DiscOptions& options, const DiscProject& project)
{
    if (options.dvdFolder)
        return *options.dvdFolder;
    // With no --dvd option and no titles, the result is an empty string.
    if (project.titles.isEmpty())
        return QString();
    return DefaultTarget(project.titles.first().source);
}

QString DiscLogFile(const QString& target)
{
    return target + QStringLiteral(".log");
}

DiscCommandPlan PlanDiscCommand(const DiscOptions& options, const DiscProject& project)
{
    DiscCommandPlan command;
    command.plan = PlanDisc(project);
    command.target = DvdFolderFor(options, project);
    const DiscPlan& plan = command.plan;
    if (plan.refused()) {
        command.refusal = plan.refusal;
        return command;
    }
    // Found now rather than after the encodes of an evening.
    const DiscTargetCheck target = CheckDiscTarget(command.target, options.iso || options.burn);
    if (!target.refusal.isEmpty()) {
        command.refusal = target.refusal;
        return command;
    }

    const DiscPlanWords words = DescribeDiscPlan(project, plan, target);
    command.lines = words.lines;
    command.questions = words.questions;
    command.replacesImage = words.replacesImage;
    return command;
}
