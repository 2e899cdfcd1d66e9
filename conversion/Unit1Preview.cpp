#include "conversion/Unit1.h"

// Placeholder until the preview lands.
void TForm1::Button7Click() {}
void TForm1::DosCommand2NewLine(const QString&, LineSplitter::Kind) {}
void TForm1::DosCommand2Terminated(quint32) {}
