// Every caption of both windows must be readable in full at the controls' fixed places and sizes.
#include "windows/AuthoringDialog.h"
#include "MainWindowHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

namespace {

struct Shortfall {
    QString control;
    QString text;
    int needed;
    int available;
};

int advanceOf(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

// The room a check box or push button leaves its text, as the style lays it out.
int buttonTextRoom(QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = button->rect();
    return button->style()->subElementRect(element, &option, button).width();
}

int comboTextRoom(QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.rect = combo->rect();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // An editable list shows its text in a line edit, which keeps a margin on either side; the
    // style draws a fixed list's text 1 pixel in from either side of the field.
    return combo->isEditable() ? field.width() - 4 : field.width() - 2;
}

QList<Shortfall> cutCaptions(QWidget* window)
{
    QList<Shortfall> cut;
    auto check = [&](QWidget* control, const QString& text, int room) {
        const int needed = advanceOf(control, text);
        if (needed > room)
            cut.append({control->objectName(), text, needed, room});
    };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->objectName().isEmpty())
            check(label, label->text(), label->contentsRect().width());
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        check(box, box->text(), buttonTextRoom(box, QStyle::SE_CheckBoxContents));
    for (QPushButton* button : window->findChildren<QPushButton*>())
        check(button, button->text(), buttonTextRoom(button, QStyle::SE_PushButtonContents));
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i)
            check(combo, combo->itemText(i), comboTextRoom(combo));
    }
    return cut;
}

std::string describe(const QList<Shortfall>& cut)
{
    std::string text;
    for (const Shortfall& s : cut)
        text += QStringLiteral("%1 \"%2\" needs %3 px, has %4\n")
                    .arg(s.control, s.text)
                    .arg(s.needed)
                    .arg(s.available)
                    .toStdString();
    return text;
}

} // namespace

TEST(CaptionFit, MainWindowShowsEveryCaptionWhole)
{
    MainWindowHarness h;
    h.form.show();
    const QList<Shortfall> cut = cutCaptions(&h.form);
    EXPECT_TRUE(cut.isEmpty()) << describe(cut);
}

TEST(CaptionFit, AuthoringDialogShowsEveryCaptionWhole)
{
    MainWindowHarness h;
    AuthoringDialog dialog(PlatformServices{h.dialogs, h.shutdown, h.starter, h.programFolder.path() + QLatin1Char('/')},
                  &h.form);
    dialog.show();
    const QList<Shortfall> cut = cutCaptions(&dialog);
    EXPECT_TRUE(cut.isEmpty()) << describe(cut);
}
