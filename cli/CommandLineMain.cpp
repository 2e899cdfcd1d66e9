#include "cli/CommandLineMain.h"

#include "cli/CheckReport.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ConvertRun.h"
#include "cli/DiscCommandRun.h"
#include "cli/ExitCodes.h"
#include "cli/ProbeReport.h"
#include "cli/TracksReport.h"
#include "conversion/SourceProbe.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int runProbe(const ProbeOptions& options)
{
    const QString source = QFileInfo(options.source).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        print(stderr, QStringLiteral("tamsel: no such file: %1\n").arg(source));
        return kStepFailed;
    }
    const SourceProbe probe = ProbeSource(source);
    if (!probe.complete()) {
        print(stderr, QStringLiteral("tamsel: cannot probe %1: %2\n").arg(source, probe.error));
        return kStepFailed;
    }
    const TvStandard tvStandard = options.tvStandard.value_or(TvStandard::Pal);
    if (options.json) {
        QJsonObject json = ProbeJson(probe, tvStandard);
        const QJsonObject tracks =
            TracksJson(ReadSourceTracks(source, ProgramToRun(ExecutableFolder(), QStringLiteral("ffprobe"))));
        for (auto field = tracks.begin(); field != tracks.end(); ++field)
            json.insert(field.key(), field.value());
        print(stdout, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    } else {
        print(stdout, ProbeText(probe, tvStandard));
    }
    return 0;
}

int runCheck(const CheckOptions& options)
{
    DiscCheckRequest request;
    request.disc = QFileInfo(options.disc).absoluteFilePath();
    request.programFolder = ExecutableFolder();
    const DiscCheckReport report = CheckDisc(request);
    if (options.json)
        print(stdout, QString::fromUtf8(QJsonDocument(DiscCheckJson(report)).toJson(QJsonDocument::Indented)));
    else
        print(stdout, CheckReportText(report));
    if (!report.readable())
        print(stderr, QStringLiteral("tamsel: %1\n").arg(report.navigation.error));
    return report.passed() ? 0 : kStepFailed;
}

Console::Detail detailOf(bool quiet, bool verbose)
{
    return quiet ? Console::Detail::Quiet : verbose ? Console::Detail::Verbose : Console::Detail::Normal;
}

// Runs a command's run (ConvertRun, DiscCommandRun) in the event loop to its end. A signal ends
// the running tool's group and then the event loop, with 128 plus its number; afterSignal then
// removes what the interrupted step had begun.
template <typename Run>
int runToTheEnd(Run& run, Console& console, const std::function<void()>& afterSignal)
{
    HandleTerminationSignals(IgnoredInterrupt::Handled);
    QObject::connect(&run, &Run::finished, QCoreApplication::instance(),
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    // Started inside the event loop, so that an end reported at once is not lost.
    QTimer::singleShot(0, &run, [&run] {
        if (const std::optional<int> exitCode = run.start())
            QCoreApplication::exit(*exitCode);
    });
    const int exitCode = QCoreApplication::exec();
    if (exitCode >= 128) {
        afterSignal();
        console.error(QStringLiteral("ended by a signal; the interrupted step's files are removed"));
    }
    return exitCode;
}

int runConvert(const ConvertOptions& options)
{
    Console console(detailOf(options.quiet, options.verbose), ::isatty(STDERR_FILENO) == 1);
    ConvertRun run(options, console, ExecutableFolder());
    return runToTheEnd(run, console, [&run] { run.removeInterruptedStep(); });
}

int runDisc(const DiscOptions& options)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    Console console(detailOf(options.quiet, options.verbose), terminal);
    DiscCommandRun run(options, console, terminal, ExecutableFolder());
    return runToTheEnd(run, console, [&run] { run.stopAfterSignal(); });
}

// `tamsel disc` draws text: its menu's pages and, menu or not, the subtitles of its titles
// (whether a title has any is known only once its source is probed, and a project may bring a
// menu --no-menu does not see), and text needs a QGuiApplication. So every disc command gets one
// before it starts; without a display (a server, a terminal over ssh) it draws on the
// "offscreen" platform, unless one is named.
bool drawsText(int argc, char* argv[])
{
    return argc >= 2 && qstrcmp(argv[1], "disc") == 0;
}

// Qt GUI says that XDG_RUNTIME_DIR is not set wherever no desktop session runs (a server, cron,
// a build machine): true, and no concern of a command whose standard error carries only its
// own words (--quiet prints nothing else). Every other message goes where Qt would send it.
QtMessageHandler qtMessages = nullptr;

void withoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtMessages(type, context, message);
}

void chooseOffscreenWithoutDisplay(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0)
            return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int RunCommandLine(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> application;
    if (drawsText(argc, argv)) {
        chooseOffscreenWithoutDisplay(argc, argv);
        qtMessages = qInstallMessageHandler(withoutRuntimeFolderNotice);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tamsel"));
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments());
    if (line.help) {
        print(stdout, CommandUsageText(line.command));
        return 0;
    }
    if (!line.error.isEmpty()) {
        print(stderr, QStringLiteral("tamsel: %1\n\n%2").arg(line.error, CommandUsageText(line.command)));
        return kUsageError;
    }
    switch (line.command) {
    case CommandWord::Probe:
        return runProbe(line.probe);
    case CommandWord::Disc:
        return runDisc(line.disc);
    case CommandWord::Check:
        return runCheck(line.check);
    case CommandWord::Convert:
        break;
    }
    return runConvert(line.convert);
}
