/*
 * Turns a disc's plan, settings and target check into the words both front ends show. Small free
 * functions format sizes, sound layouts, time left and step names, and DescribeDiscPlan builds on
 * them. It first maps each title to its title set, then writes a line per title, a line per set,
 * one for the disc, the plan's summary, the menu and the plan's notes. It also gathers every
 * question that needs a Yes: each plan warning, a free-space shortfall and the target's image
 * question.
 */
#include "disc/DiscWords.h"

#include "conversion/PlayTime.h"
#include "disc/DiscMenuSettings.h"

namespace {

// "Title set 2: 4:3, stereo: titles 2, 3"
QString titleSetLine(int number, const TitleSetPlan& set)
{
    // Titles show 1-based, so indices 1 and 2 read "titles 2, 3"; the plural "s" is dropped only
    // for exactly one title.
    QStringList titles;
    for (const int index : set.titles)
        titles << QString::number(index + 1);
    return QStringLiteral("Title set %1: %2, %3: title%4 %5")
        .arg(number)
        .arg(NameOf(set.aspect), SoundLayoutText(set.audioChannels),
             set.titles.size() == 1 ? QString() : QStringLiteral("s"), titles.join(QStringLiteral(", ")));
}

QString passesText(const DiscSettings& s)
{
    // A filled disc is checked first, so it always reads as two passes whatever usesTwoPasses
    // says.
    if (s.fillsDisc())
        return QStringLiteral("filled in two passes per title, the shares settled after the first passes by what each "
                              "title needs");
    return s.usesTwoPasses() ? QStringLiteral("fixed bitrate, two passes per title")
                             : QStringLiteral("fixed bitrate, one pass per title");
}

} // namespace

QString SizeText(qint64 bytes)
{
    // Decimal units: 4,380,000,000 bytes is 4380 MB, shown as "4.38 GB"; from 10,000 MB one
    // decimal; below 10 MB one decimal ("3.5 MB"), otherwise whole megabytes ("850 MB").
    const double megabytes = double(bytes) / 1e6;
    if (megabytes >= 1000.0)
        return QStringLiteral("%1 GB").arg(megabytes / 1000.0, 0, 'f', megabytes >= 10000.0 ? 1 : 2);
    return QStringLiteral("%1 MB").arg(megabytes, 0, 'f', megabytes >= 10.0 ? 0 : 1);
}

QString SoundLayoutText(int channels)
{
    // Counts not listed, including negative ones, fall to "N channels".
    switch (channels) {
    case 0:
        return QStringLiteral("no sound (a silent track)");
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

QString TimeLeftText(qint64 milliseconds)
{
    // Rounded up to whole seconds, so 1 ms reads "About 1 s left". Minutes round to nearest: 89 s
    // gives (89+30)/60 = 1, 90 s gives 2. Past an hour the minutes are cut, not rounded: 3,900 s
    // reads "1 h 5 min".
    const qint64 seconds = (milliseconds + 999) / 1000;
    if (seconds < 60)
        return QStringLiteral("About %1 s left").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("About %1 min left").arg((seconds + 30) / 60);
    return QStringLiteral("About %1 h %2 min left").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString DiscStepText(DiscRun::Step step)
{
    // No default, so a value outside the listed steps reaches the empty string below.
    switch (step) {
    case DiscRun::Step::Menu:
        return QStringLiteral("Making the menu");
    case DiscRun::Step::Encode:
        return QStringLiteral("Encoding the titles");
    case DiscRun::Step::Author:
        return QStringLiteral("Authoring the DVD folder");
    case DiscRun::Step::Image:
        return QStringLiteral("Packing the image");
    case DiscRun::Step::Check:
        return QStringLiteral("Checking the disc as a player plays it");
    }
    return QString();
}

DiscPlanWords DescribeDiscPlan(const DiscProject& project, const DiscPlan& plan, const DiscTargetCheck& target)
{
    DiscPlanWords words;
    const DiscSettings& s = project.settings;
    // Holds each title's 1-based set number; a title in no set keeps 0 and reads "title set 0".
    // Every index in a set's titles must lie within project.titles, as it is written without a
    // check.
    QList<int> setOf(project.titles.size(), 0);
    for (qsizetype set = 0; set < plan.titleSets.size(); ++set) {
        for (const int index : plan.titleSets[set].titles)
            setOf[index] = int(set) + 1;
    }
    for (qsizetype i = 0; i < project.titles.size(); ++i) {
        const DiscTitle& title = project.titles[i];
        const TitleFacts& facts = title.facts;
        // A title the plan has no size for gets 0 bytes from value(), shown as "0.0 MB".
        words.lines << QStringLiteral("Title %1: %2 (%3, %4%5, %6), about %7, title set %8")
                           .arg(i + 1)
                           .arg(title.name, ClockText(facts.playTimeMs), NameOf(facts.aspect),
                                facts.upright() ? QStringLiteral(" upright") : QString(),
                                SoundLayoutText(facts.audioChannels), SizeText(plan.titleBytes.value(i)))
                           .arg(setOf[i]);
    }
    for (qsizetype set = 0; set < plan.titleSets.size(); ++set)
        words.lines << titleSetLine(int(set) + 1, plan.titleSets[set]);
    // Any quality other than Good reads "very high".
    words.lines << QStringLiteral("Disc \"%1\": %2, %3 (%4), %5, %6 quality")
                       .arg(s.name, NameOf(s.tvStandard), CapacityText(s.capacityBytes), SizeText(s.capacityBytes),
                            passesText(s),
                            s.quality == Quality::Good ? QStringLiteral("good") : QStringLiteral("very high"));
    words.lines << plan.summaryLine();
    if (plan.menuPages > 0)
        words.lines << QStringLiteral("Menu: \"%1\", %2 page%3, at most %4 of the disc")
                           .arg(MenuTitleText(s.menu, s.name))
                           .arg(plan.menuPages)
                           .arg(plan.menuPages == 1 ? QString() : QStringLiteral("s"))
                           .arg(SizeText(plan.menuBytes));
    else
        words.lines << QStringLiteral("Menu: none; the titles play one after the other");
    // Notes are only shown; warnings, below, each become a question that must be answered.
    words.lines << plan.notes;
    for (const QString& warning : plan.warnings)
        words.questions << warning + QStringLiteral("\nMake the disc anyway?");
    // At its fullest the run holds the titles in its work folder, the authored DVD and the image.
    const qint64 needed = plan.predictedBytes * (target.makesImage ? 3 : 2);
    // A negative free size means it is unknown, and no question is asked.
    if (target.freeBytes >= 0 && target.freeBytes < needed)
        words.questions << QStringLiteral("The target's disk has %1 free, but making the disc takes about %2 there "
                                          "at its fullest (the encoded titles, the DVD%3).\nMake the disc anyway?")
                               .arg(SizeText(target.freeBytes), SizeText(needed),
                                    target.makesImage ? QStringLiteral(" and its image") : QString());
    // The target's own question goes in as it is; replacesImage tells the caller that one of the
    // questions is about replacing its image.
    if (!target.imageQuestion.isEmpty()) {
        words.questions << target.imageQuestion;
        words.replacesImage = true;
    }
    return words;
}
