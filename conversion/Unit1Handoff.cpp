#include "conversion/Unit1.h"

// Placeholder until the authoring dialog lands.
void TForm1::Memo1DblClick() {}
void TForm1::OpenAuthoringAfterConversion(const EncodeSettings&) {}
