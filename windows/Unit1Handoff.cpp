#include "windows/Unit1.h"

#include "authoring/HandoffValues.h"
#include "windows/Unit2.h"
#include "platform/DosCommand.h"

void TForm1::Memo1DblClick()
{
    // A modal dialog now would hide Break, and a good end would open a second one.
    if (DosCommand1->isRunning()) {
        AddMemoLine(
            QStringLiteral("The conversion is still running; the DVD authoring can be opened when it has ended."));
        return;
    }
    TForm2 form(services_, this);
    form.fill(ValuesOnDemand());
    form.exec();
}

// The values come from the conversion that ended, which are what the encoder wrote, and
// "Autoaspect" arrives as the aspect it stood for.
void TForm1::OpenAuthoringAfterConversion(const EncodeSettings& converted)
{
    TForm2 form(services_, this);
    form.fill(ValuesAfterConversion(converted.outputFile, converted.tvStandard, converted.concreteAspect()));
    form.exec();
}
