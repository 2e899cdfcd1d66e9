#pragma once

#include <QString>
#include <cstdint>

// Text-to-number conversion that refuses anything but a whole number, the way the
// window's settings are read: "'abc' is not a valid integer value".
int StrToInt(const QString& text);

// Same rules; answers false instead of failing.
bool TryStrToInt(const QString& text, int& value);

// Division in extended precision where a zero divisor is an error, not an infinity.
long double ExtendedDivide(long double dividend, long double divisor);

// Nearest whole number, an exact half going to the even neighbour.
long long RoundHalfEven(long double value);
