/*
 * Fills the template character by character and takes the arguments in order, one for each %s or
 * %d. It throws an AppError naming the template for a % at the end, an unknown directive, a
 * missing argument or an argument of the wrong type.
 */
#include "platform/TextFormat.h"

#include "platform/AppError.h"

namespace {

[[noreturn]] void invalidFormat(const QString& templateText)
{
    throw AppError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(templateText));
}

QString wholeNumber(long long value, int minDigits)
{
    // Negating in unsigned gives the magnitude even of the long long minimum; -5 with 3 digits
    // becomes "005", then "-005".
    QString digits = QString::number(value < 0 ? -static_cast<unsigned long long>(value)
                                               : static_cast<unsigned long long>(value));
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

QString FormatText(const QString& templateText, const QList<FormatArg>& args)
{
    QString out;
    qsizetype next = 0;
    const qsizetype n = templateText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = templateText[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (++i >= n)
            invalidFormat(templateText);
        if (templateText[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        int precision = 0;
        // "%.d" with no digits leaves the precision at 0, so no padding.
        if (templateText[i] == QLatin1Char('.')) {
            ++i;
            while (i < n && templateText[i].isDigit()) {
                precision = precision * 10 + templateText[i].digitValue();
                // The cap keeps the precision from overflowing and bounds the padding.
                if (precision > 1000)
                    invalidFormat(templateText);
                ++i;
            }
            if (i >= n)
                invalidFormat(templateText);
        }
        // Lowercased, so %S and %D are accepted as well.
        const QChar directive = templateText[i].toLower();
        if (next >= args.size())
            invalidFormat(templateText);
        const FormatArg& arg = args[next++];
        if (directive == QLatin1Char('s')) {
            const QString* text = std::get_if<QString>(&arg);
            if (!text)
                invalidFormat(templateText);
            // Precision cuts text: "%.3s" with "abcdef" gives "abc"; 0 keeps the whole text.
            out += precision > 0 ? text->left(precision) : *text;
        } else if (directive == QLatin1Char('d')) {
            const long long* number = std::get_if<long long>(&arg);
            if (!number)
                invalidFormat(templateText);
            out += wholeNumber(*number, precision);
        } else {
            invalidFormat(templateText);
        }
    }
    return out;
}
