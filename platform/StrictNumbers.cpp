/*
 * Parses whole numbers by hand: only leading blanks, one optional sign and decimal digits are
 * accepted. StrToInt throws AppError where TryStrToInt returns false. ExtendedDivide throws on a
 * zero divisor, and RoundHalfEven forces rounding to nearest for one call.
 */
#include "platform/StrictNumbers.h"

#include "platform/AppError.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

bool parseWhole(const QString& text, int& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // A text that holds only blanks, or only a sign, has no digits.
    if (i == n)
        return false;
    long long magnitude = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Trailing blanks are refused too: "12 " fails at its blank.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        // The bound is 2147483648, the magnitude of the int minimum, so "-2147483648" is accepted
        // and the long long cannot overflow.
        if (magnitude > 2147483648LL)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    // "+2147483648" passes the loop but is one above the int maximum.
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

} // namespace

bool TryStrToInt(const QString& text, int& value)
{
    return parseWhole(text, value);
}

int StrToInt(const QString& text)
{
    int value = 0;
    if (!parseWhole(text, value))
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

long double ExtendedDivide(long double dividend, long double divisor)
{
    if (divisor == 0.0L) {
        // 0/0 and NaN/0 count as invalid operations; any other value divided by zero counts as a
        // division by zero.
        if (dividend == 0.0L || std::isnan(dividend))
            throw AppError(QStringLiteral("Invalid floating point operation"));
        throw AppError(QStringLiteral("Floating point division by zero"));
    }
    return dividend / divisor;
}

long long RoundHalfEven(long double value)
{
    // llrintl rounds by the current mode, which is to-nearest-even unless someone changed it.
    const int previous = std::fegetround();
    // The previous mode is restored afterwards, so the caller's mode is unchanged; 2.5 gives 2,
    // 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const long long rounded = std::llrintl(value);
    std::fesetround(previous);
    return rounded;
}
