/*
 * Exercises SpinEdit's range rules: typed values are clamped when the focus leaves, bounds of 0
 * and 0 mean no limit, text that is not a number reads as the minimum, and steps stop at the
 * bounds.
 */
#include "windows/SpinEdit.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types a text into the box as a user would and moves the focus away.
void typeAndLeave(SpinEdit& box, QLineEdit& elsewhere, const QString& text)
{
    box.setFocus();
    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it.
    box.selectAll();
    QTest::keyClicks(&box, text);
    // Moving the focus away is what makes the box check the typed text.
    elsewhere.setFocus();
}

} // namespace

TEST(SpinEdit, BoundedBoxForcesTypedValuesIntoRangeOnLeaving)
{
    QWidget window;
    SpinEdit threads(&window);
    QLineEdit elsewhere(&window);
    threads.setBounds(1, 8);
    threads.setValueChecked(1);
    window.show();
    window.activateWindow();
    // Focus changes need an active window. Without one, focus never leaves the box and nothing
    // gets clamped.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Above, below, inside and negative: 12 becomes 8, 0 and -3 become 1, and 5 stays.
    const QList<QPair<QString, int>> cases = {{"12", 8}, {"0", 1}, {"5", 5}, {"-3", 1}};
    for (const auto& [typed, value] : cases) {
        typeAndLeave(threads, elsewhere, typed);
        EXPECT_EQ(threads.Value(), value) << typed.toStdString();
        EXPECT_EQ(threads.text(), QString::number(value)) << typed.toStdString();
    }
}

TEST(SpinEdit, UnboundedBoxTakesAnyWholeNumber)
{
    SpinEdit seconds;
    // Bounds of 0 and 0 set no limit, as the values 5000 and -20 below show.
    seconds.setBounds(0, 0);
    seconds.setValueChecked(40);
    EXPECT_EQ(seconds.Value(), 40);
    seconds.setValueChecked(5000);
    EXPECT_EQ(seconds.Value(), 5000);
    seconds.setValueChecked(-20);
    EXPECT_EQ(seconds.Value(), -20);
}

TEST(SpinEdit, TextThatIsNotANumberReadsAsTheMinimum)
{
    SpinEdit threads;
    threads.setBounds(1, 8);
    threads.findChild<QLineEdit*>()->setText(QString());
    EXPECT_EQ(threads.Value(), 1);
    SpinEdit seconds;
    seconds.setBounds(0, 0);
    // A lone '-' is not a number, so it reads as the minimum, which is 0 here.
    seconds.findChild<QLineEdit*>()->setText(QStringLiteral("-"));
    EXPECT_EQ(seconds.Value(), 0);
}

TEST(SpinEdit, ArrowsStayInsideTheBounds)
{
    SpinEdit threads;
    threads.setBounds(1, 8);
    threads.setValueChecked(8);
    threads.stepUp();
    EXPECT_EQ(threads.Value(), 8);
    threads.setValueChecked(1);
    threads.stepDown();
    EXPECT_EQ(threads.Value(), 1);
    threads.stepUp();
    EXPECT_EQ(threads.Value(), 2);
}
