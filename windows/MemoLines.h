#pragma once

#include <QFont>
#include <QString>

class QPlainTextEdit;

// How many lines a word-wrapping memo of the given text width shows for a text: a long
// line counts once per displayed line; the empty line after a final line break does not count.
int DisplayedLineCount(const QString& text, const QFont& font, int textWidth);

// A memo as a list of lines. A text edit shows a single empty line and no line alike, so the
// memo remembers an empty first line, and the next line still comes after it.
void SetMemoText(QPlainTextEdit& memo, const QString& text);
void AddMemoLine(QPlainTextEdit& memo, const QString& text);
void ClearMemo(QPlainTextEdit& memo);
