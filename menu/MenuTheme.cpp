/*
 * Builds the fixed list of menu themes, finds one by name, picks the default and measures how two
 * colours contrast. BuiltInMenuThemes makes a new list on each call, and MenuThemeNamed and
 * DefaultMenuTheme both read from it, so the list's order decides which theme is the default.
 */
#include "menu/MenuTheme.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns one sRGB channel in 0..1 into linear light: a straight slope up to the small threshold,
// the power curve above it.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Relative luminance from 0 (black) to 1 (white), with the three linear channels weighted
// unequally; alpha plays no part.
double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

// Each entry sets MenuTheme's fields in their declared order: name, caption, top, bottom, glow,
// text, outline, panel.
QList<MenuTheme> BuiltInMenuThemes()
{
    return {
        {QStringLiteral("night"), QStringLiteral("Night blue"), QColor(0x16, 0x2a, 0x5c), QColor(0x04, 0x08, 0x1c),
         QColor(0x4a, 0x7c, 0xd8, 120), QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00),
         QColor(0x00, 0x00, 0x00, 110)},
        {QStringLiteral("sunset"), QStringLiteral("Sunset"), QColor(0xe0, 0x6a, 0x2c), QColor(0x3a, 0x10, 0x4a),
         QColor(0xff, 0xd0, 0x70, 130), QColor(0xff, 0xff, 0xff), QColor(0x20, 0x08, 0x18),
         QColor(0x20, 0x00, 0x20, 110)},
        {QStringLiteral("forest"), QStringLiteral("Forest"), QColor(0x1f, 0x4f, 0x2a), QColor(0x06, 0x18, 0x0c),
         QColor(0xb0, 0xe0, 0x90, 90), QColor(0xff, 0xfb, 0xe8), QColor(0x00, 0x10, 0x04),
         QColor(0x00, 0x10, 0x00, 110)},
        {QStringLiteral("paper"), QStringLiteral("Paper"), QColor(0xf4, 0xee, 0xe0), QColor(0xc8, 0xbc, 0xa4),
         QColor(0xff, 0xff, 0xff, 150), QColor(0x1a, 0x1a, 0x22), QColor(0xff, 0xff, 0xf8),
         QColor(0xff, 0xff, 0xff, 170)},
    };
}

// Searches the list in order and compares names case-sensitively, so "Night" finds nothing.
std::optional<MenuTheme> MenuThemeNamed(const QString& name)
{
    for (const MenuTheme& theme : BuiltInMenuThemes()) {
        if (theme.name == name)
            return theme;
    }
    return std::nullopt;
}

MenuTheme DefaultMenuTheme()
{
    // The list's first entry, so moving an entry to the front changes the look of every menu that
    // was given no theme.
    return BuiltInMenuThemes().constFirst();
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 to both keeps the ratio finite for black: white against black gives (1 + 0.05) /
    // (0 + 0.05) = 21. Two equal colours give 1, and the order of the arguments does not change
    // the result.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
