#pragma once

#include "windows/DiscTitleModel.h"
#include "windows/DiscWindow.h"
#include "FakeDialogs.h"
#include "TestClips.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The disc window with fake dialogs, shutdown and starter, a temporary program folder, and the
// user's settings (the window's size and place) in a temporary folder of their own.
struct DiscWindowTestBase : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(settingsFolder.isValid());
        ASSERT_TRUE(work.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        window = makeWindow();
    }

    void TearDown() override
    {
        // No question of a test's window is left for the next one.
        if (window)
            window->setWindowModified(false);
    }

    std::unique_ptr<DiscWindow> makeWindow()
    {
        return std::make_unique<DiscWindow>(
            PlatformServices{dialogs, shutdown, starter, programFolder.path() + QLatin1Char('/')});
    }

    template <typename Widget>
    Widget* find(const char* name) const
    {
        return window->findChild<Widget*>(QString::fromLatin1(name));
    }

    QString path(const QString& name) const { return work.path() + QLatin1Char('/') + name; }

    QStringList names() const
    {
        QStringList all;
        for (const DiscTitle& title : window->titleModel().titles())
            all << title.name;
        return all;
    }

    // Clips of one second: the probe reads them at once.
    QString clip(const QString& name, const ClipSpec& shape = ClipSpec{.seconds = 1})
    {
        return MakeClip(path(name), shape);
    }

    FakeDialogs dialogs;
    FakeShutdown shutdown;
    FakeStarter starter;
    QTemporaryDir programFolder;
    QTemporaryDir settingsFolder;
    QTemporaryDir work;
    std::unique_ptr<DiscWindow> window;
};
