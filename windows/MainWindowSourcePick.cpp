#include "windows/MainWindow.h"

#include "conversion/OutputName.h"
#include "windows/Dialogs.h"
#include "ui_MainWindow.h"

void MainWindow::pickSource()
{
    const std::optional<QString> source = services_.dialogs.openFile(this, QString());
    if (!source)
        return;
    ui->sourceEdit->setText(*source);
    ui->targetEdit->setText(ProposeOutputName(*source));
    // An error in the probe ends the pick here: the scale keeps what it showed.
    probeSource();
    // Selecting the aspect from the probe runs no handler; this brings the scale up to date.
    onAspectChosen();
}
