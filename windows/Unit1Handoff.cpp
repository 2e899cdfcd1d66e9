#include "windows/Unit1.h"

#include "authoring/HandoffValues.h"
#include "windows/Unit2.h"

void TForm1::Memo1DblClick()
{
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
