/*
 * Reads the program's own start options, then chooses and builds the encoder backend.
 * ParseStartOptions reads the arguments in one pass and checks an --encoder name only after that
 * pass; AsksForHelp and AsksForVersion scan separately, stopping at "--". ChooseEncoder ranks the
 * option, then TAMSEL_ENCODER, then a bundled mencoder, then a found ffmpeg; ChooseEncoderIn makes
 * the two lookups, and MakeEncoderBackend wraps the resolved program in the chosen backend.
 */
#include "conversion/EncoderChoice.h"

#include "conversion/FfmpegBackend.h"
#include "conversion/MencoderBackend.h"
#include "platform/AppError.h"
#include "platform/ProgramFolder.h"

#include "BuildInfo.h"

namespace {

const QString kEncoderOption = QStringLiteral("--encoder");
const QString kDiscOption = QStringLiteral("--disc");

bool isHelpOption(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

bool isVersionOption(const QString& arg)
{
    return arg == QLatin1String("--version");
}

// Whether an option is given before "--", the end of options; arguments[0] is the program.
bool hasOption(const QStringList& arguments, bool (*isOption)(const QString&))
{
    // So in "tamsel -- --help" the --help is a file name and is not taken as a request for help.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (isOption(arguments[i]))
            return true;
    }
    return false;
}

// source names where the name came from, the option or the environment variable, so that the
// message points the user there.
EncoderKind kindNamed(const QString& name, const QString& source)
{
    if (name == QLatin1String("ffmpeg"))
        return EncoderKind::Ffmpeg;
    if (name == QLatin1String("mencoder"))
        return EncoderKind::Mencoder;
    throw AppError(QStringLiteral("%1: unknown encoder '%2' (use ffmpeg or mencoder)").arg(source, name));
}

} // namespace

QString EncoderKindName(EncoderKind kind)
{
    return kind == EncoderKind::Ffmpeg ? QStringLiteral("ffmpeg") : QStringLiteral("mencoder");
}

bool AsksForHelp(const QStringList& arguments)
{
    return hasOption(arguments, isHelpOption);
}

bool AsksForVersion(const QStringList& arguments)
{
    return hasOption(arguments, isVersionOption);
}

StartOptions ParseStartOptions(const QStringList& arguments)
{
    StartOptions options;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Anything after "--" is a file, as is any argument not starting with "-"; an empty
        // argument falls through to the option checks and so ends as an unknown argument.
        if (optionsEnded || (!arg.startsWith(QLatin1Char('-')) && !arg.isEmpty())) {
            files << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == kDiscOption) {
            options.disc = true;
        } else if (isHelpOption(arg)) {
            options.help = true;
        } else if (isVersionOption(arg)) {
            options.version = true;
        } else if (arg.startsWith(kEncoderOption + QLatin1Char('='))) {
            // For "--encoder=mencoder", mid skips the 10 characters of "--encoder=" and keeps
            // "mencoder"; an empty value is kept and is rejected by kindNamed after the loop.
            options.encoder = arg.mid(kEncoderOption.size() + 1);
        } else if (arg == kEncoderOption) {
            // The value is the next argument whatever it looks like, so "--encoder --help" takes
            // "--help" as the name and fails in kindNamed.
            if (i + 1 >= arguments.size())
                throw AppError(QStringLiteral("--encoder needs a value: ffmpeg or mencoder"));
            options.encoder = arguments[++i];
        } else {
            throw AppError(QStringLiteral("unknown argument '%1'").arg(arg));
        }
    }
    // Files are allowed only with --disc, which may come after them, so this check waits until
    // every argument is read.
    if (!files.isEmpty() && !options.disc)
        throw AppError(QStringLiteral("unknown argument '%1'").arg(files.first()));
    options.discFiles = files;
    // Called only for its throw, its result discarded: a bad name fails here, at parse time,
    // rather than later when the encoder is chosen.
    if (options.encoder)
        kindNamed(*options.encoder, kEncoderOption);
    return options;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: tamsel [--encoder=ffmpeg|mencoder] [--help] [--version]\n"
        "       tamsel --disc [FILE...]\n"
        "       tamsel convert [OPTIONS] SOURCE\n"
        "       tamsel probe [--json] SOURCE\n"
        "       tamsel disc [OPTIONS] SOURCE...\n"
        "       tamsel check [--json] DVD\n"
        "\n"
        "Turns a video file into a DVD: in a window, or with a command word on the command\n"
        "line, without a display (`tamsel convert --help`, `tamsel probe --help`,\n"
        "`tamsel disc --help`); `tamsel check` plays a DVD as a player would and names its\n"
        "faults (`tamsel check --help`).\n"
        "\n"
        "Options:\n"
        "  --encoder=NAME  the encoder for conversion and preview: ffmpeg or mencoder\n"
        "  --disc          the window for several videos on one disc: each video FILE\n"
        "                  becomes a title, a .tamseldisc FILE opens that project\n"
        "  -h, --help      show this text and exit\n"
        "  --version       show the program's version and exit\n"
        "\n"
        "Environment:\n"
        "  TAMSEL_ENCODER  the encoder when --encoder is not given: ffmpeg or mencoder\n"
        "\n"
        "Without either, a mencoder in the program's own folder is used; otherwise ffmpeg\n"
        "when it is found (the program's folder, then PATH); otherwise mencoder.\n");
}

QString VersionText()
{
    return QStringLiteral("Tamsel %1\n").arg(QLatin1String(TAMSEL_VERSION));
}

EncoderKind ChooseEncoder(const std::optional<QString>& option, const std::optional<QString>& environment,
                          bool mencoderBundled, bool ffmpegFound)
{
    // An option that is given but empty is still passed on and fails, while an empty environment
    // variable counts as unset.
    if (option)
        return kindNamed(*option, kEncoderOption);
    if (environment && !environment->isEmpty())
        return kindNamed(*environment, QStringLiteral("TAMSEL_ENCODER"));
    // A mencoder shipped beside the program is the build its makers meant to be used.
    if (mencoderBundled)
        return EncoderKind::Mencoder;
    return ffmpegFound ? EncoderKind::Ffmpeg : EncoderKind::Mencoder;
}

EncoderKind ChooseEncoderIn(const QString& programFolder, const std::optional<QString>& option,
                            const std::optional<QString>& environment)
{
    // The bundled test looks only in the program folder; the ffmpeg test goes through FindProgram,
    // whose empty result means not found.
    const bool mencoderBundled = IsProgramIn(programFolder, QStringLiteral("mencoder"));
    const bool ffmpegFound = !FindProgram(programFolder, QStringLiteral("ffmpeg")).isEmpty();
    return ChooseEncoder(option, environment, mencoderBundled, ffmpegFound);
}

std::shared_ptr<const EncoderBackend> MakeEncoderBackend(EncoderKind kind, const QString& programFolder)
{
    const QString name = EncoderKindName(kind);
    const QString program = ProgramToRun(programFolder, name);
    if (kind == EncoderKind::Ffmpeg)
        return std::make_shared<FfmpegBackend>(program);
    return std::make_shared<MencoderBackend>(program);
}

std::optional<QString> EncoderFromEnvironment()
{
    // Checked with IsSet first so that a variable set to an empty string comes back as an empty
    // value, which ChooseEncoder then treats as unset.
    if (!qEnvironmentVariableIsSet("TAMSEL_ENCODER"))
        return std::nullopt;
    return qEnvironmentVariable("TAMSEL_ENCODER");
}
