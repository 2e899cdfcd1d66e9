/*
 * Pins down how the main window starts and behaves with no conversion running. This covers each
 * control's name, class, geometry and starting text; the combo box items; the tab order; the
 * window size and font; and the limits on typed spin values. It also covers the memo's rule of
 * emptying itself before it would show more than 60 lines, plus the About and Close buttons.
 * textOf reads a widget's shown text whatever its type, so one table can check labels, edits,
 * buttons and gauges alike. Each test builds its own MainWindowHarness and uses its fake dialogs.
 */
#include "windows/SpinEdit.h"
#include "MainWindowHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the layout table: object name, exact class name, geometry in the parent, and the text
// textOf returns.
struct ControlCase {
    const char* name;
    const char* kind;
    QRect place;
    QString text;
};

// Tried in turn by type. QAbstractButton covers both push buttons and check boxes. A widget of no
// listed type gives an empty string, which would only match an expected "".
QString textOf(QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* spin = qobject_cast<SpinEdit*>(widget))
        return spin->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText();
    // A progress bar's text is its formatted value, "0%" at start.
    if (auto* gauge = qobject_cast<QProgressBar*>(widget))
        return gauge->text();
    return QString();
}

// Collects every item text in index order, so a test also checks the order.
QStringList itemsOf(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

TEST(MainWindow, ControlsStandWhereTheyBelongWithTheirStartingValues)
{
    MainWindowHarness h;
    // The required layout: every control's objectName, class, place and starting text. Scripts
    // and users click at these places; a change here is a change users see.
    const QList<ControlCase> cases = {
        {"Edit1", "QLineEdit", {50, 13, 275, 21}, ""},
        {"Button1", "QPushButton", {331, 8, 47, 25}, "..."},
        {"Edit2", "QLineEdit", {51, 38, 274, 21}, ""},
        {"Button2", "QPushButton", {331, 39, 49, 22}, "..."},
        {"ComboBox1", "QComboBox", {80, 99, 113, 21}, "4:3 Standard TV"},
        {"Edit4", "QLineEdit", {228, 99, 65, 21}, "720:576"},
        {"Memo1", "QPlainTextEdit", {8, 126, 377, 75}, ""},
        {"Button3", "QPushButton", {8, 296, 75, 25}, "Start convert"},
        {"ComboBox2", "QComboBox", {8, 99, 57, 21}, "PAL"},
        {"Button4", "QPushButton", {310, 293, 75, 25}, "Break"},
        {"Button5", "QPushButton", {117, 293, 65, 25}, "Close"},
        {"Button6", "QPushButton", {233, 293, 49, 25}, "About"},
        {"vbitrate", "QComboBox", {331, 99, 64, 21}, "5000"},
        {"highq", "QComboBox", {52, 65, 241, 21}, "Good quality, fast encode time (recommend)"},
        {"SpinEdit1", "SpinEdit", {172, 204, 50, 22}, "40"},
        {"Button7", "QPushButton", {115, 204, 51, 25}, "Preview"},
        {"CheckBox1", "QCheckBox", {256, 210, 139, 17}, "After convert shutdown"},
        {"ComboBox3", "QComboBox", {334, 67, 50, 21}, "192"},
        {"CheckBox2", "QCheckBox", {8, 208, 89, 17}, "VRC MAX 9848"},
        {"threads", "SpinEdit", {53, 237, 44, 22}, "1"},
        {"Label1", "QLabel", {8, 16, 37, 13}, "Source:"},
        {"Label2", "QLabel", {8, 40, 32, 13}, "Target"},
        {"Label5", "QLabel", {8, 67, 38, 13}, "Quality:"},
        {"Label7", "QLabel", {301, 67, 27, 13}, "Audio"},
        {"Label4", "QLabel", {199, 103, 23, 13}, "Size:"},
        {"Label3", "QLabel", {293, 102, 32, 13}, "Bitrate"},
        {"Label6", "QLabel", {228, 207, 16, 13}, "sec"},
        {"lbl1", "QLabel", {8, 240, 39, 13}, "Threads"},
        {"Gauge1", "QProgressBar", {8, 265, 377, 25}, "0%"},
    };
    for (const ControlCase& c : cases) {
        QWidget* widget = h.find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        // className() is compared exactly, so a subclass of the expected widget would fail.
        EXPECT_STREQ(widget->metaObject()->className(), c.kind) << c.name;
        EXPECT_EQ(widget->geometry(), c.place) << c.name;
        EXPECT_EQ(textOf(widget), c.text) << c.name;
    }
}

TEST(MainWindow, StartsAsAFreshWindow)
{
    MainWindowHarness h;
    h.form.show();
    EXPECT_TRUE(h.form.windowTitle().startsWith("Tamsel 1.3.4"));
    // 403x345 with an 11-pixel font; the fixed geometries above assume these.
    EXPECT_EQ(h.form.size(), QSize(403, 345));
    EXPECT_EQ(h.form.font().pixelSize(), 11);
    EXPECT_FALSE(h.find<QPushButton>("Button4")->isVisible());
    EXPECT_FALSE(h.find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(h.find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(h.find<QProgressBar>("Gauge1")->value(), 0);
    EXPECT_EQ(h.find<QProgressBar>("Gauge1")->minimum(), 0);
    EXPECT_EQ(h.find<QProgressBar>("Gauge1")->maximum(), 100);
    // The source ratio and display aspect stay 0 until a source is probed.
    EXPECT_EQ(h.form.sourceRatio, 0.0);
    EXPECT_EQ(h.form.displayAspect, 0.0);
    EXPECT_TRUE(h.form.aspectText.isEmpty());

    EXPECT_EQ(itemsOf(h.find<QComboBox>("ComboBox1")), (QStringList{"4:3 Standard TV", "16:9", "Autoaspect"}));
    EXPECT_EQ(itemsOf(h.find<QComboBox>("ComboBox2")), (QStringList{"PAL", "NTSC"}));
    EXPECT_EQ(itemsOf(h.find<QComboBox>("highq")),
              (QStringList{"Very high quality, slow encode time", "Good quality, fast encode time (recommend)"}));
    EXPECT_EQ(itemsOf(h.find<QComboBox>("vbitrate")),
              (QStringList{"8000", "5000", "4000", "3500", "3000", "2800", "2600", "2500", "2000", "1800", "1600",
                           "1400", "1200", "1000", "900", "800", "700", "600", "500", "400"}));
    EXPECT_EQ(itemsOf(h.find<QComboBox>("ComboBox3")), (QStringList{"384", "320", "256", "224", "192", "160", "128"}));
    // Only the two bitrate combo boxes accept typed values; the others only offer their items.
    for (const char* editable : {"vbitrate", "ComboBox3"})
        EXPECT_TRUE(h.find<QComboBox>(editable)->isEditable()) << editable;
    for (const char* pickOnly : {"ComboBox1", "ComboBox2", "highq"})
        EXPECT_FALSE(h.find<QComboBox>(pickOnly)->isEditable()) << pickOnly;
}

TEST(MainWindow, TabOrderFollowsTheControlList)
{
    MainWindowHarness h;
    const QStringList expected = {"Edit1",   "Button1",  "Edit2",     "Button2", "ComboBox1", "Edit4",    "Memo1",
                                  "Button3", "ComboBox2", "Button4",  "Button5", "Button6",   "vbitrate", "highq",
                                  "SpinEdit1", "Button7", "CheckBox1", "ComboBox3", "CheckBox2", "threads"};
    QStringList chain;
    QWidget* widget = h.find<QWidget>("Edit1");
    // Walks the focus chain once round from Edit1. Each listed control is kept at its first visit,
    // and widgets not in the list are skipped.
    do {
        if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != h.find<QWidget>("Edit1"));
    EXPECT_EQ(chain, expected);
}

TEST(MainWindow, TypedThreadsAreForcedIntoOneToEight)
{
    MainWindowHarness h;
    h.form.show();
    h.form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.form));
    auto* threads = h.find<SpinEdit>("threads");
    // 12 is cut to 8, 0 is raised to 1, and 3 is kept. The clamp applies when focus leaves the
    // box.
    const QList<QPair<QString, QString>> cases = {{"12", "8"}, {"0", "1"}, {"3", "3"}};
    for (const auto& [typed, shown] : cases) {
        threads->setFocus();
        threads->selectAll();
        QTest::keyClicks(threads, typed);
        h.find<QLineEdit>("Edit1")->setFocus();
        EXPECT_EQ(threads->text(), shown) << typed.toStdString();
    }
    auto* seconds = h.find<SpinEdit>("SpinEdit1");
    seconds->setFocus();
    seconds->selectAll();
    // The seconds box takes 5000 as typed; the 1 to 8 limit is only on threads.
    QTest::keyClicks(seconds, "5000");
    h.find<QLineEdit>("Edit1")->setFocus();
    EXPECT_EQ(seconds->Value(), 5000);
}

TEST(MainWindow, MemoIsEmptiedWhenItWouldShowMoreThanSixtyLines)
{
    MainWindowHarness h;
    auto* memo = h.find<QPlainTextEdit>("Memo1");
    // Exactly 60 lines fit, so the 61st empties the memo instead of scrolling.
    for (int i = 1; i <= 60; ++i)
        h.form.addMemoLine(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(memo->blockCount(), 60);
    EXPECT_TRUE(memo->toPlainText().endsWith("line 60"));
    h.form.addMemoLine("line 61");
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    // A line too long for the memo's width counts once for every displayed line.
    for (int i = 1; i <= 59; ++i)
        h.form.addMemoLine(QStringLiteral("line %1").arg(i));
    // 8 words of 30 letters (248 characters) wrap over several display lines. Together with the 59
    // lines before, that is more than 60, so the memo empties.
    h.form.addMemoLine(QString(30, QLatin1Char('x')).append(' ').repeated(8));
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    // Several lines added as one item count one by one.
    h.form.addMemoLine(QStringList(58, "report").join('\n'));
    EXPECT_EQ(memo->blockCount(), 58);
    // 58 + 3 = 61 lines, one more than fits.
    h.form.addMemoLine("a\nb\nc");
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST(MainWindow, AnEmptyFirstLineKeepsItsPlace)
{
    MainWindowHarness h;
    h.form.addMemoLine("");
    h.form.addMemoLine("second");
    // The leading empty line is kept as its own block, not swallowed by the first add.
    EXPECT_EQ(h.find<QPlainTextEdit>("Memo1")->toPlainText(), "\nsecond");
}

TEST(MainWindow, AboutNamesTheProgramAndItsHelpers)
{
    MainWindowHarness h;
    QTest::mouseClick(h.find<QPushButton>("Button6"), Qt::LeftButton);
    ASSERT_EQ(h.dialogs.shown.size(), 1);
    const FakeDialogs::Shown& about = h.dialogs.shown.first();
    EXPECT_EQ(about.caption, "Description");
    EXPECT_EQ(about.icon, Dialogs::Icon::Information);
    // The text uses "\r\n" line ends; four lines, of which the third is not checked.
    const QStringList lines = about.text.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Tamsel 1.3.4 uses the open-source programs mencoder, dvdauthor and mkisofs.");
    EXPECT_EQ(lines[1], "This program supported many videos.");
    EXPECT_FALSE(lines[3].isEmpty());
}

TEST(MainWindow, TargetPickerButtonDoesNothingAndCloseClosesTheWindow)
{
    MainWindowHarness h;
    h.form.show();
    // Button2 opens no dialog and leaves the target empty.
    QTest::mouseClick(h.find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_TRUE(h.dialogs.shown.isEmpty());
    EXPECT_TRUE(h.find<QLineEdit>("Edit2")->text().isEmpty());
    EXPECT_TRUE(h.form.isVisible());
    QTest::mouseClick(h.find<QPushButton>("Button5"), Qt::LeftButton);
    EXPECT_FALSE(h.form.isVisible());
}
