#include "windows/Unit1.h"

#include "conversion/OutputName.h"
#include "windows/Dialogs.h"
#include "ui_Unit1.h"

void TForm1::Button1Click()
{
    const std::optional<QString> source = services_.dialogs.openFile(this, QString());
    if (!source)
        return;
    ui->Edit1->setText(*source);
    ui->Edit2->setText(ProposeOutputName(*source));
    // An error in the probe ends the pick here: the scale keeps what it showed.
    ProbeSource();
    // Selecting the aspect from the probe runs no handler; this brings the scale up to date.
    ComboBox1Change();
}
