#include "platform/AppError.h"
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

TEST(TextFormat, FillsTextsAndNumbers)
{
    EXPECT_EQ(FormatText("720:%d", {576LL}), "720:576");
    EXPECT_EQ(FormatText("%.2d:%.2d:%.2d", {1LL, 30LL, 0LL}), "01:30:00");
    EXPECT_EQ(FormatText("%.2d", {123LL}), "123");
    EXPECT_EQ(FormatText("%d", {-7LL}), "-7");
    EXPECT_EQ(FormatText("-burn \"%s\"", {QString("/tmp/a b/tamsel.iso")}), "-burn \"/tmp/a b/tamsel.iso\"");
    EXPECT_EQ(FormatText("100%% done", {}), "100% done");
    EXPECT_EQ(FormatText("no placeholder", {QString("x")}), "no placeholder");
}

TEST(TextFormat, RefusesWhatDoesNotFit)
{
    const QList<QPair<QString, QList<FormatArg>>> cases = {
        {"%s %s", {QString("one")}},   // more directives than arguments
        {"%d", {QString("text")}},     // a number asked of a text
        {"%s", {42LL}},                // a text asked of a number
        {"%n", {QString("x")}},        // not a directive we fill
        {"ends in %", {}},
    };
    for (const auto& [templateText, args] : cases)
        EXPECT_THROW(FormatText(templateText, args), AppError) << templateText.toStdString();
}
