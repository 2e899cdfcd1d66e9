/*
 * Tests how the result of an encoder run is judged. FallsShort compares two play times in
 * milliseconds. JudgeConversion combines the exit code, whether an output file exists and has
 * content, and the play times of result and source; it uses a play time probed earlier only when
 * that probe is of the same source path. PreviewFailure turns a preview run into one line of
 * reason, empty when nothing went wrong. The conversion cases use real clips made with MakeClip in
 * a temporary folder.
 */
#include "conversion/EncoderResult.h"

#include "platform/LineRunner.h"
#include "TestClips.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the path so a const QString can be set and the file written in one step; the file is
// closed when QFile leaves scope.
QString writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
}

// A 160x120 clip of the given length; the returned path is what the cases pass on.
QString clipOf(const QString& path, double seconds)
{
    ClipSpec clip{.width = 160, .height = 120, .seconds = seconds};
    return MakeClip(path, clip);
}

} // namespace

TEST(EncoderResult, ShortByMoreThanTwoSecondsAndFivePercent)
{
    struct Row {
        qint64 source, result;
        bool short_;
    };
    // Short only when both limits are passed: 20000 against 18000 is exactly 2000 ms short and is
    // not short, but 17999 is 2001 ms and over 5% (1000) short; 7190000 of 7200000 is 10000 ms
    // short but under 5% (360000), so it is not short.
    const Row rows[] = {
        {20000, 6000, true},       {20000, 18000, false},     {20000, 17999, true},
        {100000, 95000, false},    {100000, 94999, true},     {1500, 0, false}, // a clip shorter than 2 s
        {7200000, 7190000, false}, {20000, 25000, false},     {20000, 20000, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FallsShort(r.source, r.result), r.short_) << r.source << " " << r.result;
}

TEST(EncoderResult, ConversionVerdicts)
{
    QTemporaryDir work;
    const QString source = clipOf(work.filePath("source.mkv"), 10);
    const QString full = clipOf(work.filePath("full.mkv"), 10);
    const QString part = clipOf(work.filePath("part.mkv"), 3);
    const QString empty = writeFile(work.filePath("empty.mpg"), QByteArray());
    const QString noMedia = writeFile(work.filePath("data.mpg"), "data\n");
    const QString missing = work.filePath("missing.mpg");
    // Play times in the message are written as hh:mm:ss.
    const QStringList shortLines = {"Conversion failed: the result plays 00:00:03 of the source's 00:00:10.",
                                    "The source may be damaged."};
    // A default ProbedPlayTime, standing for no earlier probe.
    const ProbedPlayTime noProbe;

    struct Row {
        const char* name;
        quint32 exitCode;
        QString output;
        ProbedPlayTime probed;
        bool succeeded;
        QStringList lines;
    };
    // "short by the probe": the probe says the source plays 20 s, so the 10 s result is short.
    // "the probe of this source rules": a 3 s probe makes the 3 s result pass, although the clip
    // itself plays 10 s. A probe of another path is ignored and the source is read again, and a
    // probe of this source without a play time lets the short result pass. A file whose length
    // cannot be read is accepted.
    const QList<Row> rows = {
        {"non-zero exit code", 1, full, noProbe, false, {}},
        {"no file", 0, missing, noProbe, false, {"The encoder wrote no output file: " + missing}},
        {"empty file", 0, empty, noProbe, false, {"The encoder wrote no output file: " + empty}},
        {"full length", 0, full, noProbe, true, {}},
        {"short, source read now", 0, part, noProbe, false, shortLines},
        {"short by the probe", 0, full, {source, 20000}, false,
         {"Conversion failed: the result plays 00:00:10 of the source's 00:00:20.", "The source may be damaged."}},
        {"the probe of this source rules", 0, part, {source, 3000}, true, {}},
        {"a probe of another source is not used", 0, part, {work.filePath("other.mkv"), 3000}, false, shortLines},
        {"a probe without a play time", 0, part, {source, std::nullopt}, true, {}},
        {"result of unknown length", 0, noMedia, noProbe, true, {}},
    };
    for (const Row& r : rows) {
        const ConversionVerdict verdict = JudgeConversion(r.exitCode, r.output, source, r.probed);
        EXPECT_EQ(verdict.succeeded, r.succeeded) << r.name;
        EXPECT_EQ(verdict.failureLines, r.lines) << r.name;
    }
}

TEST(EncoderResult, WhyAPreviewCanNotBePlayed)
{
    QTemporaryDir work;
    const QString written = writeFile(work.filePath("preview.mpg"), "data\n");
    const QString empty = writeFile(work.filePath("empty.mpg"), QByteArray());
    const QString missing = work.filePath("missing.mpg");
    // LineRunner::NotStarted gets its own sentence, exit codes are shown as unsigned numbers, so
    // 2147483648 stays positive, and a zero exit with a written file gives an empty reason.
    const std::tuple<quint32, QString, QString> rows[] = {
        {LineRunner::NotStarted, written, "The encoder could not be started."},
        {1, written, "The encoder ended with exit code 1."},
        {2147483648u, written, "The encoder ended with exit code 2147483648."},
        {0, missing, "The encoder wrote no output file: " + missing},
        {0, empty, "The encoder wrote no output file: " + empty},
        {0, written, ""},
    };
    for (const auto& [exitCode, file, reason] : rows)
        EXPECT_EQ(PreviewFailure(exitCode, file), reason) << exitCode << " " << file.toStdString();
}
