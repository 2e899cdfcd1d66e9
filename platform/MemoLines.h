#pragma once

#include <QFont>
#include <QString>

// How many lines a word-wrapping memo of the given text width shows for a text: a long
// line counts once per displayed line; the empty line after a final line break does not count.
int DisplayedLineCount(const QString& text, const QFont& font, int textWidth);
