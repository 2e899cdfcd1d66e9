#include "conversion/Unit1.h"

// Placeholder until the source pick lands.
void TForm1::Button1Click() {}
void TForm1::ProbeSource() {}
void TForm1::ComboBox1Change() {}
void TForm1::ComboBox2Change() {}
