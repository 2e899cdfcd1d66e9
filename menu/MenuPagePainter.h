#pragma once

#include "menu/MenuLayout.h"
#include "menu/MenuTheme.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Draws a menu page as the player shows it. A 720-pixel-wide frame is shown 4:3 or 16:9 wide,
// so the page is drawn on square pixels of the screen's shape (768x576 or 1024x576 for PAL)
// and then squeezed to the frame: circles stay circles on the TV. Needs a QGuiApplication
// (fonts); any platform plugin does, "offscreen" included.

struct MenuPageContent {
    QString discTitle;
    MenuTheme theme = DefaultMenuTheme();
    // The user's own picture, filling the page (cropped, never stretched); null: the theme's.
    QImage background;
    // A small picture of each title, in the disc's order; a null or missing one is drawn as a
    // numbered placeholder.
    QList<QImage> pictures;
};

// The page on square pixels, as a TV shows it: what a preview shows.
QSize DisplayCanvasSize(const MenuLayout& layout);
QImage DrawMenuPageAsShown(const MenuLayout& layout, int pageNumber, const MenuPageContent& content);

// The page in the frame's pixels (720x576 / 720x480), what the menu's video is made of.
QImage DrawMenuPage(const MenuLayout& layout, int pageNumber, const MenuPageContent& content);

// Notes naming the letters of the disc's title and of the titles' names that no installed font
// holds: the pages leave them out (ShapedText). Empty when every letter is drawn.
QStringList MenuTextNotes(const MenuLayout& layout, const MenuPageContent& content);

// The user's background picture, read from a file; a null image and the reason when it cannot
// be read. A folder, a FIFO or a device is refused without being opened.
QImage LoadMenuBackground(const QString& path, QString* error);
