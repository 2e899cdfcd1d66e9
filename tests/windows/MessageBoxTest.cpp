/*
 * Drives the real message box through the Qt dialogs class by pressing keys inside its modal loop.
 * Ctrl+C must copy the whole box as text to the clipboard, and Return, Escape, Y and N must answer
 * a yes/no question. The BoxKeys helper polls for the active modal box, because showMessage and
 * askYesNo block until the box closes.
 */
#include "windows/Dialogs.h"
#include "windows/MessageBox.h"

#include "QtPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs keys against the first real message box that opens, inside its modal loop.
class BoxKeys {
public:
    explicit BoxKeys(std::function<void(MessageBox&)> keys) : keys_(std::move(keys))
    {
        // A timer is needed because the dialog calls do not return until the box closes, and its
        // timeout still fires inside that modal loop. A modal widget that is not a MessageBox is
        // ignored and polling goes on.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget())) {
                // Stopping before the keys run means they run once only, even if the box is still
                // open at the next tick.
                timer_.stop();
                keys_(*box);
            }
        });
        // The first tick comes after 20 ms, so BoxKeys has to be built before the blocking dialog
        // call.
        timer_.start(20);
    }

private:
    std::function<void(MessageBox&)> keys_;
    QTimer timer_;
};

} // namespace

TEST(MessageBox, CtrlCCopiesTheWholeBoxAsText)
{
    QWidget owner;
    owner.show();
    QtDialogs dialogs;
    QGuiApplication::clipboard()->clear();
    BoxKeys keys([](MessageBox& box) {
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    dialogs.showMessage(&owner, "Description", "A conversion is already running.", Dialogs::Icon::Information);

    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "---------------------------\n"
              "Description\n"
              "---------------------------\n"
              "A conversion is already running.\n"
              "---------------------------\n"
              "OK   \n"
              "---------------------------\n");
}

TEST(MessageBox, TheKeyboardAnswersAQuestion)
{
    struct Case {
        const char* name;
        Qt::Key key;
        bool yes;
    };
    for (const Case& c : {Case{"Enter takes the default, Yes", Qt::Key_Return, true},
                          Case{"Escape is No", Qt::Key_Escape, false}, Case{"Y", Qt::Key_Y, true},
                          Case{"N", Qt::Key_N, false}}) {
        QWidget owner;
        owner.show();
        QtDialogs dialogs;
        QString copied;
        BoxKeys keys([&](MessageBox& box) {
            // The text is read before the key press closes the box. The buttons line must show Yes
            // and No with the same padding that the Ctrl+C test shows for OK.
            copied = box.copyText();
            QTest::keyClick(&box, c.key);
        });
        EXPECT_EQ(dialogs.askYesNo(&owner, "Description", "Overwrite it?", Dialogs::Icon::Warning), c.yes) << c.name;
        EXPECT_TRUE(copied.contains("\nYes   No   \n")) << copied.toStdString();
    }
}
