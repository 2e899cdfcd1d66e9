#include "windows/MainWindow.h"

#include "conversion/ScaleGeometry.h"
#include "windows/ChoiceIndexes.h"
#include "ui_MainWindow.h"

void MainWindow::onAspectChosen()
{
    // Computed before anything is written, so a failure leaves the scale as it was.
    const QString scale =
        ScaleTextFor(sourceRatio, ChoiceAt<TvStandard>(ui->tvStandardCombo->currentIndex()),
                     ChoiceAt<AspectChoice>(ui->aspectCombo->currentIndex()), ui->scaleEdit->text());
    scaleText = scale;
    ui->scaleEdit->setText(scaleText);
}

void MainWindow::onTvStandardChosen()
{
    onAspectChosen();
}
