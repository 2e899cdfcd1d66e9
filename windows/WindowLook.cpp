#include "windows/WindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStringList>
#include <QWidget>

namespace {

// Wine's Tahoma has Tahoma's metrics; it is not registered with fontconfig, so it is loaded from
// its file.
const char* const kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

QStringList fontFamilies()
{
    static const QStringList families = [] {
        QStringList loaded;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaFile));
        if (id >= 0)
            loaded = QFontDatabase::applicationFontFamilies(id);
        return loaded + QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("Sans Serif")};
    }();
    return families;
}

QFont windowFont()
{
    QFont font;
    font.setFamilies(fontFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// The application's style with the room the layout was drawn for: the narrow gap between a
// check box and its text, and a list's text field reaching 2 pixels further right, since the
// style draws a list's text 1 pixel in from either side of the field.
class WindowStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_ComboBox && part == SC_ComboBoxEditField)
            return rect.adjusted(0, 0, 2, 0);
        return rect;
    }
};

QStyle* windowStyle()
{
    // Lives as long as the program: widgets do not own a style set on them.
    static WindowStyle* const style = new WindowStyle;
    return style;
}

} // namespace

void ApplyWindowLook(QWidget& window)
{
    window.setFont(windowFont());
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        box->setStyle(windowStyle());
    for (QComboBox* list : window.findChildren<QComboBox*>())
        list->setStyle(windowStyle());
}
