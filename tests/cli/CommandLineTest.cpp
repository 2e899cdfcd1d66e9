/*
 * Tests how ParseCommandLine turns the words after the program name into a CommandLine value: a
 * command word, the options of convert, probe or disc, a help flag and an error text. A usage
 * error does not stop the parse; it comes back as text in the error field, and the tests look only
 * for a telling part of it. Unset options stay empty optionals or false flags, so later code can
 * tell "not given" from a value. NamesCommand decides beforehand whether a word list goes to this
 * parser at all, and CommandUsageText gives the usage text that must name every option.
 */
#include "cli/CommandLine.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// Puts the program's name in front, as in an argument vector, so each test lists only the words
// that follow it.
CommandLine parse(const QStringList& words)
{
    return ParseCommandLine(QStringList{QStringLiteral("tamsel")} + words);
}

struct ErrorRow {
    QStringList words;
    // Only a fragment that must appear in the error, so the message may carry more text around it.
    const char* errorPart;
};

// Lets gtest name each row by its words joined with spaces, instead of printing the struct's
// bytes.
void PrintTo(const ErrorRow& row, std::ostream* out)
{
    *out << row.words.join(' ').toStdString();
}

class UsageErrors : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(UsageErrors, AreDataWithTheirReason)
{
    // The parse still returns a CommandLine on a usage error; the reason is read from its error
    // field.
    const CommandLine line = parse(GetParam().words);
    EXPECT_TRUE(line.error.contains(QString::fromUtf8(GetParam().errorPart))) << line.error.toStdString();
}

// The rows cover each kind of refusal: no source or too many, unknown options (there is no short
// -o for --output), a missing value, values outside a fixed list, numbers outside their range, a
// value given to a flag, and pairs of options that exclude each other. Disc takes several sources
// but not the convert-only --output and --threads. Its --fit also takes a byte count, yet "0" and
// "-5" are refused. --one-pass is refused without a fixed --video-bitrate, even with --fit or a
// project.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    ::testing::Values(ErrorRow{{"convert"}, "no SOURCE"}, ErrorRow{{"convert", "a.avi", "b.avi"}, "one SOURCE only"},
                      ErrorRow{{"convert", "--bogus", "a.avi"}, "unknown option '--bogus'"},
                      ErrorRow{{"convert", "-o", "a.avi"}, "unknown option '-o'"},
                      ErrorRow{{"convert", "a.avi", "--output"}, "--output needs a value"},
                      ErrorRow{{"convert", "a.avi", "--aspect", "5:4"}, "'5:4' is not one of 4:3|16:9|auto"},
                      ErrorRow{{"convert", "a.avi", "--quality=slow"}, "is not one of fast|high|best"},
                      ErrorRow{{"convert", "a.avi", "--fit", "dvd10"}, "is not one of dvd5|dvd9"},
                      ErrorRow{{"convert", "a.avi", "--video-bitrate", "0"}, "from 1 to 9800"},
                      ErrorRow{{"convert", "a.avi", "--video-bitrate", "12k"}, "'12k' is not a whole number"},
                      ErrorRow{{"convert", "a.avi", "--threads", "9"}, "from 1 to 8"},
                      ErrorRow{{"convert", "a.avi", "--audio-bitrate", "-5"}, "from 1 to 448"},
                      ErrorRow{{"convert", "a.avi", "--encoder", "x264"}, "is not one of ffmpeg|mencoder"},
                      ErrorRow{{"convert", "a.avi", "--iso=yes"}, "--iso takes no value"},
                      ErrorRow{{"convert", "a.avi", "--pal", "--ntsc"}, "exclude each other"},
                      ErrorRow{{"convert", "a.avi", "--fit", "dvd5", "--video-bitrate", "4000"}, "exclude each other"},
                      ErrorRow{{"convert", "a.avi", "--quiet", "--verbose"}, "exclude each other"},
                      ErrorRow{{"probe"}, "no SOURCE"},
                      ErrorRow{{"probe", "a.avi", "--iso"}, "unknown option '--iso'"},
                      ErrorRow{{"disc"}, "no SOURCE given, and no --project"},
                      ErrorRow{{"disc", "--yes", "--"}, "no SOURCE given"},
                      ErrorRow{{"disc", "a.avi", ""}, "empty name"},
                      ErrorRow{{"disc", "a.avi", "--output", "x.mpg"}, "unknown option '--output'"},
                      ErrorRow{{"disc", "a.avi", "--threads", "2"}, "unknown option '--threads'"},
                      ErrorRow{{"disc", "a.avi", "--dvd"}, "--dvd needs a value"},
                      ErrorRow{{"disc", "a.avi", "--name"}, "--name needs a value"},
                      ErrorRow{{"disc", "a.avi", "--fit", "cd"},
                               "'cd' is not one of dvd5|dvd9|mini or a number of bytes"},
                      ErrorRow{{"disc", "a.avi", "--fit=0"}, "'0' is not one of dvd5|dvd9|mini"},
                      ErrorRow{{"disc", "a.avi", "--fit", "-5"}, "'-5' is not one of dvd5|dvd9|mini"},
                      ErrorRow{{"disc", "a.avi", "--video-bitrate", "9801"}, "from 1 to 9800"},
                      ErrorRow{{"disc", "a.avi", "--quality", "slow"}, "is not one of fast|high|best"},
                      ErrorRow{{"disc", "a.avi", "--one-pass"}, "--one-pass needs a fixed --video-bitrate"},
                      ErrorRow{{"disc", "a.avi", "--one-pass", "--fit", "dvd9"}, "--one-pass needs a fixed"},
                      ErrorRow{{"disc", "--project", "p.tamseldisc", "--fit", "mini", "--one-pass"},
                               "--one-pass needs a fixed"},
                      ErrorRow{{"disc", "a.avi", "--fit", "dvd9", "--video-bitrate", "4000"}, "exclude each other"},
                      ErrorRow{{"disc", "a.avi", "--pal", "--ntsc"}, "exclude each other"},
                      ErrorRow{{"disc", "a.avi", "--quiet", "--verbose"}, "exclude each other"},
                      ErrorRow{{"disc", "a.avi", "--one-pass=yes"}, "--one-pass takes no value"},
                      ErrorRow{{"disc", "a.avi", "--project"}, "--project needs a value"},
                      ErrorRow{{"disc", "a.avi", "--save-project"}, "--save-project needs a value"}));

TEST(CommandLine, EveryConvertOptionBecomesItsValue)
{
    // Mixes "--option value" and "--option=value" on purpose; both forms must reach the same
    // fields.
    const CommandLine line = parse({"convert", "--output", "out.mpg", "--dvd=disc", "--burn", "--ntsc", "--aspect",
                                    "16:9", "--fit", "dvd9", "--audio-bitrate", "224", "--quality", "best",
                                    "--threads=3", "--encoder", "mencoder", "--yes", "--verbose", "film.mkv"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.command, CommandWord::Convert);
    const ConvertOptions& o = line.convert;
    EXPECT_EQ(o.source, "film.mkv");
    EXPECT_EQ(o.output, QString("out.mpg"));
    EXPECT_EQ(o.dvdFolder, QString("disc"));
    EXPECT_TRUE(o.burn);
    EXPECT_TRUE(o.iso); // burning needs the image
    EXPECT_EQ(o.tvStandard, TvStandard::Ntsc);
    EXPECT_EQ(o.aspect, AspectChoice::Wide16x9);
    EXPECT_EQ(o.fit, FitLayer::DualLayer);
    // Stays empty because --fit was given and no bitrate; fit and a fixed bitrate exclude each
    // other.
    EXPECT_FALSE(o.videoBitrate);
    EXPECT_EQ(o.audioBitrate, 224);
    // "best" has no quality of its own; it lands on VeryHigh, as the next tests show.
    EXPECT_EQ(o.quality, Quality::VeryHigh);
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.encoder, QString("mencoder"));
    EXPECT_TRUE(o.yes);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.quiet);
}

TEST(CommandLine, WithoutOptionsEverythingIsLeftToTheWindowsChoices)
{
    // Only a source: every optional must stay empty and every flag false.
    const CommandLine line = parse({"convert", "film.mkv"});
    ASSERT_TRUE(line.error.isEmpty());
    const ConvertOptions& o = line.convert;
    EXPECT_FALSE(o.output || o.dvdFolder || o.tvStandard || o.aspect || o.videoBitrate || o.fit || o.audioBitrate
                 || o.quality || o.threads || o.encoder);
    EXPECT_FALSE(o.iso || o.burn || o.yes || o.quiet || o.verbose);
}

TEST(CommandLine, QualityNamesMapToTheWindowsTwoQualities)
{
    // Three names map onto two qualities: "high" and "best" both give VeryHigh.
    EXPECT_EQ(parse({"convert", "a", "--quality", "fast"}).convert.quality, Quality::Good);
    EXPECT_EQ(parse({"convert", "a", "--quality", "high"}).convert.quality, Quality::VeryHigh);
    EXPECT_EQ(parse({"convert", "a", "--quality", "best"}).convert.quality, Quality::VeryHigh);
}

TEST(CommandLine, ANameThatLooksLikeAnOptionIsASourceAfterTheEndOfOptions)
{
    // After "--" a word is a source even if it looks like an option, so "--help.avi" does not set
    // help.
    const CommandLine line = parse({"convert", "--yes", "--", "--help.avi"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_FALSE(line.help);
    EXPECT_EQ(line.convert.source, "--help.avi");
    // The word after --output is always its value, even when it starts with "-".
    EXPECT_EQ(parse({"convert", "--output", "-x.mpg", "a.avi"}).convert.output, QString("-x.mpg"));
}

TEST(CommandLine, HelpWinsOverAMissingSource)
{
    // --help without a source gives no error; the command word is still set so its usage can be
    // printed.
    const CommandLine line = parse({"probe", "--help"});
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_TRUE(line.help);
    EXPECT_EQ(line.command, CommandWord::Probe);
    EXPECT_TRUE(CommandUsageText(CommandWord::Probe).startsWith("Usage: tamsel probe"));
}

TEST(CommandLine, ProbeTakesJsonAndATvStandard)
{
    // Options may come before the source; --ntsc is shared with convert and disc.
    const CommandLine line = parse({"probe", "--json", "--ntsc", "clip.mp4"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_TRUE(line.probe.json);
    EXPECT_EQ(line.probe.tvStandard, TvStandard::Ntsc);
    EXPECT_EQ(line.probe.source, "clip.mp4");
}

TEST(CommandLine, OnlyACommandWordInFirstPlaceRunsTheCommandLine)
{
    // True only when the word right after the program name is a command word. With nothing after
    // the name, or an option first, the list is not a command line, even if "convert" follows
    // later.
    EXPECT_TRUE(NamesCommand({"tamsel", "convert"}));
    EXPECT_TRUE(NamesCommand({"tamsel", "disc", "a.mp4"}));
    EXPECT_FALSE(NamesCommand({"tamsel", "--disc", "a.mp4"})); // the disc window's option
    EXPECT_TRUE(NamesCommand({"tamsel", "probe", "x"}));
    EXPECT_FALSE(NamesCommand({"tamsel"}));
    EXPECT_FALSE(NamesCommand({"tamsel", "--encoder=ffmpeg", "convert"}));
    EXPECT_FALSE(NamesCommand({"tamsel", "--help"}));
}

TEST(CommandLine, UsageTellsEveryOption)
{
    // Each option is looked up in the usage text on its own, so a missing one is named in the
    // failure.
    const QString usage = CommandUsageText(CommandWord::Convert);
    for (const char* option : {"--output", "--dvd", "--iso", "--burn", "--pal", "--ntsc", "--aspect", "--video-bitrate",
                               "--fit", "--audio-bitrate", "--quality", "--threads", "--encoder", "--yes", "--quiet",
                               "--verbose", "--help"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
}

TEST(CommandLine, EveryDiscOptionBecomesItsValue)
{
    // "--name=Holiday 2024" is one word, so a value holding a space must survive whole.
    const CommandLine line =
        parse({"disc", "--dvd", "out", "--burn", "--name=Holiday 2024", "--ntsc", "--video-bitrate", "4500",
               "--one-pass", "--quality", "fast", "--project", "old.tamseldisc", "--save-project=new.tamseldisc",
               "--yes", "--quiet", "b.mp4", "a.mkv", "c.avi"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.command, CommandWord::Disc);
    const DiscOptions& o = line.disc;
    // The titles in the order given, not sorted.
    EXPECT_EQ(o.sources, QStringList({"b.mp4", "a.mkv", "c.avi"}));
    EXPECT_EQ(o.dvdFolder, QString("out"));
    EXPECT_TRUE(o.burn);
    EXPECT_TRUE(o.iso); // burning needs the image
    EXPECT_EQ(o.name, QString("Holiday 2024"));
    EXPECT_EQ(o.tvStandard, TvStandard::Ntsc);
    // Empty because no --fit was given; the capacity is left to a project or a default.
    EXPECT_FALSE(o.capacityBytes);
    EXPECT_EQ(o.videoBitrate, 4500);
    EXPECT_TRUE(o.onePass);
    // "fast" maps to Good here as for convert.
    EXPECT_EQ(o.quality, Quality::Good);
    EXPECT_EQ(o.project, QString("old.tamseldisc"));
    EXPECT_EQ(o.saveProject, QString("new.tamseldisc"));
    EXPECT_TRUE(o.yes);
    EXPECT_TRUE(o.quiet);
    EXPECT_FALSE(o.verbose);
}

TEST(CommandLine, DiscWithoutOptionsLeavesTheSettingsToTheProjectOrTheDefaults)
{
    // With one source and nothing else, every optional must stay empty, so a project or the
    // defaults can fill them later.
    const CommandLine line = parse({"disc", "a.mp4"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    const DiscOptions& o = line.disc;
    EXPECT_EQ(o.sources, QStringList{"a.mp4"});
    EXPECT_FALSE(o.dvdFolder || o.name || o.tvStandard || o.capacityBytes || o.videoBitrate || o.quality
                 || o.project || o.saveProject);
    EXPECT_FALSE(o.iso || o.burn || o.onePass || o.yes || o.quiet || o.verbose);
}

TEST(CommandLine, DiscMenuOptionsBecomeTheirValues)
{
    const CommandLine line = parse({"disc", "--menu", "--menu-title", "Our summer", "--menu-theme=Forest",
                                    "--menu-background", "sky.jpg", "--menu-preview", "pages", "a.mp4"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    const DiscOptions& o = line.disc;
    // --menu gives true and --no-menu compares equal to false. With neither, the value only has to
    // test false.
    EXPECT_EQ(o.menu, true);
    EXPECT_EQ(o.menuTitle, QString("Our summer"));
    // The theme name is matched without regard to case and kept in lower case: "Forest" becomes
    // "forest".
    EXPECT_EQ(o.menuTheme, QString("forest"));
    EXPECT_EQ(o.menuBackground, QString("sky.jpg"));
    EXPECT_EQ(o.menuPreview, QString("pages"));
    EXPECT_EQ(parse({"disc", "--no-menu", "a.mp4"}).disc.menu, false);
    EXPECT_FALSE(parse({"disc", "a.mp4"}).disc.menu);

    struct Case {
        QStringList arguments;
        const char* error;
    };
    const Case cases[] = {
        {{"disc", "--menu", "--no-menu", "a.mp4"}, "--menu and --no-menu exclude each other"},
        {{"disc", "--no-menu", "--menu-preview", "pages", "a.mp4"}, "--menu-preview and --no-menu exclude each other"},
        {{"disc", "--menu-theme", "neon", "a.mp4"}, "--menu-theme: 'neon' is not one of night|sunset|forest|paper"},
        {{"disc", "--menu=yes", "a.mp4"}, "--menu"},
    };
    for (const Case& c : cases) {
        const QString error = parse(c.arguments).error;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << c.error << ": " << error.toStdString();
    }
    const QString usage = CommandUsageText(CommandWord::Disc);
    // "--menu," has its comma so the match is the --menu entry itself, not the start of
    // --menu-title or the others.
    for (const char* option : {"--menu,", "--no-menu", "--menu-title", "--menu-theme", "--menu-background",
                               "--menu-preview"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
}

struct CapacityRow {
    const char* text;
    qint64 bytes;
};

class DiscCapacities : public ::testing::TestWithParam<CapacityRow> {};

TEST_P(DiscCapacities, FitNamesADiscOrItsBytes)
{
    // --verbose after the source shows that options may also follow the sources.
    const CommandLine line = parse({"disc", "--fit", GetParam().text, "a.mp4", "--verbose"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.disc.capacityBytes, GetParam().bytes);
    EXPECT_TRUE(line.disc.verbose);
}

// Named discs give fixed byte counts; a plain whole number is taken as bytes as written.
INSTANTIATE_TEST_SUITE_P(CommandLine, DiscCapacities,
                         ::testing::Values(CapacityRow{"dvd5", 4'700'372'992}, CapacityRow{"dvd9", 8'543'666'176},
                                           CapacityRow{"mini", 1'459'978'240}, CapacityRow{"30000000", 30'000'000}));

TEST(CommandLine, DiscTakesAProjectAloneAndOnePassWithAProjectIsCheckedAgainstItsBitrateLater)
{
    // A project alone needs no sources. --one-pass is not refused here because the fixed bitrate
    // may come from the project.
    const CommandLine line = parse({"disc", "--project", "p.tamseldisc", "--one-pass", "--iso"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_TRUE(line.disc.sources.isEmpty());
    EXPECT_TRUE(line.disc.onePass);
    EXPECT_TRUE(line.disc.iso);
    EXPECT_FALSE(line.disc.burn);
    // The text for that later check must name the option.
    EXPECT_TRUE(OnePassNeedsFixedBitrate().contains("--one-pass"));
}

TEST(CommandLine, DiscSourcesThatLookLikeOptionsFollowTheEndOfOptions)
{
    // Before "--" a lone "-" counts as a source. After it, every word is a source, a second "--"
    // included.
    const CommandLine line = parse({"disc", "a.mp4", "-", "--", "--iso", "-b.mp4", "--"});
    ASSERT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    EXPECT_EQ(line.disc.sources, QStringList({"a.mp4", "-", "--iso", "-b.mp4", "--"}));
    // The "--iso" after the end of options is a source, so the flag stays false.
    EXPECT_FALSE(line.disc.iso);
    // An option's value may begin with "-" too.
    EXPECT_EQ(parse({"disc", "--name", "-x-", "--dvd", "-d", "a.mp4"}).disc.name, QString("-x-"));
    EXPECT_EQ(parse({"disc", "--name", "-x-", "--dvd", "-d", "a.mp4"}).disc.dvdFolder, QString("-d"));
}

TEST(CommandLine, DiscHelpTellsEveryOption)
{
    // "-h" is the short form of --help.
    const CommandLine line = parse({"disc", "-h"});
    EXPECT_TRUE(line.error.isEmpty());
    EXPECT_TRUE(line.help);
    EXPECT_EQ(line.command, CommandWord::Disc);
    const QString usage = CommandUsageText(CommandWord::Disc);
    // "SOURCE..." shows that disc takes one or more sources, unlike convert.
    EXPECT_TRUE(usage.startsWith("Usage: tamsel disc [OPTIONS] [--] SOURCE..."));
    for (const char* option : {"--dvd", "--iso", "--burn", "--name", "--pal", "--ntsc", "--fit", "dvd5|dvd9|mini|BYTES",
                               "--video-bitrate", "--one-pass", "--quality", "--project", "--save-project", "--yes",
                               "--quiet", "--verbose", "--help"})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
}

} // namespace
