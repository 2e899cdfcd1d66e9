#include "cli/CommandLineMain.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ConvertRun.h"
#include "cli/ExitCodes.h"
#include "cli/ProbeReport.h"
#include "conversion/SourceProbe.h"
#include "platform/ProgramFolder.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>
#include <cstdio>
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
    if (options.json)
        print(stdout, QString::fromUtf8(QJsonDocument(ProbeJson(probe, tvStandard)).toJson(QJsonDocument::Compact))
                          + QLatin1Char('\n'));
    else
        print(stdout, ProbeText(probe, tvStandard));
    return 0;
}

int runConvert(const ConvertOptions& options)
{
    const Console::Detail detail = options.quiet     ? Console::Detail::Quiet
                                   : options.verbose ? Console::Detail::Verbose
                                                     : Console::Detail::Normal;
    Console console(detail, ::isatty(STDERR_FILENO) == 1);
    // A signal ends the running tool's group and then the event loop, with 128 plus its number.
    HandleTerminationSignals(IgnoredInterrupt::Handled);
    ConvertRun run(options, console, ExecutableFolder());
    QObject::connect(&run, &ConvertRun::finished, QCoreApplication::instance(),
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    // Started inside the event loop, so that an end reported at once is not lost.
    QTimer::singleShot(0, &run, [&run] {
        if (const std::optional<int> exitCode = run.start())
            QCoreApplication::exit(*exitCode);
    });
    const int exitCode = QCoreApplication::exec();
    if (exitCode >= 128) {
        run.removeInterruptedStep();
        console.error(QStringLiteral("ended by a signal; the interrupted step's files are removed"));
    }
    return exitCode;
}

} // namespace

int RunCommandLine(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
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
    if (line.command == CommandWord::Probe)
        return runProbe(line.probe);
    return runConvert(line.convert);
}
