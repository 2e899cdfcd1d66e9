/*
 * Judges an encoder run beyond its exit code: the output file must exist and hold data, and a
 * conversion's result must not play far shorter than its source.
 */
#include "conversion/EncoderResult.h"

#include "platform/LineRunner.h"

#include <QFileInfo>

namespace {

QString noOutputText(const QString& file)
{
    return QStringLiteral("The encoder wrote no output file: %1").arg(file);
}

} // namespace

bool WroteOutput(const QString& file)
{
    const QFileInfo output(file);
    return output.isFile() && output.size() > 0;
}

bool FallsShort(qint64 sourceMilliseconds, qint64 resultMilliseconds)
{
    const qint64 shortfall = sourceMilliseconds - resultMilliseconds;
    // Both limits must be passed: a 60 s source cut to 57 s misses 3 s but exactly 5 %, so it
    // passes; cut to 56 s (4 s, 6.7 %), it falls short.
    return shortfall > 2000 && shortfall * 100 > sourceMilliseconds * 5;
}

ConversionVerdict JudgeConversion(quint32 exitCode, const QString& outputFile, const QString& sourceFile,
                                  const ProbedPlayTime& probed)
{
    // A non-zero exit gives a failed verdict with no lines, so the caller reports the exit code
    // itself.
    if (exitCode != 0)
        return {};
    if (!WroteOutput(outputFile))
        return {false, {noOutputText(outputFile)}};
    const std::optional<qint64> source = probed.of(sourceFile);
    const std::optional<qint64> result = ReadPlayTime(outputFile);
    // If either play time cannot be read, the comparison is skipped and the run counts as a
    // success.
    if (source && result && FallsShort(*source, *result))
        return {false,
                {QStringLiteral("Conversion failed: the result plays %1 of the source's %2.")
                     .arg(ClockText(*result), ClockText(*source)),
                 QStringLiteral("The source may be damaged.")}};
    return {true, {}};
}

QString PreviewFailure(quint32 exitCode, const QString& previewFile)
{
    if (exitCode == LineRunner::NotStarted)
        return QStringLiteral("The encoder could not be started.");
    if (exitCode != 0)
        return QStringLiteral("The encoder ended with exit code %1.").arg(exitCode);
    if (!WroteOutput(previewFile))
        return noOutputText(previewFile);
    return QString();
}
