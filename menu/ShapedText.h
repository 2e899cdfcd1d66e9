#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <Qt>

// Text as menus and subtitles draw it: shaped by its script (Arabic letters joined, Thai and
// Indic clusters put together), laid out right to left when its first strong letter is written
// so, and taken letter by letter from whichever installed font holds it when the chosen one does
// not (Chinese, Japanese and Korean come from the Noto fonts the package depends on). A letter
// no installed font holds is left out and named rather than drawn as a box, which tells a viewer
// nothing. Needs a QGuiApplication.

// The characters of text that no installed font holds, each once as "U+E000", in the order met.
// Spaces and the invisible marks that steer layout (direction marks, joiners, variation
// selectors) are not looked at: no font draws them.
QStringList UndrawableCharacters(const QString& text, const QFont& font);

// The text without the characters UndrawableCharacters names.
QString DrawableText(const QString& text, const QFont& font);

// "what: no installed font holds U+E000, U+F0000; left out": empty when characters is.
QString UndrawableNote(const QString& what, const QStringList& characters);

// The direction text is laid out in: right to left when its first strong letter is (Arabic,
// Hebrew, ...), left to right otherwise.
Qt::LayoutDirection TextDirection(const QString& text);

struct ShapedLine {
    QPainterPath path; // the glyphs' outlines, the line's left end at x 0 and its baseline at y 0
    double width = 0;  // how far the line advances
};

// One line shaped and laid out in direction (a line broken out of a longer text keeps the
// direction of the whole).
ShapedLine ShapeLine(const QString& line, const QFont& font, Qt::LayoutDirection direction);

// The text broken into lines no wider than width, each line's text in reading order: between
// words, between the letters of scripts written without spaces, and inside a word longer than a
// whole line.
QStringList BrokenLines(const QString& text, const QFont& font, double width);

// The text in at most maxLines lines of width. What does not fit is shortened in the middle of
// the last line, so that its end stays: names that differ only there ("Part 1", "Part 2") stay
// told apart.
QStringList FittedLines(const QString& text, const QFont& font, double width, int maxLines);
