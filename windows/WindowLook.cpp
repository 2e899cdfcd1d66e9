#include "windows/WindowLook.h"

#include <QCheckBox>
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

// The application's style with the narrow gap between a check box and its text.
class CheckBoxStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* checkBoxStyle()
{
    // Lives as long as the program: widgets do not own a style set on them.
    static CheckBoxStyle* const style = new CheckBoxStyle;
    return style;
}

} // namespace

void ApplyWindowLook(QWidget& window)
{
    window.setFont(windowFont());
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        box->setStyle(checkBoxStyle());
}
