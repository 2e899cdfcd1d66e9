/*
 * Plans and reads the sampling encodes. ChooseSampleSpans places the stretches, and SampleCommand
 * rewrites the conversion's ffmpeg arguments into one short encode held at the finest quantizer.
 * FrameSizesOf and WeighSample read the -vstats_file that encode writes, and SampledVideoKbps
 * pools the samples into one bitrate. SamplesSettleOnTheBitrate lets the caller stop early once
 * the samples show that the bitrate binds.
 */
#include "conversion/SizeSampling.h"

#include <QRegularExpression>

#include <algorithm>

QList<SampleSpan> ChooseSampleSpans(double playSeconds, int count, double seconds)
{
    // The negated tests reject NaN too. Below twice the samples' total length the whole source is
    // one span: five samples of 1.8 s need 18 s, so a 10 s source gives one span from 0 lasting 10
    // s.
    if (!(playSeconds > 0) || count < 1 || !(seconds > 0))
        return {};
    // Samples closer than their own length would weigh the same pictures twice.
    if (playSeconds < 2.0 * count * seconds)
        return {SampleSpan{0.0, playSeconds}};
    QList<SampleSpan> spans;
    // Each span is centred in its part: 5400 s and five samples of 1.8 s give parts of 1080 s and
    // starts 539.1, 1619.1, 2699.1 and so on.
    const double part = playSeconds / count;
    for (int i = 0; i < count; ++i)
        spans.append({part * i + (part - seconds) / 2.0, seconds});
    return spans;
}

int WholeOption(const QStringList& arguments, const QString& option, int fallback)
{
    bool ok = false;
    // A missing option, or a text toInt rejects, gives the fallback; "-g 15" gives 15.
    const int value = OptionValue(arguments, option).value_or(QString()).toInt(&ok);
    return ok ? value : fallback;
}

int FinestQuantizer(const ToolCommand& conversion)
{
    // A -qmin of 0 or less is raised to 1; without -qmin the result is 2.
    return std::max(1, WholeOption(conversion.arguments, QStringLiteral("-qmin"), 2));
}

ToolCommand SampleCommand(const ToolCommand& conversion, const SampleSpan& span, const QString& outputFile,
                          const QString& statsFile)
{
    QStringList args = conversion.arguments;
    const qsizetype input = args.indexOf(QStringLiteral("-i"));
    // Without arguments or without "-i" the conversion comes back unchanged.
    if (args.isEmpty() || input < 0)
        return conversion;
    // The output is the last argument; an output option goes right before it.
    args.last() = outputFile;
    // Each insert at size() - 1 lands just before the output, so the tail reads -q:v Q -t S and
    // then the output.
    args.insert(args.size() - 1, QStringLiteral("-q:v"));
    args.insert(args.size() - 1, QString::number(FinestQuantizer(conversion)));
    args.insert(args.size() - 1, QStringLiteral("-t"));
    args.insert(args.size() - 1, QString::number(span.seconds, 'f', 3));
    // Before "-i" the start is found by seeking the input, not by decoding everything up to it.
    args.insert(input, QStringLiteral("-ss"));
    args.insert(input + 1, QString::number(span.start, 'f', 3));
    // These inserts at input come after the tail ones, so input still points at "-i"; each pushes
    // the earlier ones right, and the result reads -vstats_file stats -ss start -i.
    args.insert(input, QStringLiteral("-vstats_file"));
    args.insert(input + 1, statsFile);
    // indexOf is taken again because "-i" has moved four places to the right.
    return {conversion.program, args,
            OneLineForm(QStringLiteral("ffmpeg"), args, {args.indexOf(QStringLiteral("-i")) + 1, args.size() - 1})};
}

QList<qint64> FrameSizesOf(const QString& statsText)
{
    // Static, so the pattern is compiled once; \b stops it matching inside a longer key, and \s*
    // allows padded numbers.
    static const QRegularExpression frameSize(QStringLiteral("\\bf_size=\\s*(\\d+)"));
    QList<qint64> sizes;
    for (auto it = frameSize.globalMatch(statsText); it.hasNext();)
        sizes.append(it.next().captured(1).toLongLong());
    return sizes;
}

SampleWeight WeighSample(const QList<qint64>& frameSizes)
{
    SampleWeight weight;
    for (const qint64 size : frameSizes)
        weight.bytes += size;
    weight.frames = int(frameSizes.size());
    return weight;
}

std::optional<double> SampledVideoKbps(const QList<SampleWeight>& samples, double framesPerSecond)
{
    qint64 bytes = 0;
    qint64 frames = 0;
    for (const SampleWeight& sample : samples) {
        bytes += sample.bytes;
        frames += sample.frames;
    }
    // Empty samples, or a frame rate of 0 or NaN, give nothing instead of a division by zero. For
    // example 45 frames totalling 900000 bytes at 25 fps give 900000 × 8 × 25 / 45 / 1000 = 4000
    // kbit/s.
    if (frames <= 0 || !(framesPerSecond > 0))
        return std::nullopt;
    // A kbit is 1000 bits, as the encoders read their bitrates.
    return double(bytes) * 8.0 * framesPerSecond / double(frames) / 1000.0;
}

bool SamplesSettleOnTheBitrate(const QList<SampleWeight>& samples, double framesPerSecond, int videoKbps)
{
    // Fewer than kSettlingSamples samples, or a bitrate of 0 or less, never settle.
    if (samples.size() < kSettlingSamples || videoKbps <= 0)
        return false;
    for (const SampleWeight& sample : samples) {
        // Each sample alone must reach 1.2 times the bitrate; at 5000 kbit/s a sample at 5900
        // fails, so sampling goes on.
        const std::optional<double> kbps = SampledVideoKbps({sample}, framesPerSecond);
        if (!kbps || *kbps < 1.2 * videoKbps)
            return false;
    }
    return true;
}
