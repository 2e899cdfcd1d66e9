/*
 * Builds a MainWindow on the fakes below, with the temporary folder's path plus a slash as its
 * program folder; find() looks up widgets by object name.
 */
#pragma once

#include "conversion/MencoderBackend.h"
#include "windows/MainWindow.h"
#include "FakeDialogs.h"

#include <QTemporaryDir>
#include <memory>

// The main window with fake dialogs, shutdown and starter, and a temporary program folder.
struct MainWindowHarness {
    explicit MainWindowHarness(std::shared_ptr<const EncoderBackend> encoder = std::make_shared<MencoderBackend>())
        : form(PlatformServices{dialogs, shutdown, starter, programFolder.path() + QLatin1Char('/')},
               std::move(encoder))
    {
    }

    template <typename Widget>
    Widget* find(const char* name)
    {
        return form.findChild<Widget*>(QString::fromLatin1(name));
    }

    // Declared before form, so these exist when form is built from them and outlive it.
    FakeDialogs dialogs;
    FakeShutdown shutdown;
    FakeStarter starter;
    QTemporaryDir programFolder;
    MainWindow form;
};
