#include "windows/MemoLines.h"

#include <QPlainTextEdit>
#include <QTextLayout>
#include <QTextOption>

namespace {

const char* const kEmptyFirstLine = "memoEmptyFirstLine";

} // namespace

int DisplayedLineCount(const QString& text, const QFont& font, int textWidth)
{
    if (text.isEmpty())
        return 0;
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (paragraphs.last().isEmpty())
        paragraphs.removeLast();

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int count = 0;
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textWidth);
            ++lines;
        }
        layout.endLayout();
        count += qMax(lines, 1);
    }
    return count;
}

void SetMemoText(QPlainTextEdit& memo, const QString& text)
{
    memo.setProperty(kEmptyFirstLine, false);
    memo.setPlainText(text);
}

void AddMemoLine(QPlainTextEdit& memo, const QString& text)
{
    const bool wasEmpty = memo.document()->isEmpty();
    const bool afterEmptyFirstLine = wasEmpty && memo.property(kEmptyFirstLine).toBool();
    // Only an empty line added to an empty memo leaves no trace; the memo's own change
    // handlers may empty it while the line goes in, which is no empty first line.
    memo.setProperty(kEmptyFirstLine, wasEmpty && !afterEmptyFirstLine && text.isEmpty());
    memo.appendPlainText(afterEmptyFirstLine ? QLatin1Char('\n') + text : text);
}

void ClearMemo(QPlainTextEdit& memo)
{
    memo.setProperty(kEmptyFirstLine, false);
    memo.clear();
}
