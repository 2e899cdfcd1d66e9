#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// The built-in looks of a menu page: drawn gradients and colours, no picture files. Every
// theme's text has an outline of strong contrast, so it stays legible on its own background and
// on a picture of the user's.
struct MenuTheme {
    QString name;       // as projects and the command line name it: "night", "sunset", ...
    QString caption;    // as the window lists it
    QColor top;         // the background, a gradient from top to bottom
    QColor bottom;
    QColor glow;        // a soft light behind the heading
    QColor text;
    QColor outline;     // around every letter
    QColor panel;       // behind a title's picture and name, and behind the page's buttons (translucent)
};

QList<MenuTheme> BuiltInMenuThemes();

// The theme of that name; nothing for a name no theme has.
std::optional<MenuTheme> MenuThemeNamed(const QString& name);

// The theme a menu has when nobody chooses one.
MenuTheme DefaultMenuTheme();

// The contrast ratio of two colours as WCAG defines it: 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
