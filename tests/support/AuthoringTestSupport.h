#pragma once

#include "conversion/FfmpegBackend.h"
#include "windows/MainWindow.h"
#include "windows/PlatformServices.h"
#include "FakeDialogs.h"
#include "TestClips.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline QStringList MemoLines(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// Handles the first modal window of the given type that opens: handler gets it while it is
// shown (inside its modal loop) and must close it.
template <typename Modal>
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(Modal&)> handler) : handler_(std::move(handler))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (seen_)
                return;
            if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget())) {
                seen_ = true;
                handler_(*modal);
                if (modal->isVisible())
                    modal->close();
            }
        });
        timer_.start(20);
    }
    bool seen() const { return seen_; }

private:
    std::function<void(Modal&)> handler_;
    QTimer timer_;
    bool seen_ = false;
};

// Restores the process's current folder, which the ISO step changes.
struct CurrentFolderGuard {
    CurrentFolderGuard() : saved(QDir::currentPath()) {}
    ~CurrentFolderGuard() { QDir::setCurrent(saved); }
    QString saved;
};

// A test with a program folder of its own inside a temporary folder, fake dialogs and
// shutdown, and the given way of starting players and burners.
template <typename Starter>
struct ProgramFolderTest : ::testing::Test {
    QTemporaryDir work;
    QString programFolder = work.path() + "/program/";
    FakeDialogs dialogs;
    FakeShutdown shutdown;
    Starter starter;
    CurrentFolderGuard folderGuard;

    PlatformServices services() { return PlatformServices{dialogs, shutdown, starter, programFolder}; }
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(programFolder)); }
};

// The main window, with ffmpeg, shown in a program folder of its own.
template <typename Starter>
struct MainWindowInProgramFolder : ProgramFolderTest<Starter> {
    std::unique_ptr<MainWindow> form;

    void SetUp() override
    {
        ProgramFolderTest<Starter>::SetUp();
        form = std::make_unique<MainWindow>(this->services(), std::make_shared<FfmpegBackend>());
        form->show();
    }

    template <typename Widget>
    Widget* find(const char* name)
    {
        return form->findChild<Widget*>(QString::fromLatin1(name));
    }
};
