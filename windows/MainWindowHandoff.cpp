#include "windows/MainWindow.h"

#include "authoring/HandoffValues.h"
#include "platform/LineRunner.h"
#include "windows/AuthoringDialog.h"

void MainWindow::openAuthoringOnDemand()
{
    // A modal dialog now would hide Break, and a good end would open a second one.
    if (conversionRunner_->isRunning()) {
        addMemoLine(
            QStringLiteral("The conversion is still running; the DVD authoring can be opened when it has ended."));
        return;
    }
    AuthoringDialog form(services_, this);
    form.fill(ValuesOnDemand());
    form.exec();
}

// The values come from the conversion that ended, which are what the encoder wrote, and
// "Autoaspect" arrives as the aspect it stood for.
void MainWindow::openAuthoringAfterConversion(const EncodeSettings& converted)
{
    AuthoringDialog form(services_, this);
    form.fill(ValuesAfterConversion(converted.outputFile, converted.tvStandard, converted.concreteAspect()));
    form.exec();
}
