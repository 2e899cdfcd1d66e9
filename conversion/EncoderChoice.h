#pragma once

#include "conversion/EncoderBackend.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

enum class EncoderKind { Ffmpeg, Mencoder };

// "ffmpeg" or "mencoder".
QString EncoderKindName(EncoderKind kind);

// What the program was started with.
struct StartOptions {
    bool help = false;
    bool version = false;
    std::optional<QString> encoder; // the value of --encoder
    // --disc: the disc window instead of the main window, with these files (videos to become
    // titles, or a disc project to open); they may follow "--".
    bool disc = false;
    QStringList discFiles;
};

// The program's own options, arguments[0] being the program. An unknown option, a missing
// value or a stray argument (a file without --disc) fails with a message for the terminal.
StartOptions ParseStartOptions(const QStringList& arguments);

// Whether --help (or -h) is among the arguments: answered before the window system is
// needed, so that help works on a terminal without a display.
bool AsksForHelp(const QStringList& arguments);

// Whether --version is among the arguments: answered, like help, without a display.
bool AsksForVersion(const QStringList& arguments);

// What --help prints.
QString UsageText();

// What --version prints: "Tamsel" and the version the program was built as.
QString VersionText();

// The encoder to use. The option wins over the environment variable TAMSEL_ENCODER (empty
// counts as not set); either must name "ffmpeg" or "mencoder". Without either: the mencoder
// bundled in the program's own folder, else ffmpeg when one is found, else mencoder.
EncoderKind ChooseEncoder(const std::optional<QString>& option, const std::optional<QString>& environment,
                          bool mencoderBundled, bool ffmpegFound);

// The value of TAMSEL_ENCODER; nothing when it is not set.
std::optional<QString> EncoderFromEnvironment();

// The same rule with the lookups made: the program's folder, then PATH.
EncoderKind ChooseEncoderIn(const QString& programFolder, const std::optional<QString>& option,
                            const std::optional<QString>& environment);

// The backend for the kind, running the program found in the program's folder or on PATH
// (the bare name when neither has it, so that the runner reports it missing).
std::shared_ptr<const EncoderBackend> MakeEncoderBackend(EncoderKind kind, const QString& programFolder);
