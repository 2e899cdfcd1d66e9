#pragma once

#include "disc/TrackRequest.h"
#include "conversion/DvdVideo.h"

#include <QString>
#include <QStringList>
#include <optional>

// The command line's words and options as a value. A command line that cannot be obeyed is
// a value too: `error` says why, and the caller prints it with the usage text.

enum class CommandWord { Convert, Probe, Disc, Check };

// The disc a title is fitted to with --fit.
enum class FitLayer { SingleLayer, DualLayer };

// The qualities by the names the command line gives them; the window knows two, and "high"
// and "best" both stand for its very high quality.
struct QualityName {
    QString name;
    Quality quality;
};
const QList<QualityName>& QualityNames();

struct ConvertOptions {
    QString source;
    std::optional<QString> output;    // --output: the MPEG
    std::optional<QString> dvdFolder; // --dvd: where dvdauthor builds the DVD
    bool iso = false;
    bool burn = false; // implies iso
    std::optional<TvStandard> tvStandard;
    std::optional<AspectChoice> aspect;
    std::optional<int> videoBitrate;
    std::optional<FitLayer> fit;
    std::optional<int> audioBitrate;
    std::optional<Quality> quality;
    std::optional<int> threads;
    std::optional<QString> encoder;
    bool yes = false;
    bool quiet = false;
    bool verbose = false;
};

struct ProbeOptions {
    QString source;
    bool json = false;
    std::optional<TvStandard> tvStandard;
};

// `tamsel disc`: what is given on the command line; the disc's settings are left to the saved
// project (--project) or the disc's defaults for whatever is not.
struct DiscOptions {
    QStringList sources;                // the titles after the project's, in the order given
    std::optional<QString> dvdFolder;   // --dvd
    bool iso = false;
    bool burn = false;                  // implies iso
    std::optional<QString> name;        // --name: the disc's name
    std::optional<TvStandard> tvStandard;
    std::optional<qint64> capacityBytes; // --fit
    std::optional<int> videoBitrate;    // --video-bitrate: fixed rather than filling the disc
    bool onePass = false;
    std::optional<Quality> quality;
    std::optional<QString> project;     // --project: a saved project to start from
    std::optional<QString> saveProject; // --save-project
    std::optional<bool> menu;           // --menu / --no-menu; nothing: a menu for two titles or more
    std::optional<QString> menuTitle;   // --menu-title
    std::optional<QString> menuBackground; // --menu-background
    std::optional<QString> menuTheme;   // --menu-theme
    std::optional<QString> menuPreview; // --menu-preview: the folder the pages are written to
    TrackRequest tracks;                // --audio, --subtitles, --burn-subtitles, --subtitle-file
    bool check = true;                  // --no-check: the made disc is not played before it is done
    bool yes = false;
    bool quiet = false;
    bool verbose = false;
};

// `tamsel check`: a disc played as a player plays it.
struct CheckOptions {
    QString disc; // a DVD folder, an image or a device
    bool json = false;
};

struct CommandLine {
    CommandWord command = CommandWord::Convert;
    bool help = false;
    ConvertOptions convert;
    ProbeOptions probe;
    DiscOptions disc;
    CheckOptions check;
    // Why the command line cannot be obeyed; empty when it can.
    QString error;
};

// Whether arguments[1] names a command: then the command line runs instead of the window.
bool NamesCommand(const QStringList& arguments);

// arguments[0] is the program, arguments[1] the command word. Options come as "--name VALUE"
// or "--name=VALUE"; "--" ends them, so that a source whose name begins with "-" can be named.
// convert and probe take one source, disc any number (none with --project), check one disc.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage error of --one-pass on a disc that is filled: a project's own bitrate is known only
// once the project is read.
QString OnePassNeedsFixedBitrate();

// What `tamsel COMMAND --help` prints, and what follows a usage error.
QString CommandUsageText(CommandWord command);
