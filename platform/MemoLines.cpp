/*
 * Counts lines by laying out each LF-separated paragraph with QTextLayout at textWidth, wrapping
 * at word boundaries or anywhere.
 */
#include "platform/MemoLines.h"

#include <QTextLayout>
#include <QTextOption>

int DisplayedLineCount(const QString& text, const QFont& font, int textWidth)
{
    if (text.isEmpty())
        return 0;
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    // "a\n" splits into "a" and "", so the empty last part is dropped and the count is 1.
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
        // qMax makes an empty paragraph, as in "a\n\nb", count as one line.
        count += qMax(lines, 1);
    }
    return count;
}
