#include "conversion/MencoderBackend.h"
#include "conversion/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramStarter.h"
#include "platform/SystemShutdown.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));

    QtDialogs dialogs;
    LogindShutdown shutdown;
    DetachedProgramStarter starter;
    const QString programFolder = ExecutableFolder();
    QString mencoder = FindProgram(programFolder, QStringLiteral("mencoder"));
    if (mencoder.isEmpty())
        mencoder = QStringLiteral("mencoder");

    TForm1 form(PlatformServices{dialogs, shutdown, starter, programFolder},
                std::make_shared<MencoderBackend>(mencoder));
    form.show();
    return app.exec();
}
