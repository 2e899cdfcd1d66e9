// A small program that runs one command through one of the program's runners and handles
// termination as the program does, for tests that end it from outside: by a signal, by
// killing it, or by taking its display away.
//
//   tamsel_child_driver dos|create PROGRAM [ARGUMENT...]
//
// Everything the child writes is passed on to standard output, one line at a time.

#include "platform/ConsoleRunner.h"
#include "platform/LineRunner.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

namespace {

void passOn(const QString& text)
{
    if (text.isEmpty())
        return;
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    HandleTerminationSignals();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: tamsel_child_driver dos|create PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const QString program = arguments[2];
    const QStringList programArguments = arguments.mid(3);

    QWidget window;
    window.show();
    LineRunner dosCommand;
    ConsoleRunner createProcess;
    if (arguments[1] == QLatin1String("dos")) {
        QObject::connect(&dosCommand, &LineRunner::lineRead, [](const QString& line, LineSplitter::Kind kind) {
            if (kind == LineSplitter::Kind::EntireLine)
                passOn(line);
        });
        dosCommand.setCommand(program, programArguments);
        dosCommand.start();
    } else {
        QObject::connect(&createProcess, &ConsoleRunner::textRead, [](const QString& text, bool) { passOn(text); });
        createProcess.setCommand(program, programArguments);
        createProcess.start();
    }
    return app.exec();
}
