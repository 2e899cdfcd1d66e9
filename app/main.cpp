#include "cli/CommandLine.h"
#include "cli/CommandLineMain.h"
#include "conversion/EncoderChoice.h"
#include "platform/AppError.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramStarter.h"
#include "platform/TerminationSignals.h"
#include "windows/Dialogs.h"
#include "windows/DiscWindow.h"
#include "windows/MainWindow.h"
#include "windows/SystemShutdown.h"

#include "BuildInfo.h"

#include <QApplication>
#include <cstdio>

namespace {

QStringList rawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // Answers that need no display come before the window system starts.
    const QStringList arguments = rawArguments(argc, argv);
    // A command word runs the command line: a core application, no display needed.
    if (NamesCommand(arguments))
        return RunCommandLine(argc, argv);
    if (AsksForHelp(arguments)) {
        print(stdout, UsageText());
        return 0;
    }
    if (AsksForVersion(arguments)) {
        print(stdout, VersionText());
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    // No encoder or authoring tool outlives the program.
    HandleTerminationSignals();
    // Lets a Wayland desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(TAMSEL_APP_ID));

    const QString programFolder = ExecutableFolder();
    std::shared_ptr<const EncoderBackend> encoder;
    StartOptions options;
    try {
        // QApplication has taken its own options (-platform, -style, ...) out by now.
        options = ParseStartOptions(QApplication::arguments());
        const EncoderKind kind =
            ChooseEncoderIn(programFolder, options.encoder, EncoderFromEnvironment());
        encoder = MakeEncoderBackend(kind, programFolder);
    } catch (const AppError& error) {
        print(stderr, QStringLiteral("tamsel: %1\n\n%2").arg(error.message(), UsageText()));
        return 2;
    }

    QtDialogs dialogs;
    LogindShutdown shutdown;
    DetachedProgramStarter starter;
    const PlatformServices services{dialogs, shutdown, starter, programFolder};
    // `tamsel --disc`, the desktop entry's "Make a disc" action: the disc window alone.
    if (options.disc) {
        DiscWindow window(services);
        window.show();
        window.takeFiles(options.discFiles);
        return app.exec();
    }
    MainWindow form(services, encoder);
    form.show();
    return app.exec();
}
