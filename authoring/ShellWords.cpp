/*
 * Splits text into words in one pass, building the current word and tracking whether one has
 * started, so that quotes can produce an empty word while runs of blanks produce none.
 */
#include "authoring/ShellWords.h"

#include "platform/AppError.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool escapableInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('"') || c == QLatin1Char('\\')
        || c == QLatin1Char('\n');
}

[[noreturn]] void unterminated(const QString& text)
{
    throw AppError(QStringLiteral("Unterminated quote in the parameters: %1").arg(text));
}

} // namespace

QStringList SplitShellWords(const QString& text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A blank ends a word only if one has started, so several blanks in a row give no empty
        // words.
        if (isBlank(c)) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 >= n) {
                // Nothing follows to escape: the backslash stands for itself.
                word += c;
                inWord = true;
            } else if (text[++i] != QLatin1Char('\n')) {
                word += text[i];
                inWord = true;
            }
        } else if (c == QLatin1Char('\'')) {
            // Single quotes allow no escapes; '' still sets inWord, so it yields an empty
            // argument.
            const qsizetype close = text.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0)
                unterminated(text);
            word += text.mid(i + 1, close - i - 1);
            inWord = true;
            i = close;
        } else if (c == QLatin1Char('"')) {
            // Set before the scan so that "" yields an empty argument.
            inWord = true;
            for (++i;; ++i) {
                if (i >= n)
                    unterminated(text);
                const QChar q = text[i];
                if (q == QLatin1Char('"'))
                    break;
                // A backslash before any other character, or as the last character, stays literal:
                // "a\b" gives a\b.
                if (q == QLatin1Char('\\') && i + 1 < n && escapableInDoubleQuotes(text[i + 1])) {
                    if (text[++i] != QLatin1Char('\n'))
                        word += text[i];
                } else {
                    word += q;
                }
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word is added here, since no blank follows it.
    if (inWord)
        words << word;
    return words;
}
