/*
 * Pins down the strict number helpers. StrToInt reads only a signed whole number within int range
 * and throws AppError quoting the user's text for anything else. ExtendedDivide throws distinct
 * errors for x/0 and 0/0. RoundHalfEven sends ties to the even neighbour.
 */
#include "platform/AppError.h"
#include "platform/StrictNumbers.h"

#include "QtPrinting.h"

#include <QList>

#include <gtest/gtest.h>

TEST(StrictNumbers, ReadsWholeNumbers)
{
    // Leading blanks and a plus sign are taken, and both ends of the 32-bit range read exactly.
    const QList<QPair<QString, int>> cases = {
        {"5000", 5000}, {"-12", -12}, {"+7", 7}, {"  42", 42}, {"2147483647", 2147483647}, {"-2147483648", INT_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToInt(text), value) << text.toStdString();
}

TEST(StrictNumbers, RefusesEverythingElseWithTheUsersText)
{
    // "2147483648" is one past the largest int, and "5000 " shows that a trailing blank is refused
    // though leading ones are not.
    for (const QString text : {"", "abc", "12.5", "5000 ", "1e3", "2147483648", "-", "0x10"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

TEST(StrictNumbers, DivisionByZeroIsAnError)
{
    EXPECT_EQ(ExtendedDivide(1920.0L, 1080.0L), 1920.0L / 1080.0L);
    try {
        ExtendedDivide(720.0L, 0.0L);
        ADD_FAILURE();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Floating point division by zero");
    }
    try {
        ExtendedDivide(0.0L, 0.0L);
        ADD_FAILURE();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Invalid floating point operation");
    }
}

TEST(StrictNumbers, RoundsHalfToEven)
{
    // 112.5 gives 112, 113.5 gives 114 and -2.5 gives -2; 168.75 and 443.07 are not ties and go to
    // the nearer whole.
    const QList<QPair<long double, long long>> cases = {
        {112.5L, 112}, {113.5L, 114}, {84.375L, 84}, {168.75L, 169}, {-2.5L, -2}, {443.07L, 443},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(value), rounded) << static_cast<double>(value);
}
