#include "cli/DiscCommandPlan.h"

#include "authoring/AuthoringPaths.h"
#include "authoring/AuthoringSteps.h"
#include "conversion/PlayTime.h"
#include "disc/DiscFolders.h"

namespace {

QString soundText(int channels)
{
    switch (channels) {
    case 0:
        return QStringLiteral("no sound (a silent track)");
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("stereo");
    default:
        return QStringLiteral("%1 channels").arg(channels);
    }
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 500'000) / 1'000'000);
}

// The AC-3 track a title set's titles get.
QString trackText(int channels)
{
    switch (channels) {
    case 1:
        return QStringLiteral("mono");
    case 2:
        return QStringLiteral("stereo");
    case 6:
        return QStringLiteral("5.1");
    default:
        return QStringLiteral("%1 channels").arg(channels);
    }
}

// "Title set 2: 4:3, stereo: titles 2, 3"
QString titleSetLine(int number, const TitleSetPlan& set)
{
    QStringList titles;
    for (const int index : set.titles)
        titles << QString::number(index + 1);
    return QStringLiteral("Title set %1: %2, %3: title%4 %5")
        .arg(number)
        .arg(NameOf(set.aspect), trackText(set.audioChannels),
             set.titles.size() == 1 ? QString() : QStringLiteral("s"), titles.join(QStringLiteral(", ")));
}

} // namespace

DiscProject DiscProjectFor(const DiscOptions& options, const std::optional<DiscProject>& saved)
{
    DiscProject project = saved.value_or(DiscProject{});
    for (const QString& source : options.sources)
        project.titles.append(DiscTitle{source, DefaultTitleName(source), {}});
    DiscSettings& s = project.settings;
    if (options.name)
        s.name = *options.name;
    else if (s.name.isEmpty() && !project.titles.isEmpty())
        s.name = DefaultTitleName(project.titles.first().source);
    if (options.tvStandard)
        s.tvStandard = *options.tvStandard;
    if (options.capacityBytes) {
        s.capacityBytes = *options.capacityBytes;
        s.fixedVideoKbps.reset();
    }
    if (options.videoBitrate)
        s.fixedVideoKbps = *options.videoBitrate;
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

QString DiscTarget(const DiscOptions& options, const DiscProject& project)
{
    if (options.dvdFolder)
        return *options.dvdFolder;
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
    command.target = DiscTarget(options, project);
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

    const DiscSettings& s = project.settings;
    QList<int> setOf(project.titles.size(), 0);
    for (qsizetype set = 0; set < plan.titleSets.size(); ++set) {
        for (const int index : plan.titleSets[set].titles)
            setOf[index] = int(set) + 1;
    }
    for (qsizetype i = 0; i < project.titles.size(); ++i) {
        const DiscTitle& title = project.titles[i];
        const TitleFacts& facts = title.facts;
        command.lines << QStringLiteral("Title %1: %2 (%3, %4%5, %6), about %7 MB, title set %8")
                             .arg(i + 1)
                             .arg(title.name, ClockText(facts.playTimeMs), NameOf(facts.aspect),
                                  facts.upright() ? QStringLiteral(" upright") : QString(),
                                  soundText(facts.audioChannels), megabytes(plan.titleBytes.value(i)))
                             .arg(setOf[i]);
    }
    for (qsizetype set = 0; set < plan.titleSets.size(); ++set)
        command.lines << titleSetLine(int(set) + 1, plan.titleSets[set]);
    command.lines << QStringLiteral("Disc \"%1\": %2, %3 (%4 MB), %5, %6 quality")
                         .arg(s.name, NameOf(s.tvStandard), CapacityText(s.capacityBytes),
                              megabytes(s.capacityBytes),
                              s.fillsDisc() ? QStringLiteral("filled in two passes per title")
                              : s.usesTwoPasses() ? QStringLiteral("fixed bitrate, two passes per title")
                                                  : QStringLiteral("fixed bitrate, one pass per title"),
                              s.quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high"));
    command.lines << plan.summaryLine();
    if (plan.menuPages > 0)
        command.lines << QStringLiteral("Menu: \"%1\", %2 page%3, at most %4 MB of the disc")
                             .arg(MenuTitleText(s.menu, s.name))
                             .arg(plan.menuPages)
                             .arg(plan.menuPages == 1 ? QString() : QStringLiteral("s"))
                             .arg(QString::number(double(plan.menuBytes) / 1'000'000.0, 'f', 1));
    else
        command.lines << QStringLiteral("Menu: none; the titles play one after the other");
    command.lines << plan.notes;
    for (const QString& warning : plan.warnings)
        command.questions << warning + QStringLiteral("\nMake the disc anyway?");
    if (!target.imageQuestion.isEmpty()) {
        command.questions << target.imageQuestion;
        command.replacesImage = true;
    }
    return command;
}
