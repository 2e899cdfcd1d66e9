/*
 * Tests how the start-up code picks a video encoder and reads the command line. ChooseEncoder is
 * checked as a pure rule over an option, an environment value and two found-flags, with the option
 * first, then the variable, then what is installed. ParseStartOptions, AsksForHelp and
 * AsksForVersion are checked on argument lists whose first element is the program's name.
 * ChooseEncoderIn and MakeEncoderBackend run against real temporary folders, with PATH pointed at
 * one of them through PathScope, so the search sees only the files the test places there.
 */
#include "conversion/EncoderChoice.h"

#include "platform/AppError.h"
#include "QtPrinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = EncoderKind;
// An empty optional, used in the case tables for an option or variable that was not given.
const std::optional<QString> none;

// Makes an executable file of that name in the folder.
void placeProgram(const QString& folder, const QString& name)
{
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A shell script that exits with 0, so the placed file is a runnable program.
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // Adds the owner's execute bits to the permissions the new file already has, taking none away.
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// Sets PATH for one test and puts it back afterwards.
struct PathScope {
    // The old PATH is kept in saved before it is replaced; the new value goes in as local 8-bit
    // bytes, the form environment values take.
    explicit PathScope(const QString& path) : saved(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    // Runs on every exit from the test's scope, including an ASSERT that returns early, so a
    // failing test does not leave PATH changed for the tests after it.
    ~PathScope() { qputenv("PATH", saved); }
    QByteArray saved;
};

} // namespace

TEST(EncoderChoice, OptionThenEnvironmentThenWhatIsInstalled)
{
    struct Case {
        std::optional<QString> option;
        std::optional<QString> environment;
        bool mencoderBundled;
        bool ffmpegFound;
        Kind expected;
    };
    const Case cases[] = {
        // Nothing asked: a bundled mencoder, else ffmpeg when found, else mencoder.
        {none, none, true, true, Kind::Mencoder},
        {none, none, false, true, Kind::Ffmpeg},
        {none, none, false, false, Kind::Mencoder},
        {none, none, true, false, Kind::Mencoder},
        // An empty variable counts as not set.
        {none, QString(""), false, true, Kind::Ffmpeg},
        // The variable overrides what is installed.
        {none, QString("mencoder"), false, true, Kind::Mencoder},
        {none, QString("ffmpeg"), true, false, Kind::Ffmpeg},
        // The option overrides the variable and what is installed.
        {QString("ffmpeg"), QString("mencoder"), true, false, Kind::Ffmpeg},
        {QString("mencoder"), QString("ffmpeg"), false, true, Kind::Mencoder},
        // A valid option is used even when the variable names nothing we know.
        {QString("ffmpeg"), QString("x264"), true, true, Kind::Ffmpeg},
    };
    // On failure the row is printed with "-" for an absent value and the two flags as 0/1, so a
    // row with a bundled mencoder and no ffmpeg shows as "- - 10".
    for (const Case& c : cases)
        EXPECT_EQ(ChooseEncoder(c.option, c.environment, c.mencoderBundled, c.ffmpegFound), c.expected)
            << c.option.value_or("-").toStdString() << " " << c.environment.value_or("-").toStdString() << " "
            << c.mencoderBundled << c.ffmpegFound;
}

TEST(EncoderChoice, UnknownNamesAreRefusedWithTheirSource)
{
    // A try/catch rather than EXPECT_THROW, because the message is checked as well as the throw.
    try {
        ChooseEncoder(QString("x264"), none, false, true);
        FAIL() << "an unknown option value was accepted";
    } catch (const AppError& error) {
        // The message names where the value came from, "--encoder" for the option and
        // "TAMSEL_ENCODER" for the variable, and quotes the value exactly as given.
        EXPECT_EQ(error.message(), "--encoder: unknown encoder 'x264' (use ffmpeg or mencoder)");
    }
    try {
        // Names are compared exactly: "FFmpeg" is refused although "ffmpeg" is accepted.
        ChooseEncoder(none, QString("FFmpeg"), false, true);
        FAIL() << "an unknown variable value was accepted";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "TAMSEL_ENCODER: unknown encoder 'FFmpeg' (use ffmpeg or mencoder)");
    }
    // An empty option is refused even with a valid variable, unlike an empty variable, which the
    // first table counts as not set.
    EXPECT_THROW(ChooseEncoder(QString(""), QString("ffmpeg"), false, true), AppError);
}

TEST(EncoderChoice, ReadsItsOptions)
{
    struct Case {
        QStringList arguments;
        bool help;
        std::optional<QString> encoder;
    };
    // Both the "--encoder=value" and the "--encoder value" forms are read, the last --encoder
    // wins, and a help flag does not stop the encoder value from being read.
    const Case cases[] = {
        {{"tamsel"}, false, none},
        {{"tamsel", "--encoder=ffmpeg"}, false, QString("ffmpeg")},
        {{"tamsel", "--encoder", "mencoder"}, false, QString("mencoder")},
        {{"tamsel", "--encoder=ffmpeg", "--encoder=mencoder"}, false, QString("mencoder")},
        {{"tamsel", "--help"}, true, none},
        {{"tamsel", "-h", "--encoder=ffmpeg"}, true, QString("ffmpeg")},
    };
    for (const Case& c : cases) {
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_EQ(options.help, c.help) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.encoder, c.encoder) << c.arguments.join(' ').toStdString();
    }
}

TEST(EncoderChoice, RefusesWhatItDoesNotKnow)
{
    // Each is refused: a missing value, an unknown or empty name, an unknown option, a file
    // argument without --disc, and a colon in place of "=".
    const QList<QStringList> cases = {
        {"tamsel", "--encoder"},           {"tamsel", "--encoder=x264"}, {"tamsel", "--encoder="},
        {"tamsel", "--encoder", "vlc"},    {"tamsel", "--verbose"},      {"tamsel", "/video/film.avi"},
        {"tamsel", "--encoder:ffmpeg"},
    };
    for (const QStringList& arguments : cases)
        EXPECT_THROW(ParseStartOptions(arguments), AppError) << arguments.join(' ').toStdString();
}

TEST(EncoderChoice, DiscTakesTheFilesOfTheDisc)
{
    struct Case {
        QStringList arguments;
        QStringList files;
    };
    // --disc collects every non-option argument in order, even one before --disc, while options
    // among them are still read; after "--" every argument, even "--disc", is a file.
    const Case cases[] = {
        {{"tamsel", "--disc"}, {}},
        {{"tamsel", "--disc", "/v/a.mp4", "b.mkv"}, {"/v/a.mp4", "b.mkv"}},
        {{"tamsel", "/v/a.mp4", "--disc", "--encoder=ffmpeg", "summer.tamseldisc"}, {"/v/a.mp4", "summer.tamseldisc"}},
        {{"tamsel", "--disc", "--", "-odd name.mp4", "--disc"}, {"-odd name.mp4", "--disc"}},
    };
    for (const Case& c : cases) {
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_TRUE(options.disc) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.discFiles, c.files) << c.arguments.join(' ').toStdString();
    }
    EXPECT_FALSE(ParseStartOptions({"tamsel"}).disc);
    // Without --disc, an argument after "--" is still refused.
    EXPECT_THROW(ParseStartOptions({"tamsel", "--", "a.mp4"}), AppError);
    EXPECT_TRUE(UsageText().contains("tamsel --disc [FILE...]"));
}

TEST(EncoderChoice, HelpIsFoundBeforeAnythingElseIsRead)
{
    EXPECT_TRUE(AsksForHelp({"tamsel", "--help"}));
    // Options the program does not know, here "-platform offscreen", are passed over, so -h is
    // found before the arguments are checked.
    EXPECT_TRUE(AsksForHelp({"tamsel", "-platform", "offscreen", "-h"}));
    EXPECT_FALSE(AsksForHelp({"tamsel", "--encoder=ffmpeg"}));
    EXPECT_FALSE(AsksForHelp({"--help"})); // the program's own name
    // After "--", "--help" is a file name, not a request for help.
    EXPECT_FALSE(AsksForHelp({"tamsel", "--", "--help"}));
    const QString usage = UsageText();
    EXPECT_TRUE(usage.contains("--encoder=ffmpeg|mencoder"));
    EXPECT_TRUE(usage.contains("TAMSEL_ENCODER"));
    EXPECT_TRUE(usage.contains("--help"));
}

TEST(EncoderChoice, VersionIsAnsweredLikeHelp)
{
    EXPECT_TRUE(AsksForVersion({"tamsel", "--version"}));
    EXPECT_TRUE(AsksForVersion({"tamsel", "--encoder=ffmpeg", "--version"}));
    EXPECT_FALSE(AsksForVersion({"tamsel", "--encoder=ffmpeg"}));
    // "-v" is not taken as a short form of --version.
    EXPECT_FALSE(AsksForVersion({"tamsel", "-v"}));
    EXPECT_FALSE(AsksForVersion({"tamsel", "--", "--version"}));
    // --version sets version in the parsed options, and --help leaves it false.
    EXPECT_TRUE(ParseStartOptions({"tamsel", "--version"}).version);
    EXPECT_FALSE(ParseStartOptions({"tamsel", "--help"}).version);
    EXPECT_EQ(VersionText(), "Tamsel 1.3.4\n"); // the version of project() in CMakeLists.txt
    EXPECT_TRUE(UsageText().contains("--version"));
}

TEST(EncoderChoice, LooksInTheProgramFolderThenAlongPath)
{
    QTemporaryDir programFolder;
    QTemporaryDir pathFolder;
    // The program folder is passed with a trailing slash.
    const QString folder = programFolder.path() + "/";
    // PATH holds only pathFolder, so encoders installed elsewhere on the machine cannot change the
    // results.
    const PathScope path(pathFolder.path());

    EXPECT_EQ(ChooseEncoderIn(folder, none, none), Kind::Mencoder); // neither is anywhere
    placeProgram(pathFolder.path(), "ffmpeg");
    // ffmpeg on PATH and no bundled mencoder gives ffmpeg.
    EXPECT_EQ(ChooseEncoderIn(folder, none, none), Kind::Ffmpeg);
    placeProgram(pathFolder.path(), "mencoder");
    EXPECT_EQ(ChooseEncoderIn(folder, none, none), Kind::Ffmpeg); // mencoder on PATH is not bundled
    placeProgram(programFolder.path(), "mencoder");
    // A mencoder in the program folder counts as bundled and wins over ffmpeg on PATH.
    EXPECT_EQ(ChooseEncoderIn(folder, none, none), Kind::Mencoder);
    // An option or the variable still overrides a bundled mencoder.
    EXPECT_EQ(ChooseEncoderIn(folder, QString("ffmpeg"), none), Kind::Ffmpeg);
    EXPECT_EQ(ChooseEncoderIn(folder, none, QString("ffmpeg")), Kind::Ffmpeg);
}

TEST(EncoderChoice, TheBackendRunsTheProgramItFound)
{
    QTemporaryDir programFolder;
    QTemporaryDir pathFolder;
    const QString folder = programFolder.path() + "/";
    const PathScope path(pathFolder.path());
    // mencoder only in the program folder, ffmpeg only on PATH, so each backend must find its
    // program in a different place.
    placeProgram(programFolder.path(), "mencoder");
    placeProgram(pathFolder.path(), "ffmpeg");

    const EncodeSettings settings;
    const auto mencoder = MakeEncoderBackend(Kind::Mencoder, folder);
    EXPECT_EQ(mencoder->name(), "mencoder");
    // The command's program is the full path where the file was found.
    EXPECT_EQ(mencoder->conversion(settings).program, programFolder.path() + "/mencoder");
    const auto ffmpeg = MakeEncoderBackend(Kind::Ffmpeg, folder);
    EXPECT_EQ(ffmpeg->name(), "ffmpeg");
    EXPECT_EQ(ffmpeg->conversion(settings).program, pathFolder.path() + "/ffmpeg");

    // Found nowhere: the bare name, so that the runner reports the program missing.
    QTemporaryDir empty;
    // A second PathScope inside the first; it is destroyed first, putting PATH back to pathFolder
    // before the outer one restores the original.
    const PathScope nowhere(empty.path());
    EXPECT_EQ(MakeEncoderBackend(Kind::Ffmpeg, empty.path() + "/")->conversion(settings).program, "ffmpeg");
    EXPECT_EQ(EncoderKindName(Kind::Ffmpeg), "ffmpeg");
    EXPECT_EQ(EncoderKindName(Kind::Mencoder), "mencoder");
}
