#include "cli/DiscProgress.h"

#include "cli/Console.h"

#include "QtPrinting.h"

#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

// The disc's progress as a terminal and a pipe show it, fed the run's reports by hand.

namespace {

// A console whose standard error is a file the test reads back.
class CapturedConsole {
public:
    explicit CapturedConsole(bool terminal, Console::Detail detail = Console::Detail::Normal)
        : out_(std::tmpfile()), err_(std::tmpfile()), console(detail, terminal, out_, err_)
    {
    }
    ~CapturedConsole()
    {
        std::fclose(out_);
        std::fclose(err_);
    }
    // What was written to standard error since the last call.
    QString written()
    {
        std::fflush(err_);
        const long end = std::ftell(err_);
        QByteArray text(end - read_, '\0');
        std::fseek(err_, read_, SEEK_SET);
        const size_t count = std::fread(text.data(), 1, size_t(text.size()), err_);
        text.resize(qsizetype(count));
        read_ = end;
        std::fseek(err_, end, SEEK_SET);
        return QString::fromLocal8Bit(text);
    }

private:
    FILE* out_;
    FILE* err_;
    long read_ = 0;

public:
    Console console;
};

TEST(DiscProgress, ATerminalRedrawsOneLineWithTheDiscAndTheTitlesBeingEncoded)
{
    CapturedConsole captured(true);
    DiscProgress progress(captured.console, true, 3);
    progress.begin();
    progress.stepStarted(DiscRun::Step::Encode);
    progress.titleProgress(0, 40);
    progress.discProgress(10, 90'000);
    QString drawn = captured.written();
    EXPECT_TRUE(drawn.contains(QRegularExpression(
        "\\rdisc  10%  0:00:0\\d elapsed, about 0:01:(30|29) left  title 1/3 40%\\x1b\\[K$")))
        << drawn.toStdString();
    EXPECT_FALSE(drawn.contains('\n'));

    // Two titles at once, in the disc's order.
    progress.titleProgress(1, 5);
    EXPECT_EQ(progress.detail(), "title 1/3 40%, title 2/3 5%");
    progress.titleDone(0, 12'400'000);
    progress.tick();
    drawn = captured.written();
    // The line drawn is ended, the title's line stays, the disc's line is drawn again below it.
    EXPECT_TRUE(drawn.contains(QRegularExpression("\\ntitle 1/3 done in 0:00:0\\d, 12 MB\\n\\rdisc  10%")))
        << drawn.toStdString();
    EXPECT_EQ(progress.detail(), "title 2/3 5%");
    // A title an earlier run made is reported done as well; it is not news.
    progress.titleReused(2);
    progress.titleProgress(2, 100);
    progress.titleDone(2, 3'000'000);
    EXPECT_FALSE(captured.written().contains("title 3/3"));
    progress.titleDone(1, 3'000'000);
    EXPECT_EQ(progress.detail(), "");

    progress.stepStarted(DiscRun::Step::Author);
    EXPECT_EQ(progress.detail(), "authoring");
    EXPECT_TRUE(captured.written().contains("Authoring the DVD folder\n"));
    progress.stepStarted(DiscRun::Step::Image);
    EXPECT_EQ(progress.detail(), "packing the image");
    progress.end(true);
    EXPECT_TRUE(captured.written().contains(QRegularExpression("\\rdisc done in 0:00:0\\d\\x1b\\[K\\n$")));
}

TEST(DiscProgress, APipeGetsPlainLinesOfWholePercentsPerTitleAndForTheDisc)
{
    CapturedConsole captured(false);
    DiscProgress progress(captured.console, false, 2);
    progress.begin();
    progress.titleProgress(0, 1);
    progress.titleProgress(0, 1); // no news
    progress.titleProgress(0, 2);
    progress.discProgress(1, std::nullopt);
    progress.titleDone(0, 1'000'000);
    progress.titleProgress(1, 50);
    progress.discProgress(75, 1000);
    progress.tick();
    progress.end(true);
    const QString written = captured.written();
    EXPECT_FALSE(written.contains('\r'));
    EXPECT_FALSE(written.contains("\x1b"));
    EXPECT_TRUE(written.contains(QRegularExpression("^title 1 1%\\ntitle 1 2%\\ndisc 1%\\n"
                                                    "title 1/2 done in 0:00:0\\d, 1 MB\\n"
                                                    "title 2 50%\\ndisc 75%\\ndisc 100%\\ndisc done in 0:00:0\\d\\n$")))
        << written.toStdString();
}

TEST(DiscProgress, QuietShowsNothing)
{
    CapturedConsole captured(false, Console::Detail::Quiet);
    DiscProgress progress(captured.console, false, 1);
    progress.begin();
    progress.titleProgress(0, 50);
    progress.titleDone(0, 1'000'000);
    progress.discProgress(100, 0);
    progress.end(true);
    EXPECT_EQ(captured.written(), "");
}

} // namespace
