#include "windows/Unit1.h"

#include "conversion/ScaleGeometry.h"
#include "ui_Unit1.h"

void TForm1::ComboBox1Change()
{
    // Computed before anything is written, so a failure leaves the scale as it was.
    const QString scale =
        ScaleTextFor(SourceRatio, ui->ComboBox2->currentIndex(), ui->ComboBox1->currentIndex(), ui->Edit4->text());
    ScaleText = scale;
    ui->Edit4->setText(ScaleText);
}

void TForm1::ComboBox2Change()
{
    ComboBox1Change();
}
