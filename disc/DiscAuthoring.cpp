/*
 * Builds a dvdauthor project from a disc plan and writes it as XML. DiscAuthoringProject finds
 * each title's set and its number inside it, then gives each title a post command. That command is
 * exit, a jump within its set, or a register set plus a call to a dispatch menu in the video
 * manager when the next title lies in another set. When AuthoredMenus is given, the first-play,
 * the menus and the title commands come from it instead. AuthoringXml then writes the video
 * manager and title sets one element per line.
 */
#include "disc/DiscAuthoring.h"

#include "authoring/ChapterMarks.h"
#include "authoring/ProjectFile.h"
#include "platform/XmlText.h"
#include "tracks/SubpictureXml.h"

namespace {

// Gives a leading space and an escaped value: attribute("lang", "en") gives ` lang="en"`.
QString attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), XmlEscaped(value));
}

QString videoElement(TvStandard tvStandard, DvdAspect aspect)
{
    // dvdauthor's names are lower case; "nopanscan" keeps a 16:9 title from being offered to
    // a 4:3 screen as a pan-and-scan crop that was never made.
    QString element = QStringLiteral("<video") + attribute("format", NameOf(tvStandard).toLower())
                      + attribute("aspect", NameOf(aspect))
                      + attribute("resolution", FrameOf(tvStandard).pictureSize());
    // Only a 16:9 title gets the widescreen attribute.
    if (aspect == DvdAspect::Wide16x9)
        element += attribute("widescreen", QStringLiteral("nopanscan"));
    return element + QStringLiteral(" />");
}

QString audioElement(int channels, const QString& dvdLanguage)
{
    QString element = QStringLiteral("<audio") + attribute("format", QStringLiteral("ac3"))
                      + attribute("channels", QString::number(channels));
    if (!dvdLanguage.isEmpty())
        element += attribute("lang", dvdLanguage);
    return element + QStringLiteral(" />");
}

// The set's sound streams in their order. A track of no known language stays unset: a player
// then offers it by number, where a guessed language would name it wrongly.
QStringList audioElements(const TitleSetPlan& set)
{
    // A set with no listed sound tracks still declares one stream, with the set's channel count
    // and no language.
    if (set.tracks.audio.isEmpty())
        return {audioElement(set.audioChannels, QString())};
    QStringList elements;
    for (const AudioSlot& slot : set.tracks.audio)
        elements << audioElement(slot.channels, slot.dvdLanguage);
    return elements;
}

// Children are written as pre, vobs, buttons, then post. pre and post are escaped as text, while
// vobs and buttons are already markup and go in as they are.
void appendPgc(QStringList& lines, const AuthoredPgc& pgc, const QString& indent)
{
    lines << indent + QStringLiteral("<pgc") + pgc.attributes + QLatin1Char('>');
    if (!pgc.pre.isEmpty())
        lines << indent + QStringLiteral("  <pre>") + XmlEscaped(pgc.pre) + QStringLiteral("</pre>");
    for (const QString& vob : pgc.vobs)
        lines << indent + QStringLiteral("  ") + vob;
    for (const QString& button : pgc.buttons)
        lines << indent + QStringLiteral("  ") + button;
    if (!pgc.post.isEmpty())
        lines << indent + QStringLiteral("  <post>") + XmlEscaped(pgc.post) + QStringLiteral("</post>");
    lines << indent + QStringLiteral("</pgc>");
}

void appendGroup(QStringList& lines, const char* element, const QStringList& format, const QList<AuthoredPgc>& pgcs)
{
    // A group with neither format lines nor PGCs writes nothing, so no empty menus or titles
    // element appears.
    if (format.isEmpty() && pgcs.isEmpty())
        return;
    lines << QStringLiteral("  <%1>").arg(QLatin1String(element));
    for (const QString& line : format)
        lines << QStringLiteral("   ") + line;
    for (const AuthoredPgc& pgc : pgcs)
        appendPgc(lines, pgc, QStringLiteral("   "));
    lines << QStringLiteral("  </%1>").arg(QLatin1String(element));
}

} // namespace

// Titles are numbered from 1 in the order of the sets, then in their order within each set. For
// example, sets [0, 2] and [1] with 3 titles give [1, 3, 2]. A title in no set stays 0, and an
// index out of range uses up a number but is not stored.
QList<int> DiscTitleNumbers(const QList<TitleSetPlan>& titleSets, int titleCount)
{
    QList<int> numbers(titleCount, 0);
    int number = 0;
    for (const TitleSetPlan& set : titleSets) {
        for (const int title : set.titles) {
            ++number;
            if (title >= 0 && title < titleCount)
                numbers[title] = number;
        }
    }
    return numbers;
}

QString ChapterMarksEvery(int chapterMinutes, qint64 playTimeMs)
{
    // The minutes are widened to 64 bits before multiplying; for example, 5 minutes gives marks
    // every 300000 ms.
    return ChapterMarks(playTimeMs, qint64(chapterMinutes) * 60'000);
}

AuthoringProject DiscAuthoringProject(const DiscPlan& plan, const DiscSettings& settings,
                                      const QList<AuthoredTitle>& titles, const QString& target,
                                      const AuthoredMenus* menus)
{
    AuthoringProject project;
    project.target = target;
    const int count = int(titles.size());
    const QList<int> numbers = DiscTitleNumbers(plan.titleSets, count);

    // Where each title is: its title set and its number inside it.
    QList<int> setOf(count, -1);
    QList<int> numberInSet(count, 0);
    for (qsizetype s = 0; s < plan.titleSets.size(); ++s) {
        for (qsizetype k = 0; k < plan.titleSets[s].titles.size(); ++k) {
            const int title = plan.titleSets[s].titles[k];
            // Every planned title must be an index into titles; setOf and numberInSet are indexed
            // without a check.
            setOf[title] = int(s);
            numberInSet[title] = int(k) + 1;
        }
    }

    // The dispatch menu comes first among the video manager's menus; menus added later follow it.
    QList<int> dispatched; // disc numbers reached across title sets
    // Runs only without menus. For example, with titles 0 and 1 in set A and title 2 in set B,
    // only the step from 1 to 2 crosses sets, so dispatched holds numbers[2].
    for (int title = 0; title + 1 < count && !menus; ++title) {
        if (setOf[title + 1] != setOf[title])
            dispatched << numbers[title + 1];
    }
    // The dispatch menu is menu 1 of the video manager; without menus it is the only one there.
    if (!dispatched.isEmpty())
        project.dispatchMenu = 1;

    for (const TitleSetPlan& set : plan.titleSets) {
        AuthoredTitleSet authored;
        authored.titleFormat << videoElement(settings.tvStandard, set.aspect) << audioElements(set)
                             << SubpictureStreamLines(set.tracks.subtitles);
        if (menus) {
            // A title set's menus hold no video of their own: the root menu only jumps.
            authored.menuFormat << QStringLiteral("<video") + attribute("format", NameOf(settings.tvStandard).toLower())
                                       + attribute("aspect", NameOf(set.aspect)) + QStringLiteral(" />");
            authored.menus << menus->titleSetRoot;
        }
        for (const int title : set.titles) {
            AuthoredPgc pgc;
            if (!titles[title].palette.isEmpty())
                pgc.attributes = attribute("palette", titles[title].palette);
            QStringList pre;
            if (menus && !menus->titlePre.value(title).isEmpty())
                pre << menus->titlePre.value(title);
            // Subtitles are offered but off unless one was marked to show: 64 is the display flag
            // of the player's subpicture register, beside the stream's number.
            if (titles[title].shownSubpicture >= 0)
                pre << QStringLiteral("subtitle = %1;").arg(64 + titles[title].shownSubpicture);
            pgc.pre = pre.join(QLatin1Char(' '));
            pgc.vobs << QStringLiteral("<vob") + attribute("file", titles[title].mpeg)
                            + attribute("chapters", ChapterMarksEvery(settings.chapterMinutes, titles[title].playTimeMs))
                            + QStringLiteral(" />");
            // Menus decide the post command when present. Otherwise the last title exits, a title
            // followed by one in its own set jumps by the set's own numbering, and any other title
            // hands over to the dispatch menu.
            const int next = title + 1;
            if (menus) {
                pgc.post = menus->titlePost.value(title);
            } else if (next >= count) {
                pgc.post = QStringLiteral("exit;");
            } else if (setOf[next] == setOf[title]) {
                pgc.post = QStringLiteral("jump title %1;").arg(numberInSet[next]);
            } else {
                // A title may only call a menu of the video manager, not jump into another set.
                pgc.post = QStringLiteral("%1 = %2; call vmgm menu %3;")
                               .arg(kNextTitleRegister)
                               .arg(numbers[next])
                               .arg(project.dispatchMenu);
            }
            authored.titles << pgc;
        }
        project.titleSets << authored;
    }

    // Each jump here uses the disc-wide title number. For example, "if (<register> == 3) jump
    // title 3;" plays disc title 3 when the register holds 3.
    if (!dispatched.isEmpty()) {
        AuthoredPgc dispatch;
        QStringList jumps;
        for (const int number : dispatched)
            jumps << QStringLiteral("if (%1 == %2) jump title %2;").arg(kNextTitleRegister).arg(number);
        // A register that names no title ends the disc rather than play something unasked.
        jumps << QStringLiteral("exit;");
        dispatch.pre = jumps.join(QLatin1Char(' '));
        project.menus << dispatch;
    }
    if (menus) {
        project.firstPlay = menus->firstPlay;
        project.menuFormat = menus->menuFormat;
        // The given menu pages replace project.menus; no dispatch menu was built in this case,
        // because dispatched stays empty when menus exist.
        project.menus = menus->pages;
    } else if (count > 0) {
        // Without menus, the disc starts at title 0's disc number.
        project.firstPlay = QStringLiteral("jump title %1;").arg(numbers[0]);
    }
    return project;
}

QByteArray AuthoringXml(const AuthoringProject& project)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<dvdauthor") + attribute("dest", project.target) + QLatin1Char('>'),
                      QStringLiteral(" <vmgm>")};
    if (!project.firstPlay.isEmpty())
        lines << QStringLiteral("  <fpc>") + XmlEscaped(project.firstPlay) + QStringLiteral("</fpc>");
    appendGroup(lines, "menus", project.menuFormat, project.menus);
    lines << QStringLiteral(" </vmgm>");
    for (const AuthoredTitleSet& set : project.titleSets) {
        lines << QStringLiteral(" <titleset>");
        appendGroup(lines, "menus", set.menuFormat, set.menus);
        appendGroup(lines, "titles", set.titleFormat, set.titles);
        lines << QStringLiteral(" </titleset>");
    }
    lines << QStringLiteral("</dvdauthor>");
    // Lines are joined with newlines and end with one, and the text is encoded as UTF-8 to match
    // the declaration on the first line.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}
