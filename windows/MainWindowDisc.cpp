#include "windows/MainWindow.h"

#include "windows/DiscWindow.h"

void MainWindow::openDiscWindow()
{
    // Built on first use: the main window starts as fast, and as small, as it did without it.
    if (!discWindow_)
        discWindow_ = std::make_unique<DiscWindow>(services_);
    discWindow_->show();
    discWindow_->raise();
    discWindow_->activateWindow();
}
