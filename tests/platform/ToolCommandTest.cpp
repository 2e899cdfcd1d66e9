/*
 * OneLineForm joins a tool and its arguments into one line, quoting the arguments at the given
 * indices.
 */
#include "platform/ToolCommand.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

TEST(OneLineForm, QuotesTheFileNamesAndWhatWouldOtherwiseReadAsSeveralWords)
{
    struct Case {
        QStringList arguments;
        QList<qsizetype> quoted;
        QString expected;
    };
    // Empty or spaced arguments are quoted regardless, inner quotes stay unescaped, and an
    // out-of-range index is ignored.
    const QList<Case> cases = {
        {{}, {}, "tool"},
        {{"-o", "out.mpg", "in.avi"}, {1, 2}, R"(tool -o "out.mpg" "in.avi")"},
        {{"-o", "out.mpg", "in.avi"}, {}, "tool -o out.mpg in.avi"},
        {{"-V", "", "-title", "my film"}, {}, R"(tool -V "" -title "my film")"},
        {{"-x", "a \"b\" c"}, {1}, R"(tool -x "a "b" c")"},
        {{"-x", "plain"}, {7}, "tool -x plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneLineForm("tool", c.arguments, c.quoted), c.expected) << c.expected.toStdString();
}
