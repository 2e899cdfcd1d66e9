/*
 * Turns tamsel's argument list into a CommandLine for one of four commands, and holds each
 * command's usage text. ParseCommandLine picks the command by the second argument and hands the
 * rest to parseArguments, which walks them with an ArgumentCursor, collects sources and passes
 * each option to that command's handler. Handlers read values through the same cursor, so a value
 * is never taken for a source. Any bad input throws UsageError, which ParseCommandLine alone
 * catches and turns into line.error. Checks that join several options run only after all arguments
 * are read, and are skipped when help was asked for.
 */
#include "cli/CommandLine.h"

#include "disc/DiscProject.h"
#include "menu/MenuTheme.h"
#include "tracks/FileKind.h"

#include <QFileInfo>
#include <functional>

namespace {

// The command words, matched exactly and case included against the second argument by NamesCommand
// and ParseCommandLine.
const QString kConvert = QStringLiteral("convert");
const QString kProbe = QStringLiteral("probe");
const QString kDisc = QStringLiteral("disc");
const QString kCheck = QStringLiteral("check");

// Shared by the parse-time refusal and OnePassNeedsFixedBitrate, so both say the same words.
const QString kOnePassNeedsFixedBitrate =
    QStringLiteral("--one-pass needs a fixed --video-bitrate: filling the disc takes two passes");

// Thrown by every parsing helper and caught only in ParseCommandLine; its message is what the user
// is shown.
class UsageError {
public:
    explicit UsageError(QString message) : message(std::move(message)) {}
    QString message;
};

// Walks the arguments after the command word.
class ArgumentCursor {
public:
    // Keeps a reference to the list, which must outlive the cursor, as it does inside
    // parseArguments.
    explicit ArgumentCursor(const QStringList& arguments) : arguments_(arguments) {}

    bool atEnd() const { return next_ >= arguments_.size(); }
    // No bounds check of its own: callers test atEnd() first.
    QString take() { return arguments_[next_++]; }

    // The value of an option given as "--name VALUE" or "--name=VALUE".
    QString valueOf(const QString& name, const std::optional<QString>& inlineValue)
    {
        // An inline value wins even when empty: --dvd= gives an empty folder rather than taking
        // the next argument.
        if (inlineValue)
            return *inlineValue;
        if (atEnd())
            throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        // The next argument is taken whatever it looks like, so --dvd --iso names the folder --iso
        // and leaves --iso unread as an option.
        return take();
    }

private:
    const QStringList& arguments_;
    // Starts at 2: arguments[0] is the program and arguments[1] the command word.
    qsizetype next_ = 2;
};

// Accepts only what QString::toInt reads whole, from 1 to most: with most 448, '448' passes while
// '0', '449' and '192k' throw.
int positiveNumber(const QString& name, const QString& value, int most)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 1 || number > most)
        throw UsageError(QStringLiteral("%1: '%2' is not a whole number from 1 to %3").arg(name, value).arg(most));
    return number;
}

// Matches the value exactly, case included, trying the choices in order. With no match, the error
// lists every choice's text joined by '|', for example --fit: 'DVD5' is not one of dvd5|dvd9.
template <typename Choice>
Choice oneOf(const QString& name, const QString& value, const QList<std::pair<QString, Choice>>& choices)
{
    QStringList names;
    for (const auto& [text, choice] : choices) {
        if (value == text)
            return choice;
        names << text;
    }
    throw UsageError(QStringLiteral("%1: '%2' is not one of %3").arg(name, value, names.join(QLatin1Char('|'))));
}

// Options without a value set a flag; options with one get it parsed. The handler returns
// false for an option it does not know.
using OptionHandler = std::function<bool(const QString& name, const std::optional<QString>& inlineValue,
                                         ArgumentCursor& cursor)>;

// The sources in the order given; none when help is asked for.
QStringList parseArguments(const QStringList& arguments, bool& help, const OptionHandler& handler)
{
    // A new cursor for each parse, starting after the command word.
    ArgumentCursor cursor(arguments);
    bool optionsEnded = false;
    QStringList sources;
    while (!cursor.atEnd()) {
        const QString argument = cursor.take();
        // Anything after --, anything not starting with '-', and a lone '-' are all sources, kept
        // in the order given.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            sources << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help does not stop the loop: the rest is still read, and an unknown option after --help
        // still throws.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
            continue;
        }
        // Splits at the first '=': --dvd=a=b gives the name --dvd and the value a=b. Without '='
        // the value is an empty optional, and the handler may take the next argument instead.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const std::optional<QString> inlineValue =
            equals < 0 ? std::nullopt : std::optional<QString>(argument.mid(equals + 1));
        // An unknown option is quoted whole in the error, with any '=value' it carried.
        if (!handler(name, inlineValue, cursor))
            throw UsageError(QStringLiteral("unknown option '%1'").arg(argument));
    }
    if (help)
        return {};
    for (const QString& source : sources) {
        // An empty argument, such as a quoted empty string, counts as a source by the rules above
        // and is refused here.
        if (source.isEmpty())
            throw UsageError(QStringLiteral("the SOURCE is an empty name"));
    }
    return sources;
}

// Exactly one source: none and several are both usage errors, and the latter quotes them all.
QString oneSource(const QStringList& sources)
{
    if (sources.isEmpty())
        throw UsageError(QStringLiteral("no SOURCE given"));
    if (sources.size() > 1)
        throw UsageError(QStringLiteral("one SOURCE only, not '%1'").arg(sources.join(QStringLiteral("', '"))));
    return sources.first();
}

// Flags refuse an inline value, so --iso=yes is an error rather than a set flag.
void noValue(const QString& name, const std::optional<QString>& inlineValue)
{
    if (inlineValue)
        throw UsageError(QStringLiteral("%1 takes no value").arg(name));
}

bool tvStandardOption(const QString& name, const std::optional<QString>& inlineValue,
                      std::optional<TvStandard>& tvStandard)
{
    // Returns false for any other name, so callers go on to try their own options.
    const bool pal = name == QLatin1String("--pal");
    if (!pal && name != QLatin1String("--ntsc"))
        return false;
    noValue(name, inlineValue);
    const TvStandard chosen = pal ? TvStandard::Pal : TvStandard::Ntsc;
    // Giving the same standard twice is accepted; only the two together are refused.
    if (tvStandard && *tvStandard != chosen)
        throw UsageError(QStringLiteral("--pal and --ntsc exclude each other"));
    tvStandard = chosen;
    return true;
}

// Built from QualityNames on each call, so the accepted words and the error's list follow that
// table's order: fast|high|best.
Quality qualityOption(const QString& name, const QString& value)
{
    QList<std::pair<QString, Quality>> choices;
    for (const QualityName& quality : QualityNames())
        choices.append({quality.name, quality.quality});
    return oneOf<Quality>(name, value, choices);
}

// The options `convert` and `disc` share: the TV standard, where the DVD goes, the image and the
// burner, and how much is said. Both option sets name them alike.
template <typename Options>
bool runOption(Options& o, const QString& name, const std::optional<QString>& inlineValue, ArgumentCursor& cursor)
{
    // Each flag maps to a bool member of the options type and is set through its member pointer.
    // Any Options used here needs iso, burn, yes, quiet, verbose, tvStandard and dvdFolder.
    // Repeating a flag only sets it again.
    const std::pair<const char*, bool Options::*> flags[] = {
        {"--iso", &Options::iso},     {"--burn", &Options::burn},       {"--yes", &Options::yes},
        {"--quiet", &Options::quiet}, {"--verbose", &Options::verbose},
    };
    if (tvStandardOption(name, inlineValue, o.tvStandard))
        return true;
    // --dvd takes its folder inline or from the next argument, whatever that argument is.
    if (name == QLatin1String("--dvd")) {
        o.dvdFolder = cursor.valueOf(name, inlineValue);
        return true;
    }
    for (const auto& [flagName, member] : flags) {
        if (name == QLatin1String(flagName)) {
            noValue(name, inlineValue);
            o.*member = true;
            return true;
        }
    }
    return false;
}

bool convertOption(ConvertOptions& o, const QString& name, const std::optional<QString>& inlineValue,
                   ArgumentCursor& cursor)
{
    // Deferred, so the cursor moves only when the matched option takes a value; calling it inside
    // a branch consumes the next argument there.
    const auto value = [&] { return cursor.valueOf(name, inlineValue); };
    // The shared options are tried first, so convert's own names cannot shadow them.
    if (runOption(o, name, inlineValue, cursor))
        return true;
    // Limits: video bitrate 1 to 9800 kbit/s, audio 1 to 448, threads 1 to 8. --aspect and --fit
    // take only their listed words, and --encoder gives back the matched word itself.
    if (name == QLatin1String("--output"))
        o.output = value();
    else if (name == QLatin1String("--aspect"))
        o.aspect = oneOf<AspectChoice>(name, value(),
                                       {{QStringLiteral("4:3"), AspectChoice::Standard4x3},
                                        {QStringLiteral("16:9"), AspectChoice::Wide16x9},
                                        {QStringLiteral("auto"), AspectChoice::Auto}});
    else if (name == QLatin1String("--video-bitrate"))
        o.videoBitrate = positiveNumber(name, value(), 9800);
    else if (name == QLatin1String("--fit"))
        o.fit = oneOf<FitLayer>(name, value(),
                                  {{QStringLiteral("dvd5"), FitLayer::SingleLayer},
                                   {QStringLiteral("dvd9"), FitLayer::DualLayer}});
    else if (name == QLatin1String("--audio-bitrate"))
        o.audioBitrate = positiveNumber(name, value(), 448);
    else if (name == QLatin1String("--quality"))
        o.quality = qualityOption(name, value());
    else if (name == QLatin1String("--threads"))
        o.threads = positiveNumber(name, value(), 8);
    else if (name == QLatin1String("--encoder"))
        o.encoder = oneOf<QString>(name, value(),
                                   {{QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg")},
                                    {QStringLiteral("mencoder"), QStringLiteral("mencoder")}});
    else
        return false;
    // Every matched branch falls through to here; only an unmatched name returns false.
    return true;
}

// Probe has no option with a value, so the cursor goes unused.
bool probeOption(ProbeOptions& o, const QString& name, const std::optional<QString>& inlineValue, ArgumentCursor&)
{
    if (tvStandardOption(name, inlineValue, o.tvStandard))
        return true;
    if (name != QLatin1String("--json"))
        return false;
    noValue(name, inlineValue);
    o.json = true;
    return true;
}

// Only for error messages: the built-in theme names joined by '|'.
QString themeNames()
{
    QStringList names;
    for (const MenuTheme& theme : BuiltInMenuThemes())
        names << theme.name;
    return names.join(QLatin1Char('|'));
}

bool discOption(DiscOptions& o, const QString& name, const std::optional<QString>& inlineValue,
                ArgumentCursor& cursor)
{
    const auto value = [&] { return cursor.valueOf(name, inlineValue); };
    if (runOption(o, name, inlineValue, cursor))
        return true;
    if (name == QLatin1String("--name"))
        o.name = value();
    else if (name == QLatin1String("--fit")) {
        // dvd5, dvd9, mini or a byte count are read by CapacityFromText. A result that is missing
        // or not above zero is refused, so --fit 0 fails here.
        const QString text = value();
        const std::optional<qint64> capacity = CapacityFromText(text);
        if (!capacity || *capacity <= 0)
            throw UsageError(
                QStringLiteral("%1: '%2' is not one of dvd5|dvd9|mini or a number of bytes").arg(name, text));
        o.capacityBytes = capacity;
    } else if (name == QLatin1String("--video-bitrate"))
        o.videoBitrate = positiveNumber(name, value(), kDvdMaxBitrateKbps);
    else if (name == QLatin1String("--one-pass")) {
        // --one-pass is only noted here; parseDisc decides whether it is allowed once every option
        // is read.
        noValue(name, inlineValue);
        o.onePass = true;
    }
    else if (name == QLatin1String("--quality"))
        o.quality = qualityOption(name, value());
    else if (name == QLatin1String("--project"))
        o.project = value();
    else if (name == QLatin1String("--save-project"))
        o.saveProject = value();
    else if (name == QLatin1String("--menu") || name == QLatin1String("--no-menu")) {
        // menu stays empty unless one of the two is given, leaving the default to later code. The
        // same one given twice is accepted; the two together are refused.
        noValue(name, inlineValue);
        const bool wanted = name == QLatin1String("--menu");
        if (o.menu && *o.menu != wanted)
            throw UsageError(QStringLiteral("--menu and --no-menu exclude each other"));
        o.menu = wanted;
    } else if (name == QLatin1String("--no-check")) {
        noValue(name, inlineValue);
        // Sets check to false; no option sets it back to true.
        o.check = false;
    } else if (name == QLatin1String("--menu-title"))
        o.menuTitle = value();
    else if (name == QLatin1String("--menu-background"))
        o.menuBackground = value();
    else if (name == QLatin1String("--menu-theme")) {
        // Trimmed and lowercased before the lookup, so ' Night' selects night. The stored name is
        // the lowered one, and the error shows it too.
        const QString theme = value().trimmed().toLower();
        if (!MenuThemeNamed(theme))
            throw UsageError(QStringLiteral("%1: '%2' is not one of %3").arg(name, theme, themeNames()));
        o.menuTheme = theme;
    } else if (name == QLatin1String("--menu-preview"))
        o.menuPreview = value();
    else if (name == QLatin1String("--audio"))
        o.tracks.audio = value().trimmed().toLower();
    else if (name == QLatin1String("--subtitles"))
        o.tracks.subtitles = value().trimmed().toLower();
    else if (name == QLatin1String("--burn-subtitles"))
        o.tracks.burn = value().trimmed();
    else if (name == QLatin1String("--subtitle-file"))
        o.tracks.files << SubtitleFileArgument(value());
    else
        return false;
    // Of the track options above, --audio and --subtitles are lowercased, --burn-subtitles only
    // trimmed, and each --subtitle-file adds one more entry.
    return true;
}

void parseDisc(const QStringList& arguments, CommandLine& line)
{
    DiscOptions& o = line.disc;
    o.sources = parseArguments(arguments, line.help,
                               [&](const QString& name, const std::optional<QString>& value, ArgumentCursor& cursor) {
                                   return discOption(o, name, value, cursor);
                               });
    // Help skips every check below, so conflicting options are not reported alongside --help.
    if (line.help)
        return;
    // A project can bring its own titles, so sources are needed only without one.
    if (o.sources.isEmpty() && !o.project)
        throw UsageError(QStringLiteral("no SOURCE given, and no --project"));
    // The checks run in this order, and only the first that fails is reported.
    if (o.videoBitrate && o.capacityBytes)
        throw UsageError(QStringLiteral("--video-bitrate and --fit exclude each other"));
    // A project's own fixed bitrate is known once it is read; the run checks that one.
    if (o.onePass && (o.capacityBytes || (!o.videoBitrate && !o.project)))
        throw UsageError(kOnePassNeedsFixedBitrate);
    if (o.quiet && o.verbose)
        throw UsageError(QStringLiteral("--quiet and --verbose exclude each other"));
    // Only an explicit --no-menu conflicts with --menu-preview; with neither menu option given,
    // the preview is allowed.
    if (o.menuPreview && o.menu == false)
        throw UsageError(QStringLiteral("--menu-preview and --no-menu exclude each other"));
    // TrackRequestError judges the track options together; its message is passed on unchanged.
    if (const QString wrong = TrackRequestError(o.tracks); !wrong.isEmpty())
        throw UsageError(wrong);
    // Refused before anything opens it: reading a FIFO waits for a writer, a device never ends.
    if (o.menuBackground && QFileInfo::exists(*o.menuBackground) && !QFileInfo(*o.menuBackground).isFile())
        throw UsageError(QStringLiteral("--menu-background: %1 is %2, not a picture")
                             .arg(*o.menuBackground, SpecialFileKind(*o.menuBackground)));
    // Set after the checks: --burn implies --iso, so a burn always has an image to hand over.
    if (o.burn)
        o.iso = true;
}

} // namespace

// Built once, on the first call. 'high' and 'best' both mean VeryHigh, which is why each usage
// text takes the other word as its own.
const QList<QualityName>& QualityNames()
{
    static const QList<QualityName> names{{QStringLiteral("fast"), Quality::Good},
                                          {QStringLiteral("high"), Quality::VeryHigh},
                                          {QStringLiteral("best"), Quality::VeryHigh}};
    return names;
}

bool NamesCommand(const QStringList& arguments)
{
    // Only the exact four words count. ParseCommandLine treats any other second argument, or none,
    // as convert, and still starts its parse after that argument.
    return arguments.size() > 1
           && (arguments[1] == kConvert || arguments[1] == kProbe || arguments[1] == kDisc || arguments[1] == kCheck);
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    // value(1) gives an empty string when there is no second argument, which selects convert.
    const QString word = arguments.value(1);
    line.command = word == kProbe  ? CommandWord::Probe
                   : word == kDisc  ? CommandWord::Disc
                   : word == kCheck ? CommandWord::Check
                                    : CommandWord::Convert;
    try {
        if (line.command == CommandWord::Check) {
            const QStringList discs =
                parseArguments(arguments, line.help,
                               [&](const QString& name, const std::optional<QString>& value, ArgumentCursor&) {
                                   // check knows only --json; any other option is reported as
                                   // unknown.
                                   if (name != QLatin1String("--json"))
                                       return false;
                                   noValue(name, value);
                                   line.check.json = true;
                                   return true;
                               });
            if (!line.help) {
                // Exactly one DVD, with messages that name a DVD rather than a SOURCE.
                if (discs.isEmpty())
                    throw UsageError(QStringLiteral("no DVD given"));
                if (discs.size() > 1)
                    throw UsageError(QStringLiteral("one DVD only, not '%1'").arg(discs.join(QStringLiteral("', '"))));
                line.check.disc = discs.first();
            }
            return line;
        }
        if (line.command == CommandWord::Probe) {
            const QStringList sources =
                parseArguments(arguments, line.help,
                               [&](const QString& name, const std::optional<QString>& value, ArgumentCursor& cursor) {
                                   return probeOption(line.probe, name, value, cursor);
                               });
            if (!line.help)
                line.probe.source = oneSource(sources);
            return line;
        }
        if (line.command == CommandWord::Disc) {
            parseDisc(arguments, line);
            return line;
        }
        ConvertOptions& o = line.convert;
        const QStringList sources =
            parseArguments(arguments, line.help,
                           [&](const QString& name, const std::optional<QString>& value, ArgumentCursor& cursor) {
                               return convertOption(o, name, value, cursor);
                           });
        if (line.help)
            return line;
        o.source = oneSource(sources);
        // For convert both are optionals; a fixed bitrate and a fitted one cannot both be asked
        // for.
        if (o.videoBitrate && o.fit)
            throw UsageError(QStringLiteral("--video-bitrate and --fit exclude each other"));
        if (o.quiet && o.verbose)
            throw UsageError(QStringLiteral("--quiet and --verbose exclude each other"));
        // As for disc, --burn turns on --iso after the checks.
        if (o.burn)
            o.iso = true;
    } catch (const UsageError& error) {
        // The line comes back with whatever was parsed before the throw plus the message; a
        // non-empty error means the rest is incomplete.
        line.error = error.message;
    }
    return line;
}

// Used by the run's later check of a project's own bitrate, with the same words as the parse-time
// refusal.
QString OnePassNeedsFixedBitrate()
{
    return kOnePassNeedsFixedBitrate;
}

// Any command other than check, disc and probe gets the convert text.
QString CommandUsageText(CommandWord command)
{
    if (command == CommandWord::Check)
        return QStringLiteral(
            "Usage: tamsel check [--json] [--] DVD\n"
            "\n"
            "Plays a DVD as a player left alone plays it, before a blank is spent on it: the first\n"
            "play, every button of every menu page, every title from its title key to its end, MENU\n"
            "and TOP MENU during each title. Shows the titles (length, chapters, sound and subtitle\n"
            "languages), the menus as a tree and the faults: a title no menu reaches, a button or\n"
            "command that goes to something the disc lacks, a loop, a menu that never waits or waits\n"
            "with no button, a first play that shows nothing, a highlight nobody can see.\n"
            "DVD is a DVD folder (or its VIDEO_TS), an image or a device, made by any program.\n"
            "\n"
            "Options:\n"
            "  --json        one JSON object: \"titles\", \"menus\", \"faults\" and the rest\n"
            "  -h, --help    show this text and exit\n"
            "\n"
            "Exit status: 0 the disc plays with no fault; 1 faults were found or the disc cannot be\n"
            "read; 2 usage error.\n");
    // The disc text covers the options discOption and runOption accept, including the shared
    // --dvd, --iso, --burn, --pal, --ntsc, --yes, --quiet and --verbose.
    if (command == CommandWord::Disc)
        return QStringLiteral(
            "Usage: tamsel disc [OPTIONS] [--] SOURCE...\n"
            "\n"
            "Puts several videos on one DVD without a window, one title each in the order given:\n"
            "probes every source, plans a bitrate that fills the disc, measures every title in a\n"
            "first pass and gives each its share by what it needs, encodes the titles, authors the\n"
            "DVD and, when asked, packs an image and hands it to the burner. The plan is shown\n"
            "before anything is encoded. Run the same command again after an interruption\n"
            "and it goes on where it stopped: finished titles are used again.\n"
            "\n"
            "Options:\n"
            "  --dvd DIR              author the DVD into DIR (default: DVD beside the first source);\n"
            "                         the titles are encoded into DIR.work until the disc is made\n"
            "  --iso                  pack DIR/tamsel.iso and remove the DVD folder from DIR\n"
            "  --burn                 also hand the image to the burner of burniso.txt (implies --iso)\n"
            "  --name NAME            the disc's name, its volume name made from it (default: the\n"
            "                         project's, or the first source's name)\n"
            "  --pal, --ntsc          the TV standard of every title (default PAL)\n"
            "  --fit dvd5|dvd9|mini|BYTES\n"
            "                         the disc to fill: single layer, dual layer, an 8 cm disc or a\n"
            "                         number of bytes (default dvd5)\n"
            "  --video-bitrate K      every title at this video bitrate in kbit/s, 1 to 9800,\n"
            "                         instead of filling the disc\n"
            "  --one-pass             one pass per title; only with a fixed --video-bitrate (filling\n"
            "                         the disc takes two)\n"
            "  --quality fast|best    fast (the default): B-frames in two passes; best: adds trellis\n"
            "                         quantization, a little sharper pictures for about 2.3 times\n"
            "                         the encoding time (high is taken as best: nothing slower\n"
            "                         measurably improves on it)\n"
            "  --project FILE         start from a saved project (.tamseldisc): its titles and\n"
            "                         settings; SOURCEs given as well follow its titles, and options\n"
            "                         given replace its settings\n"
            "  --save-project FILE    save the disc as a project once it is planned\n"
            "  --menu, --no-menu      a menu to choose the titles with the remote, or none (default:\n"
            "                         a menu for two titles or more); every title comes back to it\n"
            "  --menu-title TEXT      the menu's heading (default: the disc's name)\n"
            "  --menu-theme night|sunset|forest|paper\n"
            "                         the menu's look (default night)\n"
            "  --menu-background FILE a picture of your own behind the menu, filled without\n"
            "                         stretching (instead of the theme's)\n"
            "  --menu-preview DIR     write the menu's pages as PNG pictures into DIR, as a player\n"
            "                         will show them, and stop: nothing is encoded\n"
            "  --audio all|first|LANG,...\n"
            "                         the sound tracks of every title: all (the first 8), the\n"
            "                         first, or those of the languages in that order (default all)\n"
            "  --subtitles all|none|LANG,...\n"
            "                         the subtitles offered on the remote, off until chosen\n"
            "                         (default all)\n"
            "  --burn-subtitles LANG  draw the subtitles of that language into the picture\n"
            "  --subtitle-file FILE[:LANG]\n"
            "                         a subtitle file (SRT, ASS, WebVTT) for every title; may be\n"
            "                         given more than once\n"
            "  --no-check             do not play the made disc as a player would before it is\n"
            "                         called done (and burned); by default a disc that would strand a\n"
            "                         viewer is a failure, kept for a look\n"
            "  --yes                  answer yes to the questions (a bitrate that spoils the picture,\n"
            "                         an image larger than the disc, an image to replace)\n"
            "  --quiet                no progress, only errors\n"
            "  --verbose              the tools' own output as well\n"
            "  -h, --help             show this text and exit\n"
            "\n"
            "Progress shows per title and for the whole disc; a failed step leaves the tools'\n"
            "output in DIR.log.\n"
            "\n"
            "Exit status: 0 done; 1 a step failed or the disc was refused; 2 usage error;\n"
            "3 a question needs --yes; 130 / 143 ended by SIGINT / SIGTERM.\n");
    // Probe's text covers only --json and the TV standard, the options probeOption accepts.
    if (command == CommandWord::Probe)
        return QStringLiteral(
            "Usage: tamsel probe [--json] [--pal|--ntsc] [--] SOURCE\n"
            "\n"
            "Reads a video as the window does when it is picked: MediaInfo's report, the\n"
            "recommended bitrates and aspect, the predicted image size and the scale.\n"
            "\n"
            "Options:\n"
            "  --json        one JSON object instead of the report\n"
            "  --pal, --ntsc the TV standard the size and the scale are told for (default PAL)\n"
            "  -h, --help    show this text and exit\n");
    // The convert text's limits match those convertOption enforces: 9800, 448 and 8.
    return QStringLiteral(
        "Usage: tamsel convert [OPTIONS] [--] SOURCE\n"
        "\n"
        "Turns a video into a DVD without a window: probe, encode, author and, when asked,\n"
        "pack an image and hand it to the burner. Unless told otherwise it chooses what the\n"
        "window chooses for the source.\n"
        "\n"
        "Options:\n"
        "  --output FILE          the MPEG to encode (default: the name the window proposes,\n"
        "                         the source's name with .mpg)\n"
        "  --dvd DIR              author the DVD into DIR (default: DVD beside the output)\n"
        "  --iso                  pack DIR/tamsel.iso and remove the DVD folder from DIR\n"
        "  --burn                 also hand the image to the burner of burniso.txt (implies --iso)\n"
        "  --pal, --ntsc          the TV standard (default PAL)\n"
        "  --aspect 4:3|16:9|auto the aspect (default: the one recommended for the source)\n"
        "  --video-bitrate K      the video bitrate in kbit/s, 1 to 9800 (default: the\n"
        "                         recommended preset)\n"
        "  --fit dvd5|dvd9        the largest video bitrate whose predicted image fits a\n"
        "                         single-layer (dvd5) or dual-layer (dvd9) disc\n"
        "  --audio-bitrate K      the AC-3 bitrate in kbit/s (default: recommended for the source)\n"
        "  --quality fast|high    fast: good quality, fast encode (the default); high: very high\n"
        "                         quality with B-frames and trellis quantization, about three\n"
        "                         times fast's encoding time (best is taken as high)\n"
        "  --threads N            encoder threads, 1 to 8 (default: the machine's cores, at most 8)\n"
        "  --encoder ffmpeg|mencoder\n"
        "                         the encoder (default: as the window chooses it)\n"
        "  --yes                  answer yes to the questions the window would ask\n"
        "  --quiet                no progress, only errors\n"
        "  --verbose              the tools' own output as well\n"
        "  -h, --help             show this text and exit\n"
        "\n"
        "Exit status: 0 done; 1 a step failed; 2 usage error; 3 a question needs --yes;\n"
        "130 / 143 ended by SIGINT / SIGTERM.\n");
}
